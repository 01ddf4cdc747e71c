// Behaviour every preferences store shares, run on the in-memory store and on the file store
// (which is reopened from its folder between writing and reading).

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/log.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/memory_preferences_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

// Reopen hands back the same object, so for this store a reopen checks no more than that Flush
// reports success.
struct MemoryStoreMaker {
  std::unique_ptr<MemoryPreferencesStore> store = std::make_unique<MemoryPreferencesStore>();
  PreferencesStore& Open() { return *store; }
  PreferencesStore& Reopen() {
    EXPECT_TRUE(store->Flush());
    return *store;
  }
};

// Members are destroyed in reverse order: the store goes first, while the log it points to and its
// folder still exist.
struct FileStoreMaker {
  testing::TempDir dir;
  Log log;
  std::unique_ptr<FilePreferencesStore> store;
  PreferencesStore& Open() {
    // Capture starts before the store is built, so whatever it logs while opening is caught as
    // well.
    log.SetEchoToStderr(false);
    log.StartCapture();
    store = std::make_unique<FilePreferencesStore>(dir.path(), SystemFileOps(), &log);
    return *store;
  }
  PreferencesStore& Reopen() {
    EXPECT_TRUE(store->Flush());
    // The new store is built before the assignment destroys the old one, so it can know only what
    // the Flush above put in the folder. References from an earlier Open or Reopen dangle after
    // this line.
    store = std::make_unique<FilePreferencesStore>(dir.path(), SystemFileOps(), &log);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(log.Captured().size(), 0u) << log.Captured().front().text;
    return *store;
  }
};

template <class Maker>
class PreferencesStoreTest : public ::testing::Test {
 protected:
  Maker maker;
};

using Makers = ::testing::Types<MemoryStoreMaker, FileStoreMaker>;
TYPED_TEST_SUITE(PreferencesStoreTest, Makers);

TYPED_TEST(PreferencesStoreTest, StringsAndIntsSurviveAReopen) {
  PreferencesStore& store = this->maker.Open();
  store.SetString("Language", "ru_RU");
  store.SetString("SavedData", R"({"weapons":["Katana \"Red\""],"firstLaunch":false})");
  store.SetString("Greeting", "Привет, мир");
  store.SetString("Empty", "");
  store.SetInt("GoldenCoinsAmount", 1250);
  store.SetInt("Lowest", INT_MIN);
  store.SetInt("Highest", INT_MAX);
  // A second write to the same key: the later value, 1300, has to win over 1250.
  store.SetInt("GoldenCoinsAmount", 1300);

  // With the file store `store` now refers to a destroyed object, so the checks go through
  // `reopened`.
  PreferencesStore& reopened = this->maker.Reopen();
  EXPECT_EQ(reopened.GetString("Language"), "ru_RU");
  EXPECT_EQ(reopened.GetString("SavedData"),
            R"({"weapons":["Katana \"Red\""],"firstLaunch":false})");
  EXPECT_EQ(reopened.GetString("Greeting"), "Привет, мир");
  EXPECT_TRUE(reopened.HasKey("Empty"));
  // The default differs from "", which tells a stored empty string from an absent key.
  EXPECT_EQ(reopened.GetString("Empty", "default"), "");
  EXPECT_EQ(reopened.GetInt("GoldenCoinsAmount"), 1300);
  EXPECT_EQ(reopened.GetInt("Lowest"), INT_MIN);
  EXPECT_EQ(reopened.GetInt("Highest"), INT_MAX);
}

TYPED_TEST(PreferencesStoreTest, StringsAndIntsAreDistinctKinds) {
  PreferencesStore& store = this->maker.Open();
  store.SetString("Text", "42");
  store.SetInt("Number", 42);

  PreferencesStore& reopened = this->maker.Reopen();
  // The text "42" is not converted to a number; asking for the wrong kind gives the default,
  // though HasKey still finds the key.
  EXPECT_EQ(reopened.GetInt("Text", -1), -1);
  EXPECT_EQ(reopened.GetString("Number", "none"), "none");
  EXPECT_TRUE(reopened.HasKey("Text"));
  EXPECT_TRUE(reopened.HasKey("Number"));

  // A key holds one value of one kind, so the int has to push out the string stored earlier.
  reopened.SetInt("Text", 7);
  EXPECT_EQ(reopened.GetInt("Text", -1), 7);
  EXPECT_EQ(reopened.GetString("Text", "none"), "none");
}

TYPED_TEST(PreferencesStoreTest, AbsentKeysGiveTheDefault) {
  PreferencesStore& store = this->maker.Open();
  EXPECT_FALSE(store.HasKey("GoldenCoinsAmount"));
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 0);
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount", 5), 5);
  EXPECT_EQ(store.GetString("Language"), "");
  EXPECT_EQ(store.GetString("Language", "en_US"), "en_US");
}

TYPED_TEST(PreferencesStoreTest, DeletedKeysStayDeleted) {
  PreferencesStore& store = this->maker.Open();
  store.SetString("a", "1");
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  store.DeleteKey("a");
  store.DeleteKey("never-there");

  PreferencesStore& reopened = this->maker.Reopen();
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_EQ(reopened.GetString("a", "gone"), "gone");
  EXPECT_EQ(reopened.GetInt("b"), 2);

  reopened.DeleteAll();
  // The deletion has to reach the file too: a store that only cleared its memory would bring b and
  // c back here.
  PreferencesStore& emptied = this->maker.Reopen();
  EXPECT_FALSE(emptied.HasKey("b"));
  EXPECT_FALSE(emptied.HasKey("c"));
}

}  // namespace
}  // namespace engine
