/*
 * Checks when the engine flushes its preferences store and which store a test world starts with.
 * The first test installs a counting store, posts application events one at a time and steps the
 * world so that they are handled, then shuts the engine down.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences.h"

TEST(PreferencesSystem, FlushesOnFocusLossPauseAndShutdownOnly) {
  engine::TestWorld world;
  auto owned = std::make_unique<engine::MemoryPreferencesStore>();
  // The raw pointer is taken before the move; the engine then owns the store, which must outlive
  // Shutdown for the last count.
  engine::MemoryPreferencesStore* store = owned.get();
  engine::Preferences::Install(world.engine(), std::move(owned));
  EXPECT_EQ(&engine::Preferences::Of(world.engine()), store);

  struct Case {
    void (*post)(engine::Engine&);
    int flushes;
  };
  const Case cases[] = {
      {[](engine::Engine& e) { e.PostApplicationFocus(false); }, 1},
      {[](engine::Engine& e) { e.PostApplicationFocus(true); }, 0},
      {[](engine::Engine& e) { e.PostApplicationPause(true); }, 1},
      {[](engine::Engine& e) { e.PostApplicationPause(false); }, 0},
  };
  for (const Case& c : cases) {
    // Only the difference counts, so cases do not depend on each other.
    const int before = store->FlushCount();
    c.post(world.engine());
    world.Step();
    EXPECT_EQ(store->FlushCount() - before, c.flushes);
  }
  const int before = store->FlushCount();
  world.engine().Shutdown();
  EXPECT_EQ(store->FlushCount() - before, 1);
}

TEST(PreferencesSystem, TestsGetAnInMemoryStoreByDefault) {
  engine::TestWorld world;
  engine::PreferencesStore& store = engine::Preferences::Of(world.engine());
  store.SetInt("GoldenCoinsAmount", 5);
  EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 5);
}
