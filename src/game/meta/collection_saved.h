// Two small saved values of the collection screen: the item chosen there (an int under
// "SKIN_CHARACTER") and the items unlocked there (decimal ids joined with "," under
// "SKIN_CHARACTER_UNLOCKED"). Each restores its value when first activated and saves it back
// on every change; nothing else in the game changes them.
#pragma once
#include <string>
#include <vector>

#include "engine/reactive.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/singletons.h"

namespace vindrel {

class CollectionSkinSelected final : public SceneSingleton<CollectionSkinSelected> {
  public:
    std::string _junleKey = PrefKeys::SKIN_CHARACTER;
    int _defaultItemId = 0;

    int Value() const { return _ItemIdRP.Value(); }
    const ReactiveValue<int>& OnValueChanged() const { return _ItemIdRP; }
    void Set(int id) { _ItemIdRP.SetValue(id); }
    int Read() const;
    void Write(int id) const;

  protected:
    void Start() override;

  private:
    ReactiveValue<int> _ItemIdRP;
};

class CollectionSkinUnlockedList final : public SceneSingleton<CollectionSkinUnlockedList> {
  public:
    static constexpr const char* keyFoot = PrefKeys::UNLOCKED_FOOT;
    std::string _junleKey = PrefKeys::SKIN_CHARACTER;
    std::string _defaultUnlockedListString = PrefKeys::SKIN_CHARACTER_UNLOCKED_DEFAULT;

    std::string Key() const { return _junleKey + keyFoot; }
    std::vector<int> Value() const { return _UnlockedItemsRP; }
    const EventStream<int>& OnAdd() const { return onAdd_; }
    // Appends `id` unless it is there already; saved at once.
    void Add(int id);
    // The saved ids; pieces that are not decimal ints are logged and skipped.
    std::vector<int> Read() const;
    void Write(int addition) const;

  protected:
    void Start() override;

  private:
    std::vector<int> _UnlockedItemsRP;
    EventStream<int> onAdd_;
};

}  // namespace vindrel
