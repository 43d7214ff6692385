// World: the running engine. It owns the scenes and their objects, the clock-driven time,
// timers, routines and tweens, and runs one frame at a time in this order:
//
//   1. time from the injected clock; platform events: pointer input is queued, pause/resume
//      calls OnApplicationPause(paused) on live components (and lets the store flush);
//   2. fixed steps due (FixedUpdate every fixedDeltaTime of scaled time);
//   3. pointer dispatch by the engine systems (the UI event system);
//   4. Start for live components not yet started, then Update;
//   5. due timers: routines waiting for the next frame, then delayed calls, timed routine
//      waits and reactive delays in due order;
//   6. tweens, then LateUpdate;
//   7. render (engine systems);
//   8. routines waiting for the end of the frame;
//   9. deferred destroys, then a requested scene load, then the store's interval flush.
//
// Components live when their object is active in the hierarchy and they are enabled. Walks
// over objects and components use a snapshot taken when the walk starts: objects created or
// re-parented during a walk are seen from the next walk on, destroyed ones are skipped.
// While a scene is built or a subtree cloned, Awake/OnEnable wait until the build is done,
// so references set up by the builder are in place when they run.
//
// The app and the game join the frame through phase hooks: a hook added for a FramePhase runs
// at the end of that phase, after the engine's own work in it, in the order hooks were added.
// A hook added during a frame first runs at the next frame; a removed one never runs again.
//
// The current World: code that has no World at hand (Prefs(), the singleton fields, the SDK's
// callback slots, Loom::QueueOnMainThread) reaches the World current on its thread. A World is
// current while it runs a frame, builds a scene, calls a life-cycle callback or is destroyed,
// and wherever an app host or a test makes it current with a CurrentScope. Reaching for it
// with none current is a programmer error: it asserts, and release builds log it and fall
// back to an empty value. Other threads have no current World: they keep shared handles to
// what they need (Loom's queue), taken on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/timers.h"
#include "engine/world_context.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/render_device.h"

namespace vindrel {

class TweenManager;
class Resources;
struct Services;

// The canvas design resolution: world units are design pixels of this canvas.
constexpr float REFERENCE_WIDTH = 1080.f;
constexpr float REFERENCE_HEIGHT = 1920.f;

// A pointer event in screen space: pixels of the game's viewport, origin bottom-left, y up.
struct PointerInput {
    enum class Phase { Down, Move, Up, Cancel };
    Phase phase;
    int pointerId;
    Vec2 screen;
};

// An engine module that joins the frame: the UI event system, the renderer.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void DispatchPointers(const std::vector<PointerInput>& /*events*/) {}
    virtual void Render() {}
};

// The steps of the frame order above, by number.
enum class FramePhase {
    Events = 1,
    FixedSteps,
    Pointers,
    Update,
    Timers,
    LateUpdate,
    Render,
    EndOfFrame,
    Cleanup,
};

using PhaseHookId = std::uint64_t;

class World final : public Scheduler {
  public:
    explicit World(const Clock& clock);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects
    // A new object under `parent`, or at the root of the active scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Clones `original` with its subtree and components under `parent` (null: scene root),
    // keeping the clone's local placement. Refs inside the subtree point into the clone.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    template <class T>
    T& Instantiate(const T& component, GameObject* parent = nullptr);
    // Destroyed at the end of the frame (OnDisable, OnDestroy, then gone).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps a root object (and its subtree) across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // The first component of type T on an object active in the hierarchy, in scene order.
    template <class T>
    T* FindObjectOfType() const;
    // By path of names from a root ("Canvas/BtnNext"); a bare name matches the first active
    // object so named anywhere.
    GameObject* FindObject(std::string_view path) const;
    // Root objects of the loaded scenes: the active scene, then the kept ones.
    std::vector<GameObject*> Roots() const;

    // Defers Awake/OnEnable of objects made while it lives until it ends.
    class BuildScope {
      public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // --- scenes
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) != 0; }
    // Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
    void LoadScene(const std::string& name);
    // Loads a scene at once (for start-up and tests; not during a frame).
    void LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeSceneName_; }

    // --- layers: numbers looked up by name
    int NameToLayer(std::string_view name) const;  // -1 when unknown
    std::string LayerToName(int layer) const;
    void DefineLayer(int layer, std::string name);

    Resources& resources() { return *resources_; }

    // --- context: what static-looking game code reaches through the current World
    WorldContext& context() { return *context_; }
    Services& services();
    // The World current on this thread, or null.
    static World* Current();
    // The current World for `caller`; with none, asserts (logged and null in release builds).
    static World* CurrentFor(std::string_view caller);
    // Makes `world` current on this thread for its lifetime, then restores the previous one.
    class CurrentScope {
      public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        World* previous_;
    };

    // --- time
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    TimerQueue& timers() { return timers_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    TimerId ScheduleScaled(double delaySeconds, TimerQueue::Callback callback) override;
    void CancelTimer(TimerId id) override { timers_.Cancel(id); }

    // --- screen. Three spaces: window pixels (origin top-left, y down), screen pixels (the
    // canvas's viewport, origin bottom-left, y up) and world units (design pixels, origin at the
    // canvas centre, y up). The viewport is the canvas's letterbox rectangle in the window
    // (LetterboxViewport: whole pixels, centred): the 1080x1920 design at its scale. The window
    // around it shows the same world at the same scale (the renderer draws the whole window),
    // so a taller or wider window sees more of the desk around the design, never a bar.
    void SetWindowSize(int width, int height);
    // The parts of the window that system bars or a display cutout cover (window pixels).
    void SetSafeInsets(Insets insets);
    Insets safeInsets() const { return safeInsets_; }
    // The whole window in world units (left, bottom, width, height).
    Rect visibleArea() const;
    // The size of the root canvases' rect: the window in world units, less the safe insets
    // (the larger of each opposite pair, so it stays centred), and never smaller than the design.
    Vec2 layoutSize() const;
    Vec2 windowSize() const { return windowSize_; }
    Rect viewport() const { return viewport_; }  // in window pixels, origin top-left
    Vec2 screenSize() const { return viewport_.size(); }
    // Screen pixels per world unit: the canvas fits inside the viewport's whole pixels.
    float canvasScaleFactor() const { return canvasScale_; }
    Vec2 WindowToScreen(Vec2 window) const;
    Vec2 ScreenToWindow(Vec2 screen) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 WorldToWindow(Vec2 world) const { return ScreenToWindow(WorldToScreen(world)); }
    // WorldToScreen as a transform, for drawing.
    Affine2D WorldToScreenMatrix() const;
    // Last known position of the primary pointer, in screen space.
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool pointerPressed() const { return pointerPressed_; }

    // --- frame
    // Queues a platform event; it is handled at the start of the next frame.
    void PushEvent(const PlatformEvent& event);
    void Frame();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool paused() const { return paused_; }
    // Runs `hook` at the end of `phase` every frame until removed.
    PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(PhaseHookId id);
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The first added system of type T, or null.
    template <class T>
    T* GetSystem() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    // Something visible changed since the last render.
    bool changed() const { return changed_; }
    void MarkChanged() { changed_ = true; }
    void ClearChanged() { changed_ = false; }

    // Calls `visit` for every live component, in hierarchy order (snapshot).
    void ForEachLiveComponent(const std::function<void(Component&)>& visit);

  private:
    friend class GameObject;
    friend class Component;
    friend class Resources;
    struct Scene {
        std::vector<std::unique_ptr<GameObject>> roots;
    };
    static constexpr int TEMPLATE_SCENE = 0;  // resource templates: never active
    static constexpr int KEPT_SCENE = 1;      // DontDestroyOnLoad
    static constexpr int ACTIVE_SCENE = 2;

    void Register(Object& object);
    void Unregister(Object& object);
    void Sync(GameObject& object);
    void SyncComponent(Component& component, bool objectActive);
    GameObject& AdoptRoot(std::unique_ptr<GameObject> object, int scene);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void EndComponent(Component& component);
    void ProcessDestroys();
    void UnloadScene(int scene);
    GameObject& CloneShell(const GameObject& source, detail::CloneMap& map,
                           std::vector<std::pair<const Component*, GameObject*>>& components);
    void CollectLive(GameObject& object, std::vector<Ref<Component>>& out);
    std::vector<Ref<Component>> LiveComponents();
    void SendPause(bool paused);
    void HandleEvent(const PlatformEvent& event);
    void RunPhaseHooks(FramePhase phase);

    const Clock& clock_;
    double lastClock_ = 0;
    Time time_;
    double fixedAccumulator_ = 0;
    TimerQueue timers_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<WorldContext> context_;
    std::shared_ptr<detail::SlotTable> slots_;
    Scene scenes_[3];
    std::string activeSceneName_;
    std::map<std::string, SceneBuilder> sceneBuilders_;
    std::string pendingScene_;
    std::vector<Ref<GameObject>> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> pendingSyncs_;
    std::map<int, std::string> layers_;
    std::vector<EngineSystem*> systems_;
    struct PhaseHook {
        PhaseHookId id;
        FramePhase phase;
        std::function<void()> hook;
        bool armed;  // false until the frame it was added in has ended
    };
    std::vector<PhaseHook> phaseHooks_;
    PhaseHookId lastPhaseHook_ = 0;
    std::vector<PlatformEvent> platformQueue_;
    std::vector<PointerInput> pointerQueue_;
    Vec2 windowSize_{540, 960};
    Rect viewport_{0, 0, 540, 960};
    Insets safeInsets_;
    float canvasScale_ = 0.5f;
    Vec2 pointerPosition_{};
    bool pointerPressed_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool changed_ = true;
    bool inFrame_ = false;
};

template <class T>
T& World::Instantiate(const T& component, GameObject* parent) {
    const GameObject& source = component.gameObject();
    size_t index = 0;
    while (source.GetComponentAt(index) != &component) ++index;
    GameObject& clone = Instantiate(source, parent);
    T* copy = index < clone.componentCount() ? dynamic_cast<T*>(clone.GetComponentAt(index)) : nullptr;
    return copy ? *copy : *clone.GetComponent<T>();
}

template <class T>
T* World::FindObjectOfType() const {
    for (GameObject* root : Roots()) {
        if (T* found = root->GetComponentInChildren<T>(false)) return found;
    }
    return nullptr;
}

}  // namespace vindrel
