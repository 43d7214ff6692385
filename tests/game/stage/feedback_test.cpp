/*
 * Plays the moving feedback around a stage on a headless world: coins flying to the wallet, nested
 * pauses, the loading bar, the circling finger and the staggered start of the faces. The tests
 * build small object trees, set the references between components by hand, let the runner play
 * some game time and then read values and positions back. The world, the runner and the prefs come
 * from the shared fixture, so a test that goes through several cases has to clear away its own
 * objects in between. Exact lists and tight tolerances are deliberate: they catch a step too many
 * as well as one too few.
 */
#include "game/stage/feedback.h"

#include "engine/effects/animator.h"

#include "game/foundation/total_coin_observer.h"
#include "game/stage/loading.h"
#include "game/stage/time_scaler.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using FeedbackTest = test::GameFixture;

TEST_F(FeedbackTest, CoinsPayOneCoinPerLandingAndEndOnce) {
    auto& wallet = world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
    // The wallet starts at the same 37 that PlayAnimation is told to count from.
    wallet.Coin.SetValue(37);
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& from = world.CreateObject("From", &canvas);
    GameObject& target = world.CreateObject("Target", &canvas);
    target.transform().SetAnchoredPosition({300, 800});
    GameObject& holder = world.CreateObject("Coins", &canvas);
    auto& anim = holder.AddComponent<DiamondAnimator>();
    anim.From = Ref<GameObject>(&from);
    anim.Target = Ref<GameObject>(&target);
    GameObject& panel = world.CreateObject("Panel", &canvas);  // built after the coins: drawn over them

    std::vector<int> seen;
    Subscription s = wallet.Coin.Subscribe([&](int c) { seen.push_back(c); });
    int ends = 0;
    Subscription e = anim.OnAnimEnd().Subscribe([&](Unit) { ++ends; });
    anim.PlayAnimation(37, 47);
    EXPECT_EQ(holder.childCount(), 10u) << "ten copies of From fill the empty slots";
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1), &panel) << "no coin flies over a later panel";
    runner.RunSeconds(3);
    // Eleven values for ten coins: the starting 37, then one for each landing, with none skipped
    // or repeated.
    EXPECT_EQ(seen, (std::vector<int>{37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 47);
    // The landed coins are switched off but stay in the tree, which is what lets the next run use
    // them again.
    for (auto& coin : anim.Diamonds) EXPECT_FALSE(coin->activeSelf());

    // A second run reuses the coins.
    anim.PlayAnimation(47, 57);
    runner.RunSeconds(3);
    EXPECT_EQ(wallet.Coin.Value(), 57);
    EXPECT_EQ(holder.childCount(), 10u);
    // The subscription made before the first run counts both, so 2 means one end for each run.
    EXPECT_EQ(ends, 2);
}

TEST_F(FeedbackTest, TimeScalerCountsNestedPauses) {
    EXPECT_NO_FATAL_FAILURE(TimeScaler::Pause());  // no instance: nothing
    world.CreateObject("T").AddComponent<TimeScaler>();
    struct Step {
        void (*op)();
        float scale;
    };
    // The pauses open after each step are 1, 2, 1, 0, 0, 1. The first Resume leaves time stopped
    // because one pause is still open, and the surplus Resume is not carried over: the Pause after
    // it stops time at once.
    for (Step s : {Step{TimeScaler::Pause, 0}, Step{TimeScaler::Pause, 0}, Step{TimeScaler::Resume, 0},
                   Step{TimeScaler::Resume, 1}, Step{TimeScaler::Resume, 1}, Step{TimeScaler::Pause, 0}}) {
        s.op();
        EXPECT_EQ(world.time().timeScale, s.scale);
    }
}

TEST_F(FeedbackTest, LoadingBarClampsAndLoadsTheGameSceneOnce) {
    int loads = 0;
    world.RegisterScene("GameScene", [&](World&) { ++loads; });
    // Pointers, because the components are made inside the scope below and used after it has
    // closed.
    RawImage* rawp;
    AnimatedProgressbar* progressp;
    {
        World::BuildScope build(world);  // references are set before Awake, as in a scene
        GameObject& bar = world.CreateObject("Bar");
        rawp = &bar.AddComponent<RawImage>();
        rawp->SetUvRect({0, 0, 4, 1});
        progressp = &world.CreateObject("Progress").AddComponent<AnimatedProgressbar>();
        progressp->m_barUI = Ref<RawImage>(rawp);
    }
    RawImage& raw = *rawp;
    AnimatedProgressbar& progress = *progressp;
    GameObject& bar = raw.gameObject();
    // Values outside 0 to 1 are clamped: 1.7 becomes 1 and -0.2 becomes 0.
    progress.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(progress.FillAmount(), 1);
    progress.SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(progress.FillAmount(), 0);
    // The uv width was 4 at full fill. At half fill both it and the bar's scale are halved, to 2
    // and 0.5, so a repeat of the pattern keeps its size on screen.
    progress.SetFillAmount(0.5f);
    EXPECT_FLOAT_EQ(raw.uvRect().width, 2) << "the pattern is cut, not squeezed";
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.5f);

    auto& loader = world.CreateObject("Loader").AddComponent<LoadSceneScript>();
    loader._progressBar = Ref<AnimatedProgressbar>(&progress);
    float maxFill = 0;
    bool loaded = runner.RunUntil([&] {
        // Looked up again at each check and not read through `progress`, since a change of scene
        // can destroy the bar.
        if (auto* p = world.FindObjectOfType<AnimatedProgressbar>())
            maxFill = std::max(maxFill, p->FillAmount());
        return loads > 0;
    });
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(world.time().time, 3.1, 0.1);
    EXPECT_LE(maxFill, 1.0f);
    // A few frames past the load, so that a second one would be counted.
    runner.RunFrames(5);
    EXPECT_EQ(loads, 1);
}

TEST_F(FeedbackTest, FingerCirclesWithoutTurning) {
    GameObject& nav = world.CreateObject("Nav");
    GameObject& finger = world.CreateObject("Finger", &nav);
    finger.transform().SetAnchoredPosition({60, 0});
    nav.AddComponent<FingerNav>().finger = Ref<GameObject>(&finger);
    runner.RunSeconds(1.0);  // 60 frames, each turning 1.5 degrees
    // 60 turns of 1.5 degrees make 90, clockwise and therefore negative, which carries the finger
    // from (60, 0) to (0, -60). The tolerance of half a degree is less than one frame's turn, so a
    // frame too many or too few fails.
    EXPECT_NEAR(nav.transform().localRotation(), -90, 0.5);
    EXPECT_NEAR(finger.transform().position().y, -60, 1);
    EXPECT_NEAR(finger.transform().rotation(), 90, 1e-3);
}

// Two faces under one group, the second below the first and moved on to a state of its own:
// each restarts its current state at the group's offset modulo that state's length, and is
// posed there in the first frame drawn.
TEST_F(FeedbackTest, FaceGroupStartsEachAnimatorAtTheOffsetModuloItsClipLength) {
    struct Case {
        float offset;
        float lengths[2];
        float expect[2];  // seconds into each clip
    };
    // An offset of 2.5 s in clips of 2 s and 3 s gives 0.5 and 2.5; 7 s gives 7 - 3 * 2 = 1 and 7
    // - 2 * 3 = 1; -0.5 s gives 2 - 0.5 = 1.5 and 3 - 0.5 = 2.5.
    for (const Case& c : {
             Case{0.5f, {2, 3}, {0.5f, 0.5f}}, Case{2.5f, {2, 3}, {0.5f, 2.5f}},
             Case{7.0f, {2, 3}, {1.0f, 1.0f}},
             Case{-0.5f, {2, 3}, {1.5f, 2.5f}},   // before the start: counted back from the end
             Case{4.0f, {2, 0.5f}, {0, 0}},       // whole passes of both
             Case{1.25f, {0.5f, 0}, {0.25f, 0}},  // a clip of no length starts at its start
         }) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        GameObject& group = world.CreateObject("Faces");
        FaceAnim& anim = group.AddComponent<FaceAnim>();
        anim.Offset = c.offset;
        group.AddComponent<FaceGroup>()._parent = Ref<FaceAnim>(&anim);
        GameObject* faces[2];
        for (int i = 0; i < 2; ++i) {
            // The second face hangs below the first, so looking only at the group's direct
            // children would miss it.
            faces[i] = &world.CreateObject("Face", i == 0 ? &group : faces[0]);
            const float length = c.lengths[i];
            // Moving at 10 units a second makes the position show the clip time: 2.5 s stands at x
            // = 25. A clip of no length gets a single key, as its two keys would fall on the same
            // time.
            AnimationClip clip{"idle", length, true, {}};  // x runs 10 units a second
            clip.Add("", AnimatedProperty::LocalPositionX,
                     length > 0 ? AnimationCurve::Make({{0, 0}, {length, 10 * length}})
                                : AnimationCurve::Make({{0, 0}}));
            Animator& animator = faces[i]->AddComponent<Animator>();
            // With "still" added first and "idle" then played, restarting the first state added
            // instead of the current one would be noticed.
            if (i == 1) animator.AddState("still", AnimationClip{"still", 1, true, {}});
            animator.AddState("idle", clip);
            if (i == 1) animator.Play("idle");
        }
        runner.Frame();
        for (int i = 0; i < 2; ++i) {
            const AnimatorStateInfo state =
                faces[i]->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
            EXPECT_EQ(state.name, "idle");
            // 1e-4 s is far less than a frame, so the frame that sets the offset must not also
            // move the clip on.
            EXPECT_NEAR(state.normalizedTime * state.length, c.expect[i], 1e-4) << "face " << i;
            EXPECT_NEAR(faces[i]->transform().localPosition().x, 10 * c.expect[i], 1e-3) << "face " << i;
        }
        // The cases share one world, so the group and the faces below it go before the next case
        // builds its own.
        world.Destroy(group);
        runner.Frame();
    }
}

}  // namespace
}  // namespace vindrel
