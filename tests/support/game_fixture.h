// A headless world with an in-memory store installed, current for the test: the base of game
// unit tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/services.h"
#include "platform/memory_pref_store.h"

namespace vindrel::test {

struct GameFixture : ::testing::Test {
    GameFixture() { world.services().prefs = &prefs; }

    MemoryPrefStore prefs;  // outlives the world, whose teardown may still write
    HeadlessRunner runner;
    World& world = runner.world();
    World::CurrentScope current{world};
};

}  // namespace vindrel::test
