/*
 * Restores the chosen item and the unlocked ids from the store and writes changes back. Both Start
 * methods load first and subscribe afterwards, so loading does not trigger a write.
 */
#include "game/meta/collection_saved.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"
#include "engine/services.h"
#include "platform/pref_store.h"

namespace vindrel {

int CollectionSkinSelected::Read() const {
    return Prefs().GetInt(_junleKey, _defaultItemId);
}

void CollectionSkinSelected::Write(int id) const {
    Prefs().SetInt(_junleKey, id);
}

void CollectionSkinSelected::Start() {
    _ItemIdRP.SetValue(Read());
    _ItemIdRP.Subscribe([this](int id) { Write(id); }).AddTo(*this);
}

std::vector<int> CollectionSkinUnlockedList::Read() const {
    const std::string text = Prefs().GetString(Key(), _defaultUnlockedListString);
    std::vector<int> ids;
    size_t start = 0;
    // For "0,12" the pieces are "0" and "12", then start is 5, past the size of 4. The <= lets an
    // empty text or a trailing comma yield one empty piece, which is logged and skipped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        int id = 0;
        auto [rest, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // Both tests are needed: "7x" parses as 7 without an error but leaves "x" unread.
        if (error == std::errc() && rest == piece.data() + piece.size()) {
            ids.push_back(id);
        } else {
            LogWarning("CollectionSkinUnlockedList: \"" + std::string(piece) + "\" under \"" + Key() +
                       "\" is not an id; skipped");
        }
        start = end + 1;
    }
    return ids;
}

// The argument is unused because the whole list is written each time.
void CollectionSkinUnlockedList::Write(int) const {
    std::string text;
    for (size_t i = 0; i < _UnlockedItemsRP.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(_UnlockedItemsRP[i]);
    }
    Prefs().SetString(Key(), text);
}

void CollectionSkinUnlockedList::Add(int id) {
    // A duplicate neither emits nor saves.
    if (std::find(_UnlockedItemsRP.begin(), _UnlockedItemsRP.end(), id) != _UnlockedItemsRP.end()) return;
    // Appended before the event, since Write builds its text from the list.
    _UnlockedItemsRP.push_back(id);
    onAdd_.OnNext(id);
}

void CollectionSkinUnlockedList::Start() {
    _UnlockedItemsRP = Read();
    onAdd_.Subscribe([this](int id) { Write(id); }).AddTo(*this);
}

}  // namespace vindrel
