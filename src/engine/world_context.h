// WorldContext: the state a World keeps for code that reaches it without a reference — its
// services, the singleton slots, the SDK's callback slots and main-thread queue. One entry per
// type, made on first use and destroyed with the World after its scenes are unloaded (so
// OnDestroy still reaches them), newest first. Main thread only; an entry that another thread
// must reach is handed to it as a shared handle (Share) taken on the main thread.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vindrel {

class World;

class WorldContext {
  public:
    explicit WorldContext(World& world) : world_(world) {}
    ~WorldContext();
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // The entry of type T, made on first use with T(World&) when T has it, else T().
    template <class T>
    T& Get() {
        return *Share<T>();
    }
    // The same entry as a shared handle, for holders that may outlive the World.
    template <class T>
    std::shared_ptr<T> Share();
    // The entry if it has been made.
    template <class T>
    T* Find() const;

  private:
    template <class T>
    static constexpr char KEY = 0;  // its address names the entry type
    struct Entry {
        const void* key;
        std::shared_ptr<void> value;
    };
    const Entry* Lookup(const void* key) const;

    World& world_;
    std::vector<Entry> entries_;
};

template <class T>
std::shared_ptr<T> WorldContext::Share() {
    if (const Entry* e = Lookup(&KEY<T>)) return std::static_pointer_cast<T>(e->value);
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>)
        made = std::make_shared<T>(world_);
    else
        made = std::make_shared<T>();
    // Made before it is listed: T's constructor may make entries of its own.
    entries_.push_back({&KEY<T>, made});
    return made;
}

template <class T>
T* WorldContext::Find() const {
    const Entry* e = Lookup(&KEY<T>);
    return e ? static_cast<T*>(e->value.get()) : nullptr;
}

}  // namespace vindrel
