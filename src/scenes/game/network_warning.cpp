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
    // Dims the game behind the card; nothing there can be touched while it is up.
    kit.Modal(p).GetComponent<Image>()->SetColor({0.24f, 0.18f, 0.17f, 0.45f});
    GameObject& card = kit.Picture("Card", &p, "ui/panel.png", {0, 40}, {780, 760}).gameObject();
    kit.Picture("Emblem", &card, "ui/no_network.png", {0, 175}, {220, 200});
    kit.Label("Title", &card, "网络连接失败", 62, {0, -10}, {700, 100});
    Text& body =
        kit.Label("Body", &card, "请检查网络设置，连上网络后游戏会自动继续。", 42, {0, -160}, {640, 150});
    body.SetWrap(true);
    body.SetLineSpacing(1.25f);
    p.SetActive(false);

    NetworkChecker& checker = root.AddComponent<NetworkChecker>();
    checker._worningPanel = Ref<GameObject>(&p);
    return checker;
}

}  // namespace vindrel
