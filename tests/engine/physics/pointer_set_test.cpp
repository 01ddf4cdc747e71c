#include "engine/physics/detail/pointer_set.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::detail::PointerSet;

TEST(PointerSet, InsertsOnceAndErasesWhatItHolds) {
  PointerSet set;
  int a = 0, b = 0;
  EXPECT_TRUE(set.empty());
  EXPECT_TRUE(set.insert(&a));
  EXPECT_FALSE(set.insert(&a)) << "already there";
  EXPECT_FALSE(set.insert(nullptr));
  EXPECT_TRUE(set.contains(&a));
  EXPECT_FALSE(set.contains(&b));
  EXPECT_FALSE(set.erase(&b));
  EXPECT_TRUE(set.erase(&a));
  EXPECT_FALSE(set.erase(&a));
  EXPECT_TRUE(set.empty());
}

// Many entries through several growths, erased in an order unlike the inserting one, checked
// against std::set at every step: erasing by shifting back must never lose a later entry.
TEST(PointerSet, AgreesWithAStandardSetThroughGrowthAndErasing) {
  std::vector<long> storage(5000);
  PointerSet set;
  std::set<const void*> expected;
  auto check = [&] {
    ASSERT_EQ(set.size(), expected.size());
    for (std::size_t i = 0; i < storage.size(); i += 7)
      ASSERT_EQ(set.contains(&storage[i]), expected.count(&storage[i]) == 1) << i;
  };
  for (std::size_t i = 0; i < storage.size(); ++i) {
    set.insert(&storage[i]);
    expected.insert(&storage[i]);
  }
  check();
  for (std::size_t i = 0; i < storage.size(); i += 3) {
    EXPECT_TRUE(set.erase(&storage[(i * 7919) % storage.size()]) ==
                (expected.erase(&storage[(i * 7919) % storage.size()]) == 1));
    if (i % 300 == 0) check();
  }
  check();
  for (std::size_t i = 0; i < storage.size(); i += 2) {
    set.insert(&storage[i]);
    expected.insert(&storage[i]);
  }
  check();
}
