// The file store's own promises: its file format, writing only on change, atomic replacement
// when a write fails half-way, recovery from a damaged file, and an unwritable folder.

#include "engine/store/file_preferences_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/data_folders.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Fails one step of the atomic write; Write fails after putting down half of what it was given.
class FailingFileOps : public FileOps {
 public:
  enum class Step { None, Write, Sync, Rename };
  Step failAt = Step::None;
  bool crashLeavesTemporary = false;  // as if the process died: nothing is cleaned up
  int opens = 0;

  int OpenForWrite(const std::string& path) override {
    ++opens;
    return FileOps::OpenForWrite(path);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (failAt != Step::Write) return FileOps::Write(fd, data, size);
    FileOps::Write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  }
  bool Sync(int fd) override {
    if (failAt == Step::Sync) {
      errno = EIO;
      return false;
    }
    return FileOps::Sync(fd);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (failAt == Step::Rename) {
      errno = EXDEV;
      return false;
    }
    return FileOps::Rename(from, to);
  }
  void Remove(const std::string& path) override {
    if (!crashLeavesTemporary) FileOps::Remove(path);
  }
};

class FilePreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
  }
  std::string PrefsPath() const { return dir / FilePreferencesStore::kFileName; }

  TempDir dir;
  Log log;
};

TEST_F(FilePreferencesStoreTest, FileIsOneObjectWithStringsAndIntegersAsTheirOwnTypes) {
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  store.SetString("Language", "en_US");
  store.SetString("Count", "12");
  store.SetInt("GoldenCoinsAmount", 12);
  ASSERT_TRUE(store.Flush());

  const auto json = nlohmann::json::parse(ReadFile(PrefsPath()));
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json.size(), 3u);
  EXPECT_TRUE(json["Language"].is_string());
  EXPECT_TRUE(json["Count"].is_string());
  EXPECT_TRUE(json["GoldenCoinsAmount"].is_number_integer());
  EXPECT_EQ(json["GoldenCoinsAmount"].get<int>(), 12);
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(PrefsPath())));
}

TEST_F(FilePreferencesStoreTest, MembersOfOtherKindsInTheFileAreSkipped) {
  WriteFile(PrefsPath(),
            R"({"Language":"ru_RU","Flag":true,"Ratio":0.5,"Huge":99999999999,"Gold":7,"N":null})");
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  EXPECT_EQ(store.GetString("Language"), "ru_RU");
  EXPECT_EQ(store.GetInt("Gold"), 7);
  for (const char* key : {"Flag", "Ratio", "Huge", "N"}) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(FilePreferencesStoreTest, FlushWritesOnlyWhenAValueChanged) {
  FailingFileOps ops;
  FilePreferencesStore store(dir.path(), ops, &log);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 0);
  EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

  store.SetInt("GoldenCoinsAmount", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 1);

  // Same values again, deleting what is not there, clearing nothing new: no write.
  store.SetInt("GoldenCoinsAmount", 3);
  store.DeleteKey("Language");
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 1);

  store.DeleteAll();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 2);
  store.DeleteAll();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 2);
}

TEST_F(FilePreferencesStoreTest, CreatesAMissingDataFolder) {
  const std::string nested = dir / "deeper/steelwave";
  FilePreferencesStore store(nested, SystemFileOps(), &log);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  store.SetString("Language", "en_US");
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(FilePreferencesStore(nested, SystemFileOps(), &log).GetString("Language"), "en_US");
}

struct WriteFailure {
  const char* name;
  FailingFileOps::Step step;
  bool crash;
};

TEST_F(FilePreferencesStoreTest, AFlushFailingHalfWayLeavesTheOldFileIntact) {
  const WriteFailure failures[] = {
      {"write fails after half the bytes", FailingFileOps::Step::Write, false},
      {"process dies after half the bytes", FailingFileOps::Step::Write, true},
      {"sync fails", FailingFileOps::Step::Sync, false},
      {"rename fails", FailingFileOps::Step::Rename, false},
  };
  for (const WriteFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    const TempDir folder;
    const std::string path = folder / FilePreferencesStore::kFileName;
    {
      FilePreferencesStore first(folder.path(), SystemFileOps(), &log);
      first.SetString("SavedData", std::string(2000, 'x'));
      first.SetInt("GoldenCoinsAmount", 10);
      ASSERT_TRUE(first.Flush());
    }
    const std::string before = ReadFile(path);

    FailingFileOps ops;
    ops.failAt = failure.step;
    ops.crashLeavesTemporary = failure.crash;
    log.ClearCapture();
    FilePreferencesStore store(folder.path(), ops, &log);
    store.SetString("SavedData", std::string(4000, 'y'));
    store.SetInt("GoldenCoinsAmount", 99);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
    EXPECT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 99);
    EXPECT_TRUE(store.HasPendingChanges());

    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(std::filesystem::exists(TemporaryPathFor(path)), failure.crash);
    FilePreferencesStore reloaded(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(reloaded.GetInt("GoldenCoinsAmount"), 10);
    EXPECT_EQ(reloaded.GetString("SavedData"), std::string(2000, 'x'));
    EXPECT_EQ(log.Captured().size(), 1u);

    // Once the disk behaves again the values kept in memory are written.
    ops.failAt = FailingFileOps::Step::None;
    EXPECT_TRUE(store.Flush());
    const FilePreferencesStore rewritten(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(rewritten.GetInt("GoldenCoinsAmount"), 99);
  }
}

TEST_F(FilePreferencesStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> damaged = {
      R"({"Language":"ru_RU",)", "", "[1,2,3]", "\"just text\"", "{\"Language\":\"\xff\xfe\"}",
      std::string("{\"a\":1}\0junk", 12),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const TempDir folder;
    const std::string path = folder / FilePreferencesStore::kFileName;
    WriteFile(path + ".damaged-1", "an earlier casualty");
    WriteFile(path, damaged[i]);
    log.ClearCapture();

    FilePreferencesStore store(folder.path(), SystemFileOps(), &log);
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Count("is damaged"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "an earlier casualty");
    EXPECT_EQ(ReadFile(path + ".damaged-2"), damaged[i]);

    store.SetString("Language", "en_US");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FilePreferencesStore(folder.path(), SystemFileOps(), &log).GetString("Language"),
              "en_US");
    EXPECT_EQ(log.Captured().size(), 1u);
  }
}

TEST_F(FilePreferencesStoreTest, AnUnreadableFileIsMovedAsideToo) {
  // A folder where the file should be cannot be read as a file, whoever runs the test.
  std::filesystem::create_directories(PrefsPath() + "/inside");
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  EXPECT_EQ(log.Count("is damaged"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(PrefsPath() + ".damaged-1/inside"));
  store.SetInt("GoldenCoinsAmount", 1);
  EXPECT_TRUE(store.Flush());
}

TEST_F(FilePreferencesStoreTest, AnUnwritableFolderLogsOneLinePerFailedFlushAndPlayGoesOn) {
  // A folder below a regular file can never be created, not even by root.
  WriteFile(dir / "plain-file", "not a folder");
  const std::string dataDir = dir / "plain-file/steelwave";
  FilePreferencesStore store(dataDir, SystemFileOps(), &log);
  EXPECT_TRUE(log.Captured().empty());

  store.SetInt("GoldenCoinsAmount", 5);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  store.SetString("Language", "ru_RU");
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 3);
  EXPECT_EQ(log.Captured().size(), 3u);
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 5);
  EXPECT_EQ(store.GetString("Language"), "ru_RU");
}

TEST_F(FilePreferencesStoreTest, AReadOnlyFolderKeepsValuesInMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  store.SetInt("GoldenCoinsAmount", 5);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 5);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_TRUE(store.Flush());
}

TEST(DefaultDataDirTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/steelwave"},
      {"/data/me/", "/home/me", "/data/me/steelwave"},
      {"", "/home/me", "/home/me/.local/share/steelwave"},
      {"relative/data", "/home/me", "/home/me/.local/share/steelwave"},
  };
  for (const Case& c : cases) {
    const EnvironmentLookup env = [&](std::string_view name) -> std::string {
      if (name == "XDG_DATA_HOME") return c.xdg;
      if (name == "HOME") return c.home;
      return {};
    };
    EXPECT_EQ(DefaultDataDir(env), c.expected) << "XDG_DATA_HOME=" << c.xdg;
  }
}

}  // namespace
}  // namespace engine
