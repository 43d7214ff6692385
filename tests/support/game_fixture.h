// A headless world with an in-memory store installed: the base of game unit tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/services.h"
#include "platform/memory_pref_store.h"

namespace vindrel::test {

struct GameFixture : ::testing::Test {
    MemoryPrefStore prefs;
    ScopedServices services{Services{&prefs}};
    HeadlessRunner runner;
    World& world = runner.world();
};

}  // namespace vindrel::test
