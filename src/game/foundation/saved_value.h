// The static read/write `Value` of the saved-value classes: every read and write goes
// straight to the installed PrefStore (nothing is cached), and a write does not ask the
// store to save; the store's own flushing makes it durable.
//
//   int level = ClearedStageLevel::Value;   ClearedStageLevel::Value = level + 1;
#pragma once
#include <concepts>

#include "engine/services.h"
#include "platform/pref_store.h"

namespace vindrel {

// Owners whose value has bounds declare minValue and maxValue.
template <class Owner>
concept BoundedSavedInt = requires {
    { Owner::minValue } -> std::convertible_to<int>;
    { Owner::maxValue } -> std::convertible_to<int>;
};

// `value` within min … max; a value outside is logged under `key` with what became of it
// (`outcome`: "read as", "saved as").
int ClampSavedInt(const char* key, int value, int min, int max, const char* outcome);

// An int under Owner::KEY, Owner::defaultValue when absent. A bounded owner's value is read
// clamped (a damaged or edited store) and written clamped, each repair logged.
template <class Owner>
struct SavedInt {
    operator int() const {
        int value = Prefs().GetInt(Owner::KEY, Owner::defaultValue);
        if constexpr (BoundedSavedInt<Owner>)
            value = ClampSavedInt(Owner::KEY, value, Owner::minValue, Owner::maxValue, "read as");
        return value;
    }
    const SavedInt& operator=(int value) const {
        if constexpr (BoundedSavedInt<Owner>)
            value = ClampSavedInt(Owner::KEY, value, Owner::minValue, Owner::maxValue, "saved as");
        Prefs().SetInt(Owner::KEY, value);
        return *this;
    }
};

// A bool stored as the int 1 or 0 under Owner::KEY; any stored int other than 1 reads false.
template <class Owner>
struct SavedBool {
    operator bool() const;
    const SavedBool& operator=(bool value) const;
};

// The constants and conversions the boolean saved-value classes share.
class SavedBoolConversions {
  public:
    static constexpr int TRUE_NUM = 1;
    static constexpr int FALSE_NUM = 0;
    static int ActiveStateNum(bool isActive) { return isActive ? TRUE_NUM : FALSE_NUM; }
    static bool isActive(int number) { return number == TRUE_NUM; }
};

template <class Owner>
SavedBool<Owner>::operator bool() const {
    return SavedBoolConversions::isActive(
        Prefs().GetInt(Owner::KEY, SavedBoolConversions::ActiveStateNum(Owner::defaultValue)));
}

template <class Owner>
const SavedBool<Owner>& SavedBool<Owner>::operator=(bool value) const {
    Prefs().SetInt(Owner::KEY, SavedBoolConversions::ActiveStateNum(value));
    return *this;
}

}  // namespace vindrel
