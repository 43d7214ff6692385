// The game scene's assembly: each builder makes one part of the screen and hands back what the
// wiring needs. The builders run in drawing order (later parts draw over earlier ones), then
// the parts are wired to each other and to the stage flow.
#include "scenes/game_scene.h"

#include "engine/effects/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/ads/max_manager.h"
#include "game/book/stage_flip.h"
#include "game/book/stage_list_manager.h"
#include "game/meta/present_progress.h"
#include "game/meta/room_manager.h"
#include "game/meta/skin_get_panel.h"
#include "game/meta/skins.h"
#include "game/stage/feedback.h"
#include "game/stage/hint_btn.h"
#include "game/stage/image_set.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_manager.h"
#include "game/ui/gdpr_manager.h"
#include "game/ui/rating_panel.h"
#include "scenes/game/book.h"
#include "scenes/game/collection.h"
#include "scenes/game/consent_panel.h"
#include "scenes/game/effects.h"
#include "scenes/game/gift_progress.h"
#include "scenes/game/hint.h"
#include "scenes/game/managers.h"
#include "scenes/game/network_warning.h"
#include "scenes/game/next_button.h"
#include "scenes/game/pen_skins.h"
#include "scenes/game/privacy_button.h"
#include "scenes/game/promotion_clip.h"
#include "scenes/game/rating_panel.h"
#include "scenes/game/room_screen.h"
#include "scenes/game/settings_panel.h"
#include "scenes/game/skin_get_panel.h"
#include "scenes/game/stage_area.h"
#include "scenes/game/stage_list.h"
#include "scenes/game/stage_records.h"
#include "scenes/game/top_bar.h"
#include "scenes/kept_managers.h"
#include "scenes/scene_kit.h"

namespace vindrel {

void BuildGameScene(World& world) {
    SceneKit kit(world);
    EnsureKeptManagers(world);
    Canvas& canvas = kit.MakeCanvas();
    GameObject& root = canvas.gameObject();
    kit.Backdrop("Desk", &root, "ui/desk.png", false);
    kit.Paper("Background", &root);

    TopBarRefs topBar = BuildTopBar(kit, root);
    StageAreaRefs area = BuildStageArea(kit, root);
    PresentProgress& progress = BuildGiftProgress(kit, root);
    NextButtonRefs next = BuildNextButton(kit, root);
    HintRefs hint = BuildHint(kit, root);
    Button& settingsOpen = BuildSettingsButton(kit, root);
    RoomButtonRefs roomButton = BuildRoomButton(kit, root);
    Button& stageListOpen = BuildStageListButton(kit, root);
    CollectionButtonRefs collectionOpen = BuildCollectionButton(kit, root);
    Button& clip = BuildPromotionClip(kit, root);
    BuildPrivacyPolicyButton(kit, root);
    EffectRefs effects = BuildEffects(kit, root);
    DiamondAnimator& coins = BuildCoinFlight(kit, root, topBar.coinIcon);
    DrawCursorRefs cursors = BuildDrawCursors(kit, root);
    // Panels and screens, above everything else; each is modal while it is shown.
    RatingPanel& rating = BuildRatingPanel(kit, root);
    SkinGetPanel& skinGet = BuildSkinGetPanel(kit, root);
    BuildSettingsPanel(kit, root, settingsOpen);
    CollectionRefs collection = BuildCollection(kit, root, collectionOpen);

    ManagerRefs managers = BuildManagers(world);
    SetUpPenSkins(kit, managers.skins, *cursors.pencil.GetComponent<Image>(), collection.openButtonPen);
    WireCollection(world, collection, managers.skins);
    BuildRoomScreen(kit, root, managers.rooms, roomButton);  // over every other panel
    // The page turn between days, over every screen: its leaf is a capture of the whole screen.
    BookRefs book = BuildBook(kit, root, canvas);
    // The stage list opens from the day label, during a turn too: over the leaf, which turns on
    // beneath its dimming instead of carrying a copy of the open list across it.
    StageListManager& stageList = BuildStageList(kit, root, stageListOpen);
    GDPRManager& consent = BuildConsentPanel(kit, root);  // over the room screen too
    BuildNetworkWarning(world);                           // over everything, on its own canvas
    std::vector<ImageSetModel> models = BuildStageRecords(kit, area);
    for (const ImageSetModel& model : models) stageList._stageIds.push_back(model.Id);

    ImageSet& imageSet = area.imageSet;
    imageSet.telopErase = Ref<GameObject>(&area.telopErase.gameObject());
    imageSet._lineRenderer = Ref<LineRenderer>(&area.stroke);
    imageSet._dustEff = Ref<ParticleSystem>(&effects.dust);
    imageSet._lineDrawer = Ref<LineDrawer>(&area.drawer);
    imageSet._stageParent = Ref<GameObject>(&area.stageParent);

    LineDrawer& drawer = area.drawer;
    drawer._lineRenderer = Ref<LineRenderer>(&area.stroke);
    drawer._dustEff = Ref<ParticleSystem>(&effects.dust);
    drawer._drawPencil = Ref<GameObject>(&cursors.pencil);
    drawer._eraser = Ref<GameObject>(&cursors.eraser);
    drawer._canvas = Ref<Canvas>(&canvas);

    StageManager& stage = world.CreateObject("StageManager").AddComponent<StageManager>();
    stage.Wire({
        ._targetImageSet = Ref<ImageSet>(&imageSet),
        ._imageSetModels = std::move(models),
        ._dayText = Ref<Text>(&topBar.dayText),
        ._crackers = {Ref<ParticleSystem>(&effects.crackerLeft), Ref<ParticleSystem>(&effects.crackerRight)},
        ._btnNext = Ref<Button>(&next.btnNext),
        ._btnHint = Ref<HintBtn>(&hint.btnHint),
        ._ratingPanel = Ref<RatingPanel>(&rating),
        ._progress = Ref<PresentProgress>(&progress),
        ._skinGetPanel = Ref<SkinGetPanel>(&skinGet),
        ._penSkinImageSetter = Ref<SkinImageSetter>(&managers.skins),
        ._stageList = Ref<StageListManager>(&stageList),
        ._pager = Ref<StageFlip>(&book.pager),
        ._hintBtnHead = Ref<GameObject>(&hint.hintBtnHead),
        ._dAnim = Ref<DiamondAnimator>(&coins),
        ._totalCoinText = Ref<Text>(&topBar.totalCoinText),
        ._addCoinText = Ref<Text>(&next.addCoinText),
        ._roomManager = Ref<RoomManager>(&managers.rooms),
        ._myAppVideoClip = Ref<Button>(&clip),
    });

    // Until the player accepts, the play screen stays hidden, and the stage flow (which reports
    // the day's start) and the ad manager (which starts the publisher SDK) wait. Both start in
    // the frame of the acceptance, before it is drawn, and the flow hides again what the day
    // does not show (the next button, the clip, the hint's pointer).
    for (GameObject* held :
         {&area.telops, area.imageSet.gameObject().parent(), &drawer.gameObject(), &hint.btnHint.gameObject(),
          &hint.hintBtnHead, &next.btnNext.gameObject(), &clip.gameObject(),
          topBar.dayText.gameObject().parent(), topBar.totalCoinText.gameObject().parent(), &topBar.coinIcon,
          &settingsOpen.gameObject(), &collection.openBtn.gameObject(),
          &stageList._stageListOpenBtn->gameObject()})
        consent.StopObjects.push_back(Ref<GameObject>(held));
    consent.StopComponent = {Ref<Component>(&stage), Ref<Component>(&managers.ads)};
}

}  // namespace vindrel
