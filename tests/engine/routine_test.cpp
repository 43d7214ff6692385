/*
 * Checks in which frame and phase a coroutine started on a component resumes, and what ends it
 * early. Flow's routines append stamps to steps, while RenderMark, registered with the World as a
 * system, sets Flow's rendered flag during Render and the next Update clears it, so a stamp can
 * tell before render from after. The tests drive frames by hand through the headless runner and
 * compare the collected steps.
 */
#include <gtest/gtest.h>

#include "engine/runner.h"

namespace vindrel {
namespace {

// Records in which frame, and in which phase, each step of a routine ran.
struct Flow : Component {
    std::vector<std::string> steps;
    bool rendered = false;  // set by the render hook below, cleared at the start of Update
    void Update() override { rendered = false; }
    std::string Stamp(const char* what) {
        return std::string(what) + "@" + std::to_string(time().frameCount) +
               (rendered ? "/after-render" : "");
    }

    Routine Capture() {
        co_await EndOfFrame();
        steps.push_back(Stamp("flip"));
    }
    Routine Init() {
        steps.push_back(Stamp("start"));
        // Awaiting another routine holds this one until that one ends. Init then goes on within
        // frame 2, and its own two waits end in frames 3 and 4.
        co_await Capture();
        co_await EndOfFrame();
        co_await EndOfFrame();
        steps.push_back(Stamp("init"));
    }
    Routine Frames() {
        co_await NextFrame();
        steps.push_back(Stamp("next"));
        co_await NextFrame();
        steps.push_back(Stamp("next"));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
};

struct RenderMark : EngineSystem {
    Ref<Flow> flow;
    void Render() override {
        // One test destroys the object while this system is still registered, so the Ref is
        // checked on each render.
        if (flow) flow->rendered = true;
    }
};

struct RoutineTest : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.world();
    GameObject& object = world.CreateObject("O");
    Flow& flow = object.AddComponent<Flow>();
    RenderMark mark;
    void SetUp() override {
        mark.flow = Ref<Flow>(&flow);
        world.AddSystem(&mark);
    }
    // mark is declared after runner and so is destroyed before it; it has to leave the World
    // first.
    void TearDown() override { world.RemoveSystem(&mark); }
};

TEST_F(RoutineTest, EndOfFrameChainRunsAfterRenderInTheRightFrames) {
    runner.Frame();  // frame 1
    // Frame 1's render left the flag set, and the first step runs inside StartCoroutine, before
    // another Update could clear it.
    flow.rendered = false;
    flow.StartCoroutine(flow.Init());  // started between frames 1 and 2, first step at once
    runner.RunFrames(4);
    EXPECT_EQ(flow.steps,
              (std::vector<std::string>{"start@1", "flip@2/after-render", "init@4/after-render"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    runner.Frame();
    flow.StartCoroutine(flow.Frames());
    runner.RunFrames(3);
    EXPECT_EQ(flow.steps, (std::vector<std::string>{"next@2", "next@3"}));
}

TEST_F(RoutineTest, RoutinesStopWithDeactivationDestroyOrStop) {
    RoutineHandle h = flow.StartCoroutine(flow.Forever());
    runner.RunFrames(2);
    EXPECT_EQ(flow.steps.size(), 2u);
    flow.StopCoroutine(h);
    runner.RunFrames(2);
    EXPECT_EQ(flow.steps.size(), 2u);

    flow.StartCoroutine(flow.Forever());
    // Deactivation ends the routine for good: after reactivation two more frames leave the count
    // at 2.
    object.SetActive(false);
    object.SetActive(true);
    runner.RunFrames(2);
    EXPECT_EQ(flow.steps.size(), 2u);

    flow.StartCoroutine(flow.Forever());
    runner.Frame();
    world.Destroy(object);
    runner.RunFrames(3);
    EXPECT_EQ(world.routines().count(), 0u);

    GameObject& off = world.CreateObject("Off");
    auto& idle = off.AddComponent<Flow>();
    off.SetActive(false);
    EXPECT_FALSE(world.routines().IsRunning(idle.StartCoroutine(idle.Forever())));
    EXPECT_TRUE(runner.log().Contains("StartCoroutine: 'Off' is inactive, so the routine does not start"));
}

TEST_F(RoutineTest, SecondsWaitsUseScaledTime) {
    struct Waiter : Component {
        std::vector<int64_t> frames;
        Routine Run() {
            co_await Seconds(0.9);
            frames.push_back(time().frameCount);
        }
    };
    auto& w = object.AddComponent<Waiter>();
    w.StartCoroutine(w.Run());
    runner.RunFrames(60);
    EXPECT_EQ(w.frames, (std::vector<int64_t>{54}));  // 54 frames of 1/60 s = 0.9 s
}

}  // namespace
}  // namespace vindrel
