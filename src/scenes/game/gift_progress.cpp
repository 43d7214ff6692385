#include "scenes/game/gift_progress.h"

#include <fmt/format.h>

#include "engine/effects/animator.h"
#include "game/meta/present_progress.h"
#include "scenes/scene_kit.h"

namespace vindrel {

PresentProgress& BuildGiftProgress(SceneKit& kit, GameObject& root) {
    GameObject& progressObject = kit.Node("Progress", &root, {0, -470}, {700, 90});
    PresentProgress& progress = progressObject.AddComponent<PresentProgress>();
    for (int i = 0; i < 5; ++i) {
        Image& part =
            kit.Picture(fmt::format("Part{}", i), &progressObject, i == 4 ? "ui/sparkle.png" : "ui/coin.png",
                        {-280.f + 140.f * float(i), 0}, {80, 80});
        // The current part bobs twice when a stage starts and when it is solved; "Speed" (1 on
        // the current part, 0 elsewhere) drives it. It then rests, so a still screen is not
        // redrawn.
        Animator& bob = part.gameObject().AddComponent<Animator>();
        AnimationClip clip;
        clip.name = "Bob";
        clip.length = 0.9f;
        clip.loop = false;
        const auto bobs = [] {
            return AnimationCurve::Make({{0, 1}, {0.22f, 1.2f}, {0.45f, 1}, {0.67f, 1.2f}, {0.9f, 1}},
                                        Interpolation::Smooth);
        };
        clip.Add("", AnimatedProperty::LocalScaleX, bobs());
        clip.Add("", AnimatedProperty::LocalScaleY, bobs());
        bob.AddState({"Bob", clip, 1, "Speed"});
        progress._progressParts.push_back(Ref<Image>(&part));
    }
    return progress;
}

}  // namespace vindrel
