#include "scenes/game/promotion_clip.h"

#include "engine/services.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "platform/url_opener.h"
#include "scenes/scene_kit.h"

namespace vindrel {

Button& BuildPromotionClip(SceneKit& kit, GameObject& root) {
    World& world = kit.world();
    Button& clip =
        kit.PictureButton("MyAppVideoClip", &root, "ui/button_plate.png", {-380, -700}, {220, 100});
    RemoteConfigDataStore* config = RemoteConfigDataStore::Instance(world);
    kit.Label("Name", &clip.gameObject(), config ? config->OurNewAppName.Value : "Gleamwick", 40, {0, 2},
              {200, 90}, palette::WHITE);
    clip.AddListener([&world] {
            RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world);
            UrlOpener* opener = CurrentServices().urlOpener;
            if (store && opener && !store->OurNewAppStoreURL.Value.empty())
                opener->Open(store->OurNewAppStoreURL.Value);
        })
        .AddTo(clip);
    return clip;
}

}  // namespace vindrel
