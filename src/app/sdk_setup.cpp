/*
 * Builds the objects behind the run's ads and audio and connects them to the game. SetUpSdk
 * creates the log first, then the audio, executor, runtime and side that build on one another, and
 * gives the services raw pointers into the setup. After that, Step drives the executor and any
 * untended offer once per frame, while PresentationSource translates the side's card for the
 * game's widget. With the SDK off side_ stays null, which the later methods test before using it.
 */
#include "app/sdk_setup.h"

#include "android_side/android_side.h"
#include "android_side/wbn_proxy_java.h"
#include "backends/headless/headless_audio.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/ads/demo_ad_card.h"
#include "game/sdk/loom.h"
#include "game/sdk/sdk_callback_stats.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/sdk/wbn_native_interface_default.h"
#include "platform/java_runtime.h"
#include "platform/task_executor.h"

namespace vindrel {

namespace {

// The demo side's ad card, as the game's card widget reads it.
class PresentationSource final : public DemoAdSource {
  public:
    // Keeps only a reference, so the presentation must outlive every card that reads through this
    // source.
    explicit PresentationSource(AdPresentation& presentation) : presentation_(presentation) {}
    DemoAdState Current() const override {
        AdCard card = presentation_.Current();
        DemoAdState state;
        switch (card.kind) {
            case AdCardKind::None:
                state.kind = DemoAdState::Kind::None;
                break;
            case AdCardKind::Interstitial:
                state.kind = DemoAdState::Kind::Interstitial;
                break;
            case AdCardKind::RewardedOffer:
                state.kind = DemoAdState::Kind::RewardedOffer;
                break;
            case AdCardKind::RewardedPlaying:
                state.kind = DemoAdState::Kind::RewardedPlaying;
                break;
        }
        state.position = card.position;
        state.remainingSeconds = card.remainingSeconds;
        return state;
    }
    void Close() override { presentation_.Close(); }
    void Watch() override { presentation_.Watch(); }
    void Skip() override { presentation_.Skip(); }

  private:
    AdPresentation& presentation_;
};

}  // namespace

// Defined here, like the destructor, because the header only forward-declares the types held by
// unique_ptr, and deleting them needs the complete types.
SdkSetup::SdkSetup() = default;

void SdkSetup::AttachAdCard(World& world) {
    if (!side_) return;
    DemoAdCard::Create(world, std::make_shared<PresentationSource>(side_->Presentation()));
    adCardDrawn_ = true;
}

// The native interface, which holds the side's object, and the callback slots belong to the
// World, which goes before this setup.
SdkSetup::~SdkSetup() = default;

void SdkSetup::InstallIn(World& world) const {
    WBNNativeInterface::SetInstance(world,
                                    sdkNone_ ? std::make_unique<WBNNativeInterfaceDefault>() : nullptr);
}

std::unique_ptr<SdkSetup> SetUpSdk(const SdkSetupOptions& options, PrefStore& prefs, Services& services,
                                   std::string& error) {
    // The constructor is private and make_unique is no friend, so the object is made with new.
    std::unique_ptr<SdkSetup> setup(new SdkSetup());
    setup->log_ = std::make_unique<LoggerSink>();
    setup->audio_ = std::make_unique<HeadlessAudio>(setup->log_.get());
    // Set ahead of the --sdk=none branch, so audio is filled with or without an SDK.
    services.audio = setup->audio_.get();

    if (options.sdkNone) {
        services.java = nullptr;
        setup->sdkNone_ = true;
        setup->adsText_ = "none";
        Log("SDK: none; no advertisement reports its end, so the game stops after the next button");
        return setup;
    }

    // An explicit value wins over the default, so a headless run given "demo" still uses the demo
    // mode.
    std::string adsText = options.ads.empty() ? (options.headless ? "instant" : "demo") : options.ads;
    std::optional<AdsMode> mode = ParseAdsMode(adsText, &error);
    if (!mode) return nullptr;
    setup->adsText_ = AdsModeText(*mode);

    AndroidSideOptions side;
    side.mode = *mode;
    side.settingsPath = options.settingsPath;
    side.urlOpener = services.urlOpener;
    side.log = setup->log_.get();
    // A deterministic run ignores options.executor; its answers wait until Step advances the
    // manual one.
    if (options.deterministic) {
        setup->executor_ = std::make_unique<ManualExecutor>();
        side.executor = setup->executor_.get();
    } else {
        side.executor = options.executor;
    }
    setup->runtime_ = std::make_unique<JavaRuntime>();
    setup->side_ = RegisterAndroidSide(*setup->runtime_, prefs, std::move(side));
    if (!setup->side_) {
        error = "the substitute SDK could not be registered";
        return nullptr;
    }
    // Assigned only once registration has succeeded, so a failed registration leaves services.java
    // as it was.
    services.java = setup->runtime_.get();
    Log("SDK: substitute Android side, ads " + setup->adsText_);
    return setup;
}

void SdkSetup::Step(double frameSeconds) {
    // Advanced before the card is read, so an offer raised by an answer that runs here can be
    // taken in the same Step.
    if (executor_) executor_->Advance(frameSeconds);
    if (!side_ || adCardDrawn_) return;
    // Until the game draws the demo card, nobody can press "Watch": take the offer for the
    // player, so a rewarded hint still works in demo runs.
    AdPresentation& card = side_->Presentation();
    if (card.Current().kind == AdCardKind::RewardedOffer) {
        Log("SDK: no ad card is drawn; the demo rewarded video is watched");
        card.Watch();
    }
}

nlohmann::ordered_json SdkSetup::StateJson(World& world) const {
    nlohmann::ordered_json out;
    out["sdk"] = side_ ? "android" : "none";
    out["ads"] = adsText_;
    // The "side" key is left out without a side, while "game" and "loomPending" are reported
    // either way.
    if (side_) out["side"] = side_->ToJson();
    out["game"] = SdkCallbackStats::Of(world).ToJson();
    out["loomPending"] = Loom::PendingCount(world);
    return out;
}

nlohmann::ordered_json SdkStateJson(const SdkSetup* setup, World& world) {
    if (!setup) return {{"sdk", "none"}};
    return setup->StateJson(world);
}

}  // namespace vindrel
