#include "scenes/game/network_warning.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/ui/dont_destroy_script.h"
#include "game/ui/network_checker.h"
#include "scenes/scene_kit.h"

namespace vindrel {

NetworkChecker& BuildNetworkWarning(World& world) {
    if (NetworkChecker* kept = world.FindObjectOfType<NetworkChecker>()) return *kept;
    SceneKit kit(world);
    GameObject& root = kit.Node("NetworkCanvas", nullptr, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    root.AddComponent<Canvas>();
    root.AddComponent<DontDestroyScript>();

    GameObject& p = kit.Node("WorningPanel", &root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    // A notice over the top of the picture, not a wall: the days the game has kept play on
    // without a network (the web build plays offline), so nothing here takes a touch. It stays
    // below the pen and room buttons and their labels.
    GameObject& card = kit.Picture("Card", &p, "ui/panel.png", {0, 520}, {900, 160}).gameObject();
    kit.Picture("Emblem", &card, "ui/no_network.png", {-360, 0}, {110, 100});
    kit.Label("Title", &card, "网络连接失败，请检查网络设置", 44, {50, 28}, {720, 64});
    kit.Label("Body", &card, "没有网络也能接着画，连上后一切照常", 34, {50, -34}, {720, 54});
    p.SetActive(false);

    NetworkChecker& checker = root.AddComponent<NetworkChecker>();
    checker._worningPanel = Ref<GameObject>(&p);
    return checker;
}

}  // namespace vindrel
