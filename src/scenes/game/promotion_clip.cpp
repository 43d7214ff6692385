/*
 * Builds one tile that plays a sprite-sheet clip under a name and opens a link when tapped. The
 * tile's transparent image takes the touches, the player draws into a raw image below the name,
 * and OurGamesVideoClip gets references to these parts plus one data entry. The tap listener leads
 * back to that component.
 */
#include "scenes/game/promotion_clip.h"

#include "engine/effects/video_player.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/ui/our_games_video_clip.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

// assets/ui/promo_gleamwick.svg: 12 frames of 320 × 180 in a 4 × 3 grid, a 1.2 s loop.
VideoClip GleamwickClip(SceneKit& kit) {
    return {.name = "Gleamwick",
            .sheet = kit.Art("ui/promo_gleamwick.png"),
            .columns = 4,
            .rows = 3,
            .frameCount = 12,
            .frameRate = 10};
}

}  // namespace

Button& BuildPromotionClip(SceneKit& kit, GameObject& root) {
    GameObject& clipObject = kit.PinBottom(kit.Node("MyAppVideoClip", &root, {-378, -655}, {256, 210}));
    Image& hit = clipObject.AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});  // invisible, but the whole tile takes the tap
    Button& button = clipObject.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&hit);

    // The name fills the tile's top edge (51 to 105 of a half height of 105); the video below
    // spans -100 to 44, and its 256 × 144 keeps the 16:9 shape of the frames.
    Text& name = kit.Label("Name", &clipObject, "", 40, {0, 78}, {256, 54});
    GameObject& video = kit.Node("Video", &clipObject, {0, -28}, {256, 144});
    RawImage& raw = video.AddComponent<RawImage>();
    raw.SetRaycastTarget(false);
    VideoPlayer& player = video.AddComponent<VideoPlayer>();
    player.targetRawImage = Ref<RawImage>(&raw);
    player.clip = GleamwickClip(kit);

    OurGamesVideoClip& promo = clipObject.AddComponent<OurGamesVideoClip>();
    promo._videoPlayer = Ref<VideoPlayer>(&player);
    promo._rawImageForVideo = Ref<RawImage>(&raw);
    promo._appName = Ref<Text>(&name);
    RemoteConfigDataStore* config = RemoteConfigDataStore::Instance(kit.world());
    // The link is copied now, so a config value that arrives later does not reach this entry; with
    // no config store it is empty.
    promo._ourGameDatas.push_back({.Clip = player.clip,
                                   .AppName = "Gleamwick",
                                   .URL_Android = config ? config->OurNewAppStoreURL.Value : std::string()});
    button
        .AddListener([self = Ref<OurGamesVideoClip>(&promo)] {
            if (self) self->OpenURL();
        })
        .AddTo(button);
    return button;
}

}  // namespace vindrel
