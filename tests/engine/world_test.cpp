/*
 * Drives a world through a headless runner and checks when components are called, how long objects
 * and references live, and how scenes, templates and lookups behave. Recorder components append
 * "<name>.<Callback>" to a shared log, and the tests compare that log with the expected order.
 * Much of the work is deferred: Start, destruction, scene loads and pause notices wait for a
 * frame, so what is checked before runner.Frame() differs from what is checked after it. Tests
 * clear the log between steps so that each comparison covers one step.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/runner.h"
#include "support/recorder.h"

namespace vindrel {
namespace {

using test::Recorder;
using Log = std::vector<std::string>;

struct WorldTest : ::testing::Test {
    Log log;  // outlives the world, whose teardown still records
    HeadlessRunner runner{0.02f};
    // Bound to the runner's world, so it has to stay declared after runner: members are
    // initialized in declaration order.
    World& world = runner.world();
};

TEST_F(WorldTest, LifeCycleOrderAcrossCreationActivationAndDestroy) {
    GameObject& parent = world.CreateObject("P");
    // With updates left out of the log, the comparisons below see only the life cycle calls.
    parent.AddComponent<Recorder>(&log, "P").recordUpdates = false;
    GameObject& child = world.CreateObject("C", &parent);
    child.AddComponent<Recorder>(&log, "C").recordUpdates = false;
    // No frame has run yet: Awake and OnEnable come from adding the component to an active object,
    // while Start waits for the frame.
    EXPECT_EQ(log, (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    log.clear();
    runner.Frame();
    EXPECT_EQ(log, (Log{"P.Start", "C.Start"}));

    log.clear();
    // Only the parent is switched, yet the child's component is disabled and enabled with it,
    // parent first both times.
    parent.SetActive(false);
    parent.SetActive(true);
    runner.Frame();  // Start is never repeated
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));

    log.clear();
    world.Destroy(parent);
    EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
    runner.Frame();
    // The whole subtree is disabled before any of it is destroyed, so P.OnDestroy comes after
    // C.OnDisable.
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
}

TEST_F(WorldTest, BuildScopeDefersAwakeUntilReferencesAreSet) {
    struct NeedsTarget : Component {
        Ref<GameObject> target;
        bool sawTarget = false;
        void Awake() override { sawTarget = bool(target); }
    };
    NeedsTarget* c;
    {
        // Outside such a scope AddComponent would run Awake at once, before the next statement
        // could set target. Closing the block lets Awake run, which is why the check stands after
        // it.
        World::BuildScope build(world);
        GameObject& a = world.CreateObject("A");
        c = &a.AddComponent<NeedsTarget>();
        c->target = Ref<GameObject>(&world.CreateObject("B"));
    }
    EXPECT_TRUE(c->sawTarget);
}

TEST_F(WorldTest, InactiveObjectsAwakeOnFirstActivationAndFrameCallbacksRunInOrder) {
    GameObject& o = world.CreateObject("O");
    // Deactivated before the component is added; the other way round, Awake would already have
    // run.
    o.SetActive(false);
    o.AddComponent<Recorder>(&log, "R");
    runner.Frame();
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    runner.Frame();  // one 0.02 s frame: one fixed step
    // The fixed step comes before Start even in the first frame, so FixedUpdate can't count on
    // anything that Start sets up.
    EXPECT_EQ(log, (Log{"R.Awake", "R.OnEnable", "R.FixedUpdate", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(WorldTest, DisabledComponentAwakesButGetsNoEnableOrUpdates) {
    GameObject& o = world.CreateObject("O");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(&log, "R");
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and the updates need both.
    r.SetEnabled(false);
    o.SetActive(true);
    runner.Frame();
    EXPECT_EQ(log, (Log{"R.Awake"}));
    // No frame follows, so OnEnable has to come from inside SetEnabled.
    r.SetEnabled(true);
    EXPECT_EQ(log.back(), "R.OnEnable");
}

TEST_F(WorldTest, PhaseHooksRunAtTheEndOfTheirPhaseInTheFrameOrder) {
    struct RenderRecorder : EngineSystem {
        Log* log;
        explicit RenderRecorder(Log* l) : log(l) {}
        void Render() override { log->push_back("render"); }
    } render(&log);
    world.AddSystem(&render);
    world.CreateObject("O").AddComponent<Recorder>(&log, "R");
    // With no delay the timer is due in the first frame: after the updates and before LateUpdate.
    world.ScheduleScaled(0, [&] { log.push_back("timer"); });
    // Added out of order: each runs in its own phase; two of one phase keep the order added.
    const std::pair<FramePhase, const char*> hooks[] = {
        {FramePhase::Cleanup, "9"},    {FramePhase::Update, "4a"},    {FramePhase::Events, "1"},
        {FramePhase::Render, "7"},     {FramePhase::FixedSteps, "2"}, {FramePhase::Update, "4b"},
        {FramePhase::Timers, "5"},     {FramePhase::Pointers, "3"},   {FramePhase::LateUpdate, "6"},
        {FramePhase::EndOfFrame, "8"},
    };
    // Each hook logs its own label, and the digit is the place of its phase in the frame. The
    // label is copied into the callback, which runs after this loop is over.
    for (auto [phase, name] : hooks)
        world.AddPhaseHook(phase, [this, n = std::string(name)] { log.push_back(n); });
    // Drops the Awake and OnEnable entries that creating R has already logged.
    log.clear();
    runner.Frame();
    EXPECT_EQ(log, (Log{"1", "R.FixedUpdate", "2", "3", "R.Start", "R.Update", "4a", "4b", "timer", "5",
                        "R.LateUpdate", "6", "render", "7", "8", "9"}));
    // render is a local of this test while the world belongs to the fixture, so it must be
    // unregistered before it goes out of scope.
    world.RemoveSystem(&render);
}

TEST_F(WorldTest, PhaseHooksAddedOrRemovedDuringAFrameTakeEffectAsDocumented) {
    PhaseHookId late = 0;
    PhaseHookId self = 0;
    int lateRuns = 0, selfRuns = 0, addedRuns = 0;
    late = world.AddPhaseHook(FramePhase::LateUpdate, [&] { ++lateRuns; });
    // self gets its id only when AddPhaseHook returns, so the callback captures it by reference
    // and reads it later, when it runs.
    self = world.AddPhaseHook(FramePhase::Update, [&] {
        ++selfRuns;
        world.RemovePhaseHook(self);  // removing itself while it runs is safe
        world.RemovePhaseHook(late);  // a later phase of this frame no longer runs it
        // Timers comes after Update, so its turn in this frame is still ahead, and yet the new
        // hook is held back until the next one.
        world.AddPhaseHook(FramePhase::Timers, [&] { ++addedRuns; });
    });
    runner.Frame();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(lateRuns, 0);
    EXPECT_EQ(addedRuns, 0) << "a hook added during a frame waits for the next frame";
    runner.Frame();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 1);
}

TEST_F(WorldTest, PauseAndResumeReachLiveComponentsAtTheNextFrame) {
    GameObject& o = world.CreateObject("O");
    o.AddComponent<Recorder>(&log, "R").recordUpdates = false;
    // Gets Start out of the way, so that after the clear only pause and resume entries can appear.
    runner.Frame();
    log.clear();
    runner.Pause();
    runner.Pause();  // a second pause while paused is not repeated
    EXPECT_TRUE(log.empty());
    // The notice goes out here and not in Pause(); the two calls above give a single R.Pause.
    runner.Frame();
    runner.Resume();
    runner.Frame();
    EXPECT_EQ(log, (Log{"R.Pause", "R.Resume"}));
}

TEST_F(WorldTest, RefsReadEmptyAfterDestroyAndAfterTheWorldIsGone) {
    Ref<GameObject> kept;
    {
        // A second runner with its own world, destroyed at the end of this block while kept lives
        // on.
        HeadlessRunner other;
        GameObject& o = other.world().CreateObject("O");
        auto& r = o.AddComponent<Recorder>(&log, "R");
        kept = Ref<GameObject>(&o);
        Ref<Recorder> rec(&r);
        other.world().Destroy(o);
        // Destroy only marks the object: references stay set until the end of the frame, then both
        // the object's and the component's read empty.
        EXPECT_TRUE(rec);
        other.Frame();
        EXPECT_FALSE(rec);
        EXPECT_FALSE(kept);
        // Pointed at a live object again, so that the check after the block tests the end of the
        // world and not the earlier Destroy.
        kept = Ref<GameObject>(&other.world().CreateObject("Again"));
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept) << "a Ref that outlives its world reads empty";
}

TEST_F(WorldTest, EditsDuringUpdateDoNotUpsetTheWalk) {
    // A component that, on its first update, destroys its sibling and adds a new object.
    struct Editor : Component {
        // Being a Ref, it reads empty once B is gone, so the second Update skips Destroy where a
        // raw pointer would dangle.
        Ref<GameObject> victim;
        Log* log = nullptr;
        bool made = false;
        void Update() override {
            if (victim) world().Destroy(*victim);
            // exchange returns the old value and sets the flag, so New is created on the first
            // update only.
            if (!std::exchange(made, true)) world().CreateObject("New").AddComponent<Recorder>(log, "New");
        }
    };
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    b.AddComponent<Recorder>(&log, "B");
    auto& editor = a.AddComponent<Editor>();
    editor.victim = Ref<GameObject>(&b);
    editor.log = &log;
    runner.Frame();
    // B still updates in the frame it is destroyed; New starts from the next frame.
    EXPECT_NE(std::find(log.begin(), log.end(), "B.Update"), log.end());
    // The log is not cleared between the two frames; this check proves that the New.Start found at
    // the end came from the second one.
    EXPECT_EQ(std::find(log.begin(), log.end(), "New.Start"), log.end());
    runner.Frame();
    EXPECT_EQ(world.FindObject("B"), nullptr);
    ASSERT_NE(world.FindObject("New"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "New.Start"), log.end());
}

TEST_F(WorldTest, InstantiateClonesSubtreeAndRemapsInnerReferences) {
    // Holder has no cloning code of its own, so plain values and references, including those
    // inside a vector, have to be carried over by Instantiate itself.
    struct Holder : Component {
        Ref<GameObject> inner;  // points into the subtree
        Ref<GameObject> outer;  // points outside it
        Ref<Holder> self;
        std::vector<Ref<GameObject>> list;
        int value = 0;
    };
    GameObject& outside = world.CreateObject("Outside");
    GameObject& tpl = world.CreateObject("Coin");
    GameObject& child = world.CreateObject("Shine", &tpl);
    auto& h = tpl.AddComponent<Holder>();
    h.inner = Ref<GameObject>(&child);
    h.outer = Ref<GameObject>(&outside);
    h.self = Ref<Holder>(&h);
    h.list = {Ref<GameObject>(&child), Ref<GameObject>(&outside)};
    h.value = 7;
    tpl.transform().SetAnchoredPosition({10, 20});

    // The new parent is also the object that outer points to. It lies outside the template's
    // subtree, so the clone's outer still names it, while inner and self move to the clone's own
    // child and component.
    GameObject& clone = world.Instantiate(tpl, &outside);
    auto* hc = clone.GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(clone.name(), "Coin(Clone)");
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->inner.get(), clone.GetChild(0));
    EXPECT_EQ(hc->outer.get(), &outside);
    EXPECT_EQ(hc->self.get(), hc);
    EXPECT_EQ(hc->list[0].get(), clone.GetChild(0));
    EXPECT_EQ(hc->list[1].get(), &outside);
    EXPECT_EQ(clone.transform().anchoredPosition(), (Vec2{10, 20}));
    EXPECT_EQ(clone.parent(), &outside);
}

TEST_F(WorldTest, TemplatesFromResourcesNeverAwakeButTheirClonesDo) {
    // The callback fills in the root object it is given; the template takes its name from the last
    // part of the path, "001_Before".
    world.resources().Register("Stages/001_Before", [&](GameObject& root) {
        root.AddComponent<Recorder>(&log, "T").recordUpdates = false;
    });
    GameObject* tpl = world.resources().Load("Stages/001_Before");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->name(), "001_Before");
    // Loading again gives the same object, so a change made to the template through one pointer
    // shows through the other.
    EXPECT_EQ(world.resources().Load("Stages/001_Before"), tpl);
    EXPECT_EQ(world.resources().Load("Stages/404_Before"), nullptr);
    EXPECT_TRUE(log.empty());
    world.Instantiate(*tpl);
    EXPECT_EQ(log, (Log{"T.Awake", "T.OnEnable"}));
}

TEST_F(WorldTest, SceneLoadKeepsDontDestroyOnLoadObjects) {
    world.RegisterScene("A", [&](World& w) {
        w.CreateObject("InA").AddComponent<Recorder>(&log, "A").recordUpdates = false;
    });
    world.RegisterScene("B", [&](World& w) { w.CreateObject("InB"); });
    // Loads at once, unlike LoadScene below, so InA exists before Keeper is created.
    world.LoadSceneNow("A");
    GameObject& keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    log.clear();
    world.LoadScene("B");
    EXPECT_NE(world.FindObject("InA"), nullptr) << "the load happens at the end of the frame";
    runner.Frame();
    EXPECT_EQ(world.activeSceneName(), "B");
    EXPECT_EQ(world.FindObject("InA"), nullptr);
    EXPECT_NE(world.FindObject("InB"), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    // A.Start shows that the old scene still gets its full frame after LoadScene is called and is
    // torn down only at the end of it.
    EXPECT_EQ(log, (Log{"A.Start", "A.OnDisable", "A.OnDestroy"}));
    world.LoadScene("Missing");  // logged, ignored
    runner.Frame();
    EXPECT_EQ(world.activeSceneName(), "B");
    EXPECT_TRUE(runner.log().Contains("LoadScene: no scene named 'Missing'"));
}

TEST_F(WorldTest, FindsObjectsComponentsAndLayers) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& btn = world.CreateObject("BtnNext", &canvas);
    GameObject& hidden = world.CreateObject("Hidden", &canvas);
    // Hidden gets its Recorder before BtnNext does, so a type search that took the first one added
    // would return H and not B.
    hidden.AddComponent<Recorder>(&log, "H");
    hidden.SetActive(false);
    btn.AddComponent<Recorder>(&log, "B");
    EXPECT_EQ(world.FindObject("Canvas/BtnNext"), &btn);
    EXPECT_EQ(world.FindObject("BtnNext"), &btn);
    EXPECT_EQ(world.FindObject("Hidden"), nullptr) << "a bare name matches active objects";
    // A full path also reaches an inactive object, which the bare name above does not.
    EXPECT_EQ(world.FindObject("Canvas/Hidden"), &hidden);
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->name_, "B");
    EXPECT_EQ(btn.Path(), "Canvas/BtnNext");

    // BtnNext was created first and so starts at index 0; moving it last among two children makes
    // it 1, and Hidden drops to 0.
    btn.SetAsLastSibling();
    EXPECT_EQ(btn.GetSiblingIndex(), 1);
    btn.SetSiblingIndex(0);
    EXPECT_EQ(canvas.GetChild(0), &btn);

    world.DefineLayer(8, "CorrectArea");
    EXPECT_EQ(world.NameToLayer("CorrectArea"), 8);
    // This name resolves without a DefineLayer call here; an unknown name gives -1.
    EXPECT_EQ(world.NameToLayer("UI"), 5);
    EXPECT_EQ(world.NameToLayer("Nope"), -1);
    EXPECT_EQ(world.LayerToName(8), "CorrectArea");
}

}  // namespace
}  // namespace vindrel
