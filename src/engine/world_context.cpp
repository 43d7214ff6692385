#include "engine/world_context.h"

namespace vindrel {

WorldContext::~WorldContext() {
    // Newest first, and each entry unlisted before it goes, so a destructor that looks up an
    // entry made before it still finds it.
    while (!entries_.empty()) {
        std::shared_ptr<void> value = std::move(entries_.back().value);
        entries_.pop_back();
        value.reset();
    }
}

const WorldContext::Entry* WorldContext::Lookup(const void* key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace vindrel
