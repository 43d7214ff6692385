/*
 * Holds the object trees by scene and moves them through creation, activation, destruction and the
 * frame loop. Sync is the meeting point: it compares the wanted state of an object with the flags
 * last applied and fires Awake, OnEnable and OnDisable for the difference. BuildScope holds Syncs
 * back until a tree is complete. Destroy and LoadScene queue their work, which Frame carries out
 * after rendering, so callbacks may request either during a walk. Since callbacks can change the
 * trees, the walks in Sync and Frame go over snapshots of Refs and check them before use.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/sound_system.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/tween.h"
#include "platform/pref_store.h"
#include "platform/render_device.h"

namespace vindrel {

namespace {
thread_local World* current = nullptr;

// Whether the owner a tween was made for (an object, or a component's object) is drawn.
bool OwnerDrawn(detail::SlotTable& slots, uint64_t key) {
    // The low 32 bits of the key are the slot index and the high 32 its generation: 0x300000007 is
    // slot 7, generation 3. A key whose generation no longer matches counts as not drawn.
    const detail::Slot& slot = slots[uint32_t(key)];
    if (slot.generation != uint32_t(key >> 32) || !slot.object) return false;
    if (auto* object = dynamic_cast<const GameObject*>(slot.object)) return object->activeInHierarchy();
    auto* component = dynamic_cast<const Component*>(slot.object);
    return component && component->gameObject().activeInHierarchy();
}
}  // namespace

World::World(const Clock& clock)
    : clock_(clock),
      lastClock_(clock.Now()),
      routines_(time_, timers_),
      tweens_(std::make_unique<TweenManager>()),
      resources_(std::make_unique<Resources>(*this)),
      context_(std::make_unique<WorldContext>(*this)),
      slots_(std::make_shared<detail::SlotTable>()) {
    layers_ = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
}

World::~World() {
    {
        CurrentScope scope(*this);
        // Orderly end: every object gets OnDisable and OnDestroy, then all handles read empty.
        for (int scene : {ACTIVE_SCENE, KEPT_SCENE, TEMPLATE_SCENE}) UnloadScene(scene);
        tweens_->KillAll();
        // After the scenes, whose OnDestroy handlers may still reach it.
        context_.reset();
        slots_->ReleaseAll();
    }
    if (current == this) current = nullptr;  // a scope that outlives its World
}

// ---------------------------------------------------------------- context

Services& World::services() {
    return context_->Get<Services>();
}

World* World::Current() {
    return current;
}

// Logs and asserts when there is no World; where asserts are compiled out it returns null, so
// callers have to handle that.
World* World::CurrentFor(std::string_view caller) {
    if (current) return current;
    LogError(std::string(caller) +
             ": no current World (called outside a frame, a scene build or a World::CurrentScope)");
    assert(false && "no current World");
    return nullptr;
}

World::CurrentScope::CurrentScope(World& world) : previous_(current) {
    current = &world;
}

World::CurrentScope::~CurrentScope() {
    current = previous_;
}

// ---------------------------------------------------------------- registration

void World::Register(Object& object) {
    object.table_ = slots_;
    object.index_ = slots_->Allocate(&object);
    object.generation_ = (*slots_)[object.index_].generation;
}

void World::Unregister(Object& object) {
    if (object.index_ != 0 && object.table_ == slots_) slots_->Release(object.index_);
    object.index_ = 0;
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        ref.scene_ = parent->scene_;
        parent->children_.push_back(std::move(object));
    } else {
        AdoptRoot(std::move(object), ACTIVE_SCENE);
    }
    MarkChanged();
    Sync(ref);
    return ref;
}

GameObject& World::AdoptRoot(std::unique_ptr<GameObject> object, int scene) {
    GameObject& ref = *object;
    ref.parent_ = nullptr;
    // The whole subtree takes the scene, because Detach finds a root's list by its scene_ and
    // children created later copy it from their parent.
    ref.Walk([scene](GameObject& o) { o.scene_ = scene; });
    scenes_[scene].roots.push_back(std::move(object));
    return ref;
}

// Hands ownership to the caller, so letting the result go deletes the object with its subtree.
// Returns null when the expected list does not hold it; scene_ keeps its old value until AdoptRoot
// sets a new one.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : scenes_[object.scene_].roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

// Copies the tree of objects without their components, which are listed in `components` for
// Instantiate to copy afterwards. `map` gets the old and new slot of each copied object and listed
// component. The returned clone is released from its unique_ptr, so the caller has to take
// ownership.
GameObject& World::CloneShell(const GameObject& source, detail::CloneMap& map,
                              std::vector<std::pair<const Component*, GameObject*>>& components) {
    auto clone = std::make_unique<GameObject>(*this, source.name_);
    GameObject& ref = *clone;
    ref.layer_ = source.layer_;
    ref.activeSelf_ = source.activeSelf_;
    ref.transform_ = source.transform_;
    ref.transform_.owner_ = &ref;
    map[source.slotId()] = ref.slotId();
    for (auto& c : source.components_) {
        if (c->destroying_) continue;
        components.emplace_back(c.get(), &ref);
        // Reserve the copy's slot now so Refs to it can be remapped while copying.
        uint32_t index = slots_->Allocate(nullptr);
        map[c->slotId()] = {index, (*slots_)[index].generation};
    }
    for (auto& child : source.children_) {
        if (child->destroying_) continue;
        GameObject& childClone = CloneShell(*child, map, components);
        auto owned = std::unique_ptr<GameObject>(&childClone);
        childClone.parent_ = &ref;
        ref.children_.push_back(std::move(owned));
    }
    return *clone.release();
}

// Works in two passes so that references between copies come out right: if component A refers to B
// further down the tree, B's new slot is already in the map when A is copied. Syncing waits for
// the end of the BuildScope, so Awake runs before the caller gets the clone unless an outer scope
// is open.
GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    BuildScope build(*this);
    detail::CloneMap map;
    std::vector<std::pair<const Component*, GameObject*>> components;
    GameObject& clone = CloneShell(original, map, components);
    clone.name_ += "(Clone)";

    detail::ActiveCloneMap() = &map;
    for (auto& [source, target] : components) {
        size_t i = 0;
        while (source->gameObject_->components_[i].get() != source) ++i;
        // cloners_ runs parallel to components_, so a component's position also finds its cloner;
        // code that adds or removes one must do the same to the other.
        GameObject::Cloner cloner = source->gameObject_->cloners_[i];
        detail::SlotId reserved = map[source->slotId()];
        if (!cloner) {
            LogError("Instantiate: a component of '" + source->gameObject_->name_ +
                     "' cannot be copied and is left out of the clone");
            slots_->Release(reserved.index);
            continue;
        }
        std::unique_ptr<Component> copy = cloner(*source);
        // The copy takes the slot reserved in CloneShell instead of a fresh one, because copied
        // Refs may already hold that index and generation.
        copy->table_ = slots_;
        copy->index_ = reserved.index;
        copy->generation_ = reserved.generation;
        (*slots_)[reserved.index].object = copy.get();
        copy->gameObject_ = target;
        target->components_.push_back(std::move(copy));
        target->cloners_.push_back(cloner);
    }
    // The map is a local, so the pointer must not outlast it, and Refs copied later are not to be
    // remapped.
    detail::ActiveCloneMap() = nullptr;

    std::unique_ptr<GameObject> owned(&clone);
    if (parent) {
        clone.parent_ = parent;
        clone.Walk([s = parent->scene_](GameObject& o) { o.scene_ = s; });
        parent->children_.push_back(std::move(owned));
    } else {
        // A clone of a template goes into the active scene; otherwise it stays in its original's
        // scene, so a kept original yields a kept clone.
        AdoptRoot(std::move(owned), original.scene_ == TEMPLATE_SCENE ? ACTIVE_SCENE : original.scene_);
    }
    MarkChanged();
    pendingSyncs_.push_back(Ref<GameObject>(&clone));
    return clone;
}

// The object stays whole until ProcessDestroys. It is queued as a Ref, so a second request, or one
// for a child of something already destroyed, reads empty and is skipped.
void World::Destroy(GameObject& object) {
    object.destroyRequested_ = true;
    pendingDestroys_.push_back(Ref<GameObject>(&object));
}

void World::Destroy(Component& component) {
    pendingComponentDestroys_.push_back(Ref<Component>(&component));
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == KEPT_SCENE) return;
    if (auto owned = Detach(*root)) AdoptRoot(std::move(owned), KEPT_SCENE);
}

// Without a slash the name matches an active object at any depth. With one, "A/B/C" looks for a
// root named A and asks it for "B/C"; when several roots share the name, the next is tried if the
// first finds nothing.
GameObject* World::FindObject(std::string_view path) const {
    if (path.find('/') == std::string_view::npos) {
        GameObject* found = nullptr;
        for (GameObject* root : Roots())
            root->Walk([&](GameObject& o) {
                if (!found && o.name_ == path && o.activeInHierarchy()) found = &o;
            });
        return found;
    }
    std::string_view first = path.substr(0, path.find('/'));
    for (GameObject* root : Roots())
        if (root->name_ == first)
            if (GameObject* found = root->Find(path.substr(first.size() + 1))) return found;
    return nullptr;
}

// Active scene first, then kept objects, which is also the order UiRenderer visits them in;
// templates are left out. The pointers are plain, so they must not be held across a destroy.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (int scene : {ACTIVE_SCENE, KEPT_SCENE})
        for (auto& root : scenes_[scene].roots)
            if (!root->destroying_) out.push_back(root.get());
    return out;
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    // Taken out of the member first, because callbacks in Sync may open scopes of their own that
    // fill and empty pendingSyncs_. An object listed twice does no harm, as Sync acts only on
    // differences.
    auto pending = std::move(world_.pendingSyncs_);
    world_.pendingSyncs_.clear();
    for (auto& ref : pending)
        if (GameObject* o = ref.get()) world_.Sync(*o);
}

// ---------------------------------------------------------------- life cycle

void World::Sync(GameObject& object) {
    if (buildDepth_ > 0) {
        pendingSyncs_.push_back(Ref<GameObject>(&object));
        return;
    }
    Ref<GameObject> self(&object);
    bool active = object.activeInHierarchy();
    if (active != object.activeApplied_) {
        object.activeApplied_ = active;
        MarkChanged();
    }
    // A snapshot, since callbacks may add or remove components. Activity is read again for each
    // one, so if the first deactivates the object, the rest see it inactive. Components come
    // before children, so a parent's Awake runs ahead of its child's.
    std::vector<Ref<Component>> components;
    for (auto& c : object.components_) components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.get()) SyncComponent(*c, self && self->activeInHierarchy());
    if (!self) return;
    std::vector<Ref<GameObject>> children;
    for (auto& child : object.children_) children.emplace_back(child.get());
    for (auto& ref : children)
        if (GameObject* child = ref.get()) Sync(*child);
}

void World::SyncComponent(Component& component, bool objectActive) {
    CurrentScope scope(*this);
    Ref<Component> self(&component);
    if (objectActive && !component.awoken_ && !component.destroying_) {
        // Set before the call, so a Sync started from within Awake does not run it again.
        component.awoken_ = true;
        component.Awake();
        if (!self) return;
        objectActive = component.gameObject_->activeInHierarchy();
    }
    // A component disabled from the start on an active object gets Awake but neither callback
    // below, as live and enableApplied_ are both false.
    bool live = objectActive && component.enabled_ && component.awoken_ && !component.destroying_;
    if (live && !component.enableApplied_) {
        component.enableApplied_ = true;
        component.OnEnable();
    } else if (!live && component.enableApplied_) {
        component.enableApplied_ = false;
        component.OnDisable();
    }
    // Routines belong to active objects: deactivating the object stops them.
    if (self && !objectActive) routines_.StopAllOwnedBy(component.OwnerKey());
}

void World::EndComponent(Component& component) {
    CurrentScope scope(*this);
    // A component that never had Awake gets no OnDestroy. The rest follows it so that routines,
    // timers and tweens the handler starts are ended too.
    if (component.awoken_) component.OnDestroy();
    routines_.StopAllOwnedBy(component.OwnerKey());
    timers_.CancelOwnedBy(component.OwnerKey());
    tweens_->KillOwnedBy(component.OwnerKey());
    component.subscriptions_.clear();
}

void World::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    object.Walk([](GameObject& o) {
        // The whole subtree is marked before any callback runs: the flag makes live false in
        // SyncComponent, blocks a late Awake, and turns a repeated destroy into a no-op.
        o.destroying_ = true;
        for (auto& c : o.components_) c->destroying_ = true;
    });
    Sync(object);  // OnDisable for everything that was live
    object.Walk([this](GameObject& o) {
        for (auto& c : o.components_) EndComponent(*c);
        tweens_->KillOwnedBy(detail::KeyOf(o.slotId()));
        o.subscriptions_.clear();
    });
    // Deletion happens when this goes out of scope, after the handlers have run with the tree
    // still in place.
    std::unique_ptr<GameObject> owned = Detach(object);
    MarkChanged();
    // Unregistering happens in the destructors, so every Ref into the subtree reads empty.
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    SyncComponent(component, component.gameObject_->activeInHierarchy());
    EndComponent(component);
    GameObject& owner = *component.gameObject_;
    for (size_t i = 0; i < owner.components_.size(); ++i)
        if (owner.components_[i].get() == &component) {
            // Moved out first, so the destructor runs after both vectors have closed the gap and
            // match again.
            auto owned = std::move(owner.components_[i]);
            owner.components_.erase(owner.components_.begin() + long(i));
            owner.cloners_.erase(owner.cloners_.begin() + long(i));
            break;
        }
    MarkChanged();
}

void World::ProcessDestroys() {
    // Destroying may request more destroys (OnDestroy); run until none are left.
    while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        auto objects = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o);
    }
}

void World::UnloadScene(int scene) {
    std::vector<Ref<GameObject>> roots;
    for (auto& root : scenes_[scene].roots) roots.emplace_back(root.get());
    for (auto& ref : roots)
        if (GameObject* o = ref.get()) DestroyNow(*o);
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    sceneBuilders_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        LogError("LoadScene: no scene named '" + name + "'");
        return;
    }
    // Frame loads it near its end; a second call before then replaces the first.
    pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) {
        LogError("LoadScene: no scene named '" + name + "'");
        return;
    }
    CurrentScope scope(*this);
    UnloadScene(ACTIVE_SCENE);
    ProcessDestroys();
    activeSceneName_ = name;
    // Opened after the unload, as Sync inside a scope only queues and the old objects would miss
    // their OnDisable. It delays Awake until the builder has made the whole scene.
    BuildScope build(*this);
    SceneBuilder builder = it->second;  // the builder may register scenes
    builder(*this);
}

// ---------------------------------------------------------------- layers

int World::NameToLayer(std::string_view name) const {
    for (auto& [layer, layerName] : layers_)
        if (layerName == name) return layer;
    return -1;
}

std::string World::LayerToName(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? std::string() : it->second;
}

void World::DefineLayer(int layer, std::string name) {
    layers_[layer] = std::move(name);
}

// ---------------------------------------------------------------- time

TimerId World::ScheduleScaled(double delaySeconds, TimerQueue::Callback callback) {
    // Counts on scaled time: at a timeScale of 0.5 a delay of 2 seconds takes about 4 real ones,
    // and at 0 it does not run down.
    return timers_.Schedule(time_.time, delaySeconds, std::move(callback));
}

// ---------------------------------------------------------------- screen

void World::SetWindowSize(int width, int height) {
    const IntSize window{std::max(width, 1), std::max(height, 1)};
    windowSize_ = {float(window.width), float(window.height)};
    const IntRect box = LetterboxViewport(window, REFERENCE_WIDTH, REFERENCE_HEIGHT);
    viewport_ = {float(box.x), float(box.y), float(box.width), float(box.height)};
    // Whole pixels make the two scales differ a little; the smaller keeps the canvas inside.
    canvasScale_ = std::min(viewport_.width / REFERENCE_WIDTH, viewport_.height / REFERENCE_HEIGHT);
    MarkChanged();
}

void World::SetSafeInsets(Insets insets) {
    auto clean = [](int v) { return std::clamp(v, 0, 100000); };
    insets = {clean(insets.top), clean(insets.right), clean(insets.bottom), clean(insets.left)};
    if (insets == safeInsets_) return;
    safeInsets_ = insets;
    MarkChanged();
}

// Window y counts down from the top, so the bottom left corner is {0, height}. With a 1000 by 600
// window, a viewport of {100, 0, 800, 600} and a scale of 0.5, that corner is (-100, 0) on the
// screen and (-1000, -600) in the world, and the area is 2000 by 1200.
Rect World::visibleArea() const {
    const Vec2 bottomLeft = ScreenToWorld(WindowToScreen({0, windowSize_.y}));
    return {bottomLeft.x, bottomLeft.y, windowSize_.x / canvasScale_, windowSize_.y / canvasScale_};
}

// The larger inset is taken off both sides, so the layout stays centred: 40 pixels on the left
// alone at scale 0.5 cost 80 units on each side. The reference size is the floor.
Vec2 World::layoutSize() const {
    const Rect visible = visibleArea();
    const float insetX = float(std::max(safeInsets_.left, safeInsets_.right)) / canvasScale_;
    const float insetY = float(std::max(safeInsets_.top, safeInsets_.bottom)) / canvasScale_;
    return {std::max(REFERENCE_WIDTH, visible.width - 2 * insetX),
            std::max(REFERENCE_HEIGHT, visible.height - 2 * insetY)};
}

Vec2 World::WindowToScreen(Vec2 window) const {
    // Screen space starts at the viewport's bottom left with y up. For a viewport of {100, 50,
    // 800, 600}, window point (150, 70) becomes (50, 580); ScreenToWindow undoes it.
    return {window.x - viewport_.x, viewport_.y + viewport_.height - window.y};
}

Vec2 World::ScreenToWindow(Vec2 screen) const {
    return {screen.x + viewport_.x, viewport_.y + viewport_.height - screen.y};
}

Vec2 World::ScreenToWorld(Vec2 screen) const {
    return {(screen.x - viewport_.width / 2) / canvasScale_,
            (screen.y - viewport_.height / 2) / canvasScale_};
}

Vec2 World::WorldToScreen(Vec2 world) const {
    return {world.x * canvasScale_ + viewport_.width / 2, world.y * canvasScale_ + viewport_.height / 2};
}

Affine2D World::WorldToScreenMatrix() const {
    return Affine2D::Trs({viewport_.width / 2, viewport_.height / 2}, 0, {canvasScale_, canvasScale_});
}

// ---------------------------------------------------------------- frame

void World::PushEvent(const PlatformEvent& event) {
    platformQueue_.push_back(event);
}

void World::HandleEvent(const PlatformEvent& event) {
    using T = PlatformEventType;
    switch (event.type) {
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
        case T::PointerCancel: {
            static constexpr PointerInput::Phase phases[] = {
                PointerInput::Phase::Down, PointerInput::Phase::Move, PointerInput::Phase::Up,
                PointerInput::Phase::Cancel};
            Vec2 screen = WindowToScreen({event.x, event.y});
            // Indexes phases by distance from PointerDown, so the four pointer event types must
            // stay consecutive and in the order of the table.
            pointerQueue_.push_back({phases[int(event.type) - int(T::PointerDown)], event.pointerId, screen});
            if (event.pointerId <= 0) {
                pointerPosition_ = screen;
                if (event.type == T::PointerDown) pointerPressed_ = true;
                if (event.type == T::PointerUp || event.type == T::PointerCancel) pointerPressed_ = false;
            }
            break;
        }
        case T::Pause:
            if (!paused_) SendPause(true);
            break;
        case T::Resume:
            if (paused_) SendPause(false);
            break;
        case T::Resize:
            SetWindowSize(event.width, event.height);
            break;
        case T::Quit:
            quitRequested_ = true;
            break;
    }
}

void World::SendPause(bool paused) {
    // Set before the handlers, which can then read the new state. Components go before the pref
    // store, so what they write comes ahead of its own pause call.
    paused_ = paused;
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    if (PrefStore* prefs = services().prefs) prefs->OnApplicationPause(paused);
    if (SoundSystem* sound = services().sound) sound->SetInBackground(paused);  // no music behind other apps
}

// From a scene's roots down: an object is live when it and every parent are active, so each
// one is checked on its own and an inactive one's subtree is never entered.
void World::CollectLive(GameObject& object, std::vector<Ref<Component>>& out) {
    if (!object.activeSelf_ || object.destroying_) return;
    for (auto& c : object.components_)
        if (c->enableApplied_) out.emplace_back(c.get());
    for (auto& child : object.children_) CollectLive(*child, out);
}

// Templates are left out, so they get no updates. The result is a snapshot, and callers check each
// Ref and its activity again, since an earlier callback may have ended or disabled it.
std::vector<Ref<Component>> World::LiveComponents() {
    std::vector<Ref<Component>> out;
    for (int scene : {ACTIVE_SCENE, KEPT_SCENE})
        for (auto& root : scenes_[scene].roots) CollectLive(*root, out);
    return out;
}

void World::ForEachLiveComponent(const std::function<void(Component&)>& visit) {
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) visit(*c);
}

void World::AddSystem(EngineSystem* system) {
    // Systems are not owned, so each must be removed before it is destroyed, as UiRenderer does in
    // its destructor. Rendering follows the order they were added in.
    systems_.push_back(system);
}

void World::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

PhaseHookId World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // A hook added during a frame stays unarmed until that frame ends, so one added in Update for
    // the Render phase first runs in the next frame.
    phaseHooks_.push_back({++lastPhaseHook_, phase, std::move(hook), !inFrame_});
    return lastPhaseHook_;
}

void World::RemovePhaseHook(PhaseHookId id) {
    std::erase_if(phaseHooks_, [id](const PhaseHook& h) { return h.id == id; });
}

void World::RunPhaseHooks(FramePhase phase) {
    if (phaseHooks_.empty()) return;
    // Hooks may add or remove hooks: walk the ids present now and look each up again.
    std::vector<PhaseHookId> due;
    for (const PhaseHook& h : phaseHooks_)
        if (h.phase == phase && h.armed) due.push_back(h.id);
    for (PhaseHookId id : due) {
        auto it = std::find_if(phaseHooks_.begin(), phaseHooks_.end(),
                               [id](const PhaseHook& h) { return h.id == id; });
        if (it == phaseHooks_.end() || !it->hook) continue;
        auto hook = it->hook;  // a copy: the hook may remove itself while it runs
        hook();
    }
}

void World::Frame() {
    CurrentScope scope(*this);
    inFrame_ = true;
    // 1. time and platform events
    double now = clock_.Now();
    // A clock that steps back gives 0, and with a maximum of 0.1 a 3 second stall gives 0.1. The
    // excess is dropped for good, as lastClock_ takes the full reading.
    float real = float(std::clamp(now - lastClock_, 0.0, double(time_.maximumDeltaTime)));
    lastClock_ = now;
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    auto events = std::move(platformQueue_);
    platformQueue_.clear();
    for (const PlatformEvent& event : events) HandleEvent(event);
    RunPhaseHooks(FramePhase::Events);
    // Computed after the Events hooks, so a time scale they set counts for this frame.
    float scaled = real * time_.timeScale;

    // 2. fixed steps, on scaled time (none while the time scale is 0)
    fixedAccumulator_ += scaled;
    // With a fixed step of 0.02 and 0.05 of scaled time, an empty accumulator gives two steps and
    // keeps 0.01. If 0.01 was left from before, three steps run, at start + 0.02, + 0.04 and,
    // through the min, + 0.05, so FixedUpdate sees no time past the frame's end. The 1e-7 lets a
    // step run when rounding leaves the sum just short.
    double frameStart = time_.time;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.time = std::min(frameStart + steps * double(time_.fixedDeltaTime), frameStart + scaled);
        for (auto& ref : LiveComponents())
            if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    if (steps == 8) fixedAccumulator_ = 0;  // fell too far behind: drop the backlog
    time_.deltaTime = scaled;
    time_.time = frameStart + scaled;
    RunPhaseHooks(FramePhase::FixedSteps);

    // 3. pointer input
    auto pointers = std::move(pointerQueue_);
    pointerQueue_.clear();
    if (!pointers.empty()) {
        for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->DispatchPointers(pointers);
        MarkChanged();
    }
    RunPhaseHooks(FramePhase::Pointers);

    // 4. Start, then Update
    auto live = LiveComponents();
    // One snapshot serves both passes: all Starts come before the first Update, and a component
    // created in between waits for the next frame for both.
    for (auto& ref : live)
        if (Component* c = ref.get(); c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    for (auto& ref : live)
        if (Component* c = ref.get(); c && c->started_ && c->isActiveAndEnabled()) c->Update();
    RunPhaseHooks(FramePhase::Update);

    // 5. timers
    routines_.ResumeNextFrameWaits();
    timers_.RunDue(time_.time, time_.unscaledTime);
    RunPhaseHooks(FramePhase::Timers);

    // 6. tweens, then LateUpdate
    if (tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime,
                        [this](uint64_t key) { return OwnerDrawn(*slots_, key); }))
        MarkChanged();
    // A fresh list, but started_ holds back components that came to life since the Start pass.
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get(); c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    RunPhaseHooks(FramePhase::LateUpdate);

    // 7. render
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->Render();
    RunPhaseHooks(FramePhase::Render);

    // 8. end of frame
    routines_.ResumeEndOfFrameWaits();
    RunPhaseHooks(FramePhase::EndOfFrame);

    // 9. destroys, scene load, store flush
    ProcessDestroys();
    if (!pendingScene_.empty()) {
        // Emptied before the load, so a LoadScene call from the builder is kept for the next
        // frame.
        std::string name = std::exchange(pendingScene_, std::string());
        LoadSceneNow(name);
    }
    if (PrefStore* prefs = services().prefs) prefs->Tick(time_.unscaledTime);
    RunPhaseHooks(FramePhase::Cleanup);
    for (PhaseHook& h : phaseHooks_) h.armed = true;
    inFrame_ = false;
}

}  // namespace vindrel
