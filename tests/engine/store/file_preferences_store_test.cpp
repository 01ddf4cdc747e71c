// The file store's own promises: its file format, writing only on change, atomic replacement
// when a write fails half-way, recovery from a damaged file, and an unwritable folder.

#include "engine/store/file_preferences_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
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
  // Each value except None picks the one call that reports failure. The other calls still reach
  // the real file system, so a test finds real leftovers of the steps that worked, not imagined
  // ones.
  enum class Step { None, Create, Write, Sync, Rename };
  Step failAt = Step::None;
  bool crashLeavesTemporary = false;  // as if the process died: nothing is cleaned up
  int namesTaken = 0;                 // this many creations find their name taken first
  int opens = 0;

  // Attempts are counted before anything can fail, so opens includes refused creations. With
  // namesTaken at 3, three calls return EEXIST and the fourth reaches the real file system, which
  // leaves opens at 4.
  int CreateExclusively(const std::string& path) override {
    ++opens;
    if (failAt == Step::Create) {
      // EACCES is a refusal that a different name would not cure, unlike the EEXIST below, which
      // exclusive creation reports for a name already in use.
      errno = EACCES;
      return -1;
    }
    if (namesTaken > 0) {
      --namesTaken;
      errno = EEXIST;
      return -1;
    }
    return FileOps::CreateExclusively(path);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (failAt != Step::Write) return FileOps::Write(fd, data, size);
    // The real write comes first so that the disk holds a torn temporary: of 4,000 bytes, 2,000
    // land. errno is set afterwards because the real call may change it.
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
      // EXDEV is what rename reports when the two paths lie on different file systems.
      errno = EXDEV;
      return false;
    }
    return FileOps::Rename(from, to);
  }
  void Remove(const std::string& path) override {
    // Skipping the removal is what makes a failed write look like a killed process: the
    // half-written temporary stays in the folder for the next store to find.
    if (!crashLeavesTemporary) FileOps::Remove(path);
  }
};

// The temporary files of atomic writes of `path` lying in its folder.
int TemporariesOf(const std::string& path) {
  // Only names are compared, and only directly in the parent folder, not below it. The folder must
  // exist, since this form of directory_iterator throws when it cannot be opened.
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    count += IsTemporaryNameFor(path, entry.path().filename().string());
  return count;
}

// Every test gets its own folder and its own log. Both are fixture members, so they outlive the
// stores a test body creates on them. The log is captured from the start, which lets tests demand
// an exact number of lines, or none.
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

// "Count" holds the text 12 and GoldenCoinsAmount the number 12, so a writer that guessed types
// from the look of a value would fail here. The size of 3 also rules out extra members added by
// the store itself.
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
  EXPECT_EQ(TemporariesOf(PrefsPath()), 0);
}

TEST_F(FilePreferencesStoreTest, NumbersOutsideTheIntRangeOrFractionalAreReadAsTheNearestInt) {
  struct Case {
    const char* member;
    int read;
  };
  const Case cases[] = {
      {"99999999999999", std::numeric_limits<int>::max()},
      {"18446744073709551615", std::numeric_limits<int>::max()},
      {"1e30", std::numeric_limits<int>::max()},
      {"-99999999999", std::numeric_limits<int>::min()},
      {"-1e30", std::numeric_limits<int>::min()},
      {"1.5", 1},
      {"0.5", 0},
      {"-2.7", -2},
      {"12.0", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const TempDir folder;
    WriteFile(folder / FilePreferencesStore::kFileName,
              std::string(R"({"Language":"ru_RU","GoldenCoinsAmount":)") + c.member + "}");
    // The log belongs to the fixture and is shared by all cases, so without clearing it the exact
    // counts below would include lines from earlier rounds.
    log.ClearCapture();
    FilePreferencesStore store(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), c.read);
    EXPECT_EQ(store.GetString("Language"), "ru_RU");
    // One line naming the key is expected for every case, including 12.0, whose value does not
    // change but which is written as a floating-point number.
    EXPECT_EQ(log.Count("GoldenCoinsAmount"), 1);
    EXPECT_EQ(log.Captured().size(), 1u);
  }
}

// Booleans, nulls, arrays and objects are invisible to the getters, which return the caller's
// default, yet they survive a rewrite of the file. Setting or deleting such a key is what ends
// that: the new value replaces the foreign one, or the member goes.
TEST_F(FilePreferencesStoreTest, MembersOfOtherKindsStayInTheFileUntilTheGameStoresThatKey) {
  WriteFile(PrefsPath(),
            R"({"Language":"ru_RU","Flag":true,"N":null,"List":[1,{"a":"b"}],"Gold":7,"Deep":{"x":[]}})");
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  EXPECT_EQ(store.GetString("Language"), "ru_RU");
  EXPECT_EQ(store.GetInt("Gold"), 7);
  for (const char* key : {"Flag", "N", "List", "Deep"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    EXPECT_EQ(store.GetString(key, "none"), "none") << key;
  }
  // Carrying foreign members along is normal operation and logs nothing.
  EXPECT_TRUE(log.Captured().empty());

  store.SetInt("Gold", 8);
  ASSERT_TRUE(store.Flush());
  auto kept = nlohmann::json::parse(ReadFile(PrefsPath()));
  EXPECT_EQ(kept["Flag"], true);
  // contains must come first: operator[] on a non-const json object inserts a null for a missing
  // key, so is_null alone would pass even if the member had been lost.
  EXPECT_TRUE(kept.contains("N") && kept["N"].is_null());
  EXPECT_EQ(kept["List"], nlohmann::json::parse(R"([1,{"a":"b"}])"));
  EXPECT_EQ(kept["Deep"], nlohmann::json::parse(R"({"x":[]})"));
  EXPECT_EQ(kept["Gold"], 8);

  store.SetString("Flag", "on");
  store.SetInt("List", 3);
  // HasKey answered false for this key, yet deleting it must still drop the carried null and count
  // as a change to be written.
  store.DeleteKey("N");
  ASSERT_TRUE(store.Flush());
  auto stored = nlohmann::json::parse(ReadFile(PrefsPath()));
  EXPECT_EQ(stored["Flag"], "on");
  EXPECT_EQ(stored["List"], 3);
  EXPECT_FALSE(stored.contains("N"));
  EXPECT_EQ(stored["Deep"], nlohmann::json::parse(R"({"x":[]})"));
}

// The count of creation attempts stands in for the count of writes, as no failure is set up here.
// It shows a write that leaves the content identical, which comparing files could not.
TEST_F(FilePreferencesStoreTest, FlushWritesOnlyWhenAValueChanged) {
  FailingFileOps ops;
  FilePreferencesStore store(dir.path(), ops, &log);
  // Nothing to save counts as success, and no empty file is created for a store that was never
  // changed.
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

  // One key is present, so this is a real change and an empty store gets written. The second
  // DeleteAll finds nothing to remove and leaves the count at 2.
  store.DeleteAll();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 2);
  store.DeleteAll();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ops.opens, 2);
}

// Two levels are missing, and both exist as soon as the store is constructed, before any Flush.
TEST_F(FilePreferencesStoreTest, CreatesAMissingDataFolder) {
  const std::string nested = dir / "deeper/steelwave";
  FilePreferencesStore store(nested, SystemFileOps(), &log);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  store.SetString("Language", "en_US");
  EXPECT_TRUE(store.Flush());
  // A second store on the same folder has nothing but the disk to read from, so this proves the
  // value was saved and not merely remembered.
  EXPECT_EQ(FilePreferencesStore(nested, SystemFileOps(), &log).GetString("Language"), "en_US");
}

struct WriteFailure {
  const char* name;
  FailingFileOps::Step step;
  bool crash;
};

// Each case saves a good file, breaks one step of the next write, and then looks from three sides:
// the file on disk, the store that failed, and a new store reading the same folder. Old and new
// values differ in length and letter, so a mixture of the two could not pass for either.
TEST_F(FilePreferencesStoreTest, AFlushFailingHalfWayLeavesTheOldFileIntact) {
  const WriteFailure failures[] = {
      {"the temporary file cannot be created", FailingFileOps::Step::Create, false},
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
    // Twice the length of the saved text, so even the half that gets written is a sizeable piece
    // of new content that must not reach the real file.
    store.SetString("SavedData", std::string(4000, 'y'));
    store.SetInt("GoldenCoinsAmount", 99);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
    EXPECT_EQ(log.Captured().size(), 1u);
    // A failed Flush takes nothing back: the new values stay readable and stay pending, which the
    // retry at the end of the loop relies on.
    EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 99);
    EXPECT_TRUE(store.HasPendingChanges());

    EXPECT_EQ(ReadFile(path), before);
    // After an ordinary failure the writer removes its own temporary. Only the simulated crash
    // leaves one behind.
    EXPECT_EQ(TemporariesOf(path), failure.crash ? 1 : 0);
    FilePreferencesStore reloaded(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(TemporariesOf(path), 0) << "what a killed writer left is cleared at the next start";
    EXPECT_EQ(reloaded.GetInt("GoldenCoinsAmount"), 10);
    EXPECT_EQ(reloaded.GetString("SavedData"), std::string(2000, 'x'));
    // The log was last cleared before the failed Flush, so a count still at 1 means that the new
    // store cleared the leftover and read the old file without logging.
    EXPECT_EQ(log.Captured().size(), 1u);

    // Once the disk behaves again the values kept in memory are written.
    ops.failAt = FailingFileOps::Step::None;
    EXPECT_TRUE(store.Flush());
    const FilePreferencesStore rewritten(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(rewritten.GetInt("GoldenCoinsAmount"), 99);
  }
}

// The cases are a cut-off object, an empty file, two valid JSON texts that are not objects, bytes
// that are not UTF-8, and a complete object followed by a NUL and more text. The last needs the
// explicit length of 12 (7 for the object, 1 for the NUL, 4 for the rest), because a string built
// from the bare literal would stop at the NUL.
TEST_F(FilePreferencesStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> damaged = {
      R"({"Language":"ru_RU",)", "", "[1,2,3]", "\"just text\"", "{\"Language\":\"\xff\xfe\"}",
      std::string("{\"a\":1}\0junk", 12),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const TempDir folder;
    const std::string path = folder / FilePreferencesStore::kFileName;
    // With the first name taken, the damaged file has to go to .damaged-2. Earlier copies are not
    // overwritten.
    WriteFile(path + ".damaged-1", "an earlier casualty");
    WriteFile(path, damaged[i]);
    log.ClearCapture();

    FilePreferencesStore store(folder.path(), SystemFileOps(), &log);
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Count("is damaged"), 1);
    // The name is left free after the move; a new file appears only with the Flush below.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "an earlier casualty");
    EXPECT_EQ(ReadFile(path + ".damaged-2"), damaged[i]);

    store.SetString("Language", "en_US");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FilePreferencesStore(folder.path(), SystemFileOps(), &log).GetString("Language"),
              "en_US");
    // Still the single line from the damaged start: the file written since then loads without
    // complaint.
    EXPECT_EQ(log.Captured().size(), 1u);
  }
}

TEST_F(FilePreferencesStoreTest, AnUnreadableFileIsMovedAsideToo) {
  // A folder where the file should be cannot be read as a file, whoever runs the test.
  std::filesystem::create_directories(PrefsPath() + "/inside");
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  EXPECT_EQ(log.Count("is damaged"), 1);
  // The folder is moved as a whole, its content included, which frees the name so that the Flush
  // below can put a regular file there.
  EXPECT_TRUE(std::filesystem::is_directory(PrefsPath() + ".damaged-1/inside"));
  store.SetInt("GoldenCoinsAmount", 1);
  EXPECT_TRUE(store.Flush());
}

TEST_F(FilePreferencesStoreTest, AnUnwritableFolderLogsOneLinePerFailedFlushAndPlayGoesOn) {
  // A folder below a regular file can never be created, not even by root.
  WriteFile(dir / "plain-file", "not a folder");
  const std::string dataDir = dir / "plain-file/steelwave";
  FilePreferencesStore store(dataDir, SystemFileOps(), &log);
  // Failing to create the folder is not reported at construction. The player hears of it only when
  // something could not be saved.
  EXPECT_TRUE(log.Captured().empty());

  store.SetInt("GoldenCoinsAmount", 5);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  store.SetString("Language", "ru_RU");
  EXPECT_FALSE(store.Flush());
  // Nothing was set since the last attempt, but the earlier changes are still pending, so this
  // call tries again and logs a third line.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 3);
  EXPECT_EQ(log.Captured().size(), 3u);
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 5);
  EXPECT_EQ(store.GetString("Language"), "ru_RU");
}

TEST_F(FilePreferencesStoreTest, AReadOnlyFolderKeepsValuesInMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  // The mode changes only after construction, so the store starts on a normal folder and loses
  // write access later. With 0555 no entry can be created in it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  store.SetInt("GoldenCoinsAmount", 5);
  // This must not be an ASSERT: a fatal failure would leave the test before the folder's mode is
  // restored below.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 5);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_TRUE(store.Flush());
}

// Links at easily guessed names all point to one file, whose content would change if the store
// opened any of them for writing.
TEST_F(FilePreferencesStoreTest, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  const std::string victim = dir / "victim.txt";
  WriteFile(victim, "precious");
  for (const char* planted : {"preferences.json.tmp", "preferences.json.tmp-0", "preferences.json.new"})
    std::filesystem::create_symlink(victim, dir / planted);
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  store.SetString("Language", "en_US");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(victim), "precious");
  // The saved file must be a regular one, not a planted link that was renamed into place.
  EXPECT_FALSE(std::filesystem::is_symlink(PrefsPath()));
  EXPECT_EQ(FilePreferencesStore(dir.path(), SystemFileOps(), &log).GetString("Language"), "en_US");
  // Two stores have started on this folder by now, so clearing leftovers at the start does not
  // touch this name.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "preferences.json.tmp")) << "left for the player to see";
}

TEST_F(FilePreferencesStoreTest, ATakenTemporaryNameIsSkippedForAFreshOne) {
  FailingFileOps ops;
  FilePreferencesStore store(dir.path(), ops, &log);
  ops.namesTaken = 3;
  store.SetInt("GoldenCoinsAmount", 4);
  EXPECT_TRUE(store.Flush());
  // Three refused names and one that worked.
  EXPECT_EQ(ops.opens, 4);

  // Names that keep being taken (someone planting files under each) end the attempt.
  ops.namesTaken = 1000;
  store.SetInt("GoldenCoinsAmount", 5);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  // The file still holds 4, the value of the last Flush that succeeded, although the store in
  // memory has moved on to 5.
  EXPECT_EQ(FilePreferencesStore(dir.path(), SystemFileOps(), &log).GetInt("GoldenCoinsAmount"), 4);
}

// Three sizes get three treatments. Slightly over the limit, the oversized value is dropped and
// the small one kept; at 17 MiB the whole file is set aside and nothing is kept; just below the
// limit it loads as usual.
TEST_F(FilePreferencesStoreTest, AFileOverOneMegabyteIsCopiedAsideAndItsSmallValuesKept) {
  const std::string big = R"({"Language":"ru_RU","SavedData":")" + std::string(1 << 20, 'x') + "\"}";
  WriteFile(PrefsPath(), big);
  {
    FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
    EXPECT_EQ(store.GetString("Language"), "ru_RU");
    EXPECT_FALSE(store.HasKey("SavedData"));
    EXPECT_EQ(log.Count("the whole file is copied to"), 1);
    EXPECT_EQ(ReadFile(PrefsPath() + ".damaged-1"), big);
    // No Flush was called, so the store itself has already replaced the oversized file with a
    // short one holding what it kept.
    EXPECT_LE(ReadFile(PrefsPath()).size(), 100u);
  }
  // Far past the limit, the file is moved aside unread.
  const std::string huge = R"({"Language":"ru_RU","SavedData":")" + std::string(17 << 20, 'x') + "\"}";
  WriteFile(PrefsPath(), huge);
  log.ClearCapture();
  {
    FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_EQ(log.Count("is damaged"), 1);
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
    // .damaged-1 is still there from the first part, so this one gets the next number.
    EXPECT_EQ(ReadFile(PrefsPath() + ".damaged-2").size(), huge.size());
  }

  // Just under the limit is an ordinary file.
  const std::string fits = R"({"SavedData":")" + std::string((1 << 20) - 20, 'y') + "\"}";
  // The JSON around the text takes 16 bytes, so the file has 2^20 - 20 + 16 = 1,048,572 bytes,
  // four under the limit. The assertion guards that sum if the key is ever renamed.
  ASSERT_LE(fits.size(), std::size_t(1) << 20);
  WriteFile(PrefsPath(), fits);
  log.ClearCapture();
  EXPECT_EQ(FilePreferencesStore(dir.path(), SystemFileOps(), &log).GetString("SavedData").size(),
            (std::size_t(1) << 20) - 20);
  EXPECT_TRUE(log.Captured().empty());
}

// Nested(2) gives [[0]]. The result has 2 * levels bytes plus those of the inside, so 1,000 levels
// fit in about 2 KB: depth can be excessive in a file that is small.
std::string Nested(std::size_t levels, const std::string& inside = "0") {
  return std::string(levels, '[') + inside + std::string(levels, ']');
}

// A foreign member nested deep, or carried along past its share, never costs the player's gold:
// the file is copied aside whole, the rest is read and written back within the limit.
TEST_F(FilePreferencesStoreTest, AMemberTooDeepOrTooLargeIsLeftOutAndTheRestKept) {
  struct Case {
    const char* name;
    std::string file;
    bool copiedAside;
    const char* leftOut;
  };
  // The 63 and 64 cases pin the depth limit: with the enclosing object, 64 levels are kept and 65
  // are not. The object case puts brackets inside a string, where they must not count as closing a
  // level. X also stands before, between and after the known keys, so reading has to resume
  // correctly behind it.
  const Case cases[] = {
      {"70,000 levels", R"({"GoldenCoinsAmount":4321,"X":)" + Nested(70000) + R"(,"Language":"ru_RU"})", true, "\"X\""},
      {"1,000 levels in 2 KB", R"({"GoldenCoinsAmount":4321,"Language":"ru_RU","X":)" + Nested(1000) + "}", true, "\"X\""},
      {"deep inside an object",
       R"({"GoldenCoinsAmount":4321,"Language":"ru_RU","X":{"a":)" + Nested(200, R"({"b":"]]]"})") + "}}", true, "\"X\""},
      {"63 levels inside", R"({"GoldenCoinsAmount":4321,"Language":"ru_RU","X":)" + Nested(63) + "}", false, ""},
      {"64 levels inside", R"({"GoldenCoinsAmount":4321,"Language":"ru_RU","X":)" + Nested(64) + "}", true, "\"X\""},
      {"a large carried member",
       R"({"GoldenCoinsAmount":4321,"Language":"ru_RU","X":[")" + std::string(300 * 1024, 'x') + R"("]})", true, "\"X\""},
      {"many small nested members",
       [] {
         std::string file = R"({"GoldenCoinsAmount":4321,"Language":"ru_RU")";
         // At 40 levels and 81 bytes none of these is too much by itself; their sum is. Which ones
         // are dropped is left open, so the log is searched only for the beginning of a key.
         for (int i = 0; i < 2000; ++i) file += ",\"k" + std::to_string(i) + "\":" + Nested(40);
         return file + "}";
       }(),
       true, "\"k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir folder;
    const std::string path = folder / FilePreferencesStore::kFileName;
    WriteFile(path, c.file);
    log.ClearCapture();
    {
      FilePreferencesStore store(folder.path(), SystemFileOps(), &log);
      EXPECT_EQ(store.GetInt("GoldenCoinsAmount"), 4321);
      EXPECT_EQ(store.GetString("Language"), "ru_RU");
      EXPECT_EQ(std::filesystem::exists(path + ".damaged-1"), c.copiedAside);
      if (c.copiedAside) {
        // The copy holds the file byte for byte, so the member left out of the store is not lost
        // to the player.
        EXPECT_EQ(ReadFile(path + ".damaged-1"), c.file);
        EXPECT_EQ(log.Count("the whole file is copied to"), 1);
        EXPECT_TRUE(log.Contains(c.leftOut));
      } else {
        EXPECT_TRUE(log.Captured().empty());
      }
      store.SetInt("GoldenCoinsAmount", 4322);
      EXPECT_TRUE(store.Flush());
    }
    // Written back no larger than it was read, and read whole at the next start.
    const std::string written = ReadFile(path);
    // The bound is the larger of twice the size read and the carried share plus 64 KiB. For tiny
    // files the second part decides, for large ones the first.
    EXPECT_LE(written.size(), std::max(c.file.size() * 2, kMaxCarriedPreferenceBytes + 64 * 1024));
    EXPECT_LE(written.size(), FilePreferencesStore::kMaxFileBytes);
    log.ClearCapture();
    const FilePreferencesStore again(folder.path(), SystemFileOps(), &log);
    EXPECT_EQ(again.GetInt("GoldenCoinsAmount"), 4322);
    EXPECT_TRUE(log.Captured().empty());
    // The rewritten file is accepted as it is. Otherwise each start would set aside another copy.
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-2"));
  }
}

// The text alone fills the whole limit, so with its key and quotes the file would exceed it. Flush
// has to refuse before the good file is replaced, because the next start would not read such a
// file whole.
TEST_F(FilePreferencesStoreTest, ValuesPastTheLimitAreNotWrittenAndTheOldFileStays) {
  FilePreferencesStore store(dir.path(), SystemFileOps(), &log);
  store.SetInt("GoldenCoinsAmount", 10);
  ASSERT_TRUE(store.Flush());
  const std::string before = ReadFile(PrefsPath());
  store.SetString("SavedData", std::string(FilePreferencesStore::kMaxFileBytes, 's'));
  log.ClearCapture();
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Preferences could not be saved"), 1);
  EXPECT_EQ(log.Captured().size(), 1u);
  EXPECT_EQ(ReadFile(PrefsPath()), before);
  EXPECT_TRUE(store.HasPendingChanges());
}

TEST(DefaultDataDirTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A trailing slash is not doubled. An empty or relative XDG_DATA_HOME counts as not set, as the
  // XDG rules demand, and the path falls back to HOME.
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/steelwave"},
      {"/data/me/", "/home/me", "/data/me/steelwave"},
      {"", "/home/me", "/home/me/.local/share/steelwave"},
      {"relative/data", "/home/me", "/home/me/.local/share/steelwave"},
  };
  for (const Case& c : cases) {
    // Passing the lookup in keeps the test away from the real process environment. An unknown name
    // answers with an empty string, the same as an empty variable.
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
