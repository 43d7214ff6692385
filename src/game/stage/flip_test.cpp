/*
 * Keeps the effect's progress in the material itself, so Flip and Update share no counter of their
 * own.
 */
#include "game/stage/flip_test.h"

#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

vindrel::Image* FlipTest::Image() {
    if (!_image) _image = Ref<vindrel::Image>(GetComponent<vindrel::Image>());
    if (!_image && !warned_) {
        warned_ = true;
        LogWarning("FlipTest: " + gameObject().name() + " has no image to flip");
    }
    return _image.get();
}

void FlipTest::Flip() {
    // Set before the object is shown, so it does not appear with the -1 left by the last run.
    if (vindrel::Image* image = Image()) image->SetMaterialFloat(FLIP, 1);
    gameObject().SetActive(true);
}

void FlipTest::Update() {
    vindrel::Image* image = Image();
    if (!image) return;
    const float f = image->material().GetFloat(FLIP, 1);
    if (f > -1) {
        // At a flipSpeed of 1 the way from 1 to -1 takes 2 seconds.
        image->SetMaterialFloat(FLIP, f - flipSpeed * world().time().deltaTime);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace vindrel
