/*
 * Checks how a save leaves the game and comes back, through SaveStorage in front of a platform and
 * through FolderSaveStorage, which uses an exports folder inside the data folder. The first two
 * tests put a MemorySaveStorage behind the system and look at when requests are passed on and
 * answered. The folder tests place real files in a temporary folder and then list, import or
 * export. They also try links, pipes, oversized files and names with a path, which must be refused
 * and not followed or waited for.
 */
#include "engine/services/save_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/test_world.h"
#include "engine/store/preferences_export.h"
#include "engine/store/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SaveStorageTest, PersistenceIsAskedForOncePerRun) {
  TestWorld world;
  auto memory = std::make_unique<MemorySaveStorage>();
  // Ownership moves to the system below; the pointer stays so that the test can count what reached
  // the platform.
  MemorySaveStorage* platform = memory.get();
  // The platform says no, and the second request must still not ask it again: one question per
  // run, whatever the answer was.
  platform->grantOnRequest(false);
  SaveStorage& storage = SaveStorage::Install(world.engine(), std::move(memory));
  EXPECT_EQ(storage.Persistence(), StoragePersistence::BestEffort);
  storage.RequestPersistence(world.engine());
  storage.RequestPersistence(world.engine());
  EXPECT_EQ(platform->persistenceRequests(), 1);
  EXPECT_EQ(storage.Persistence(), StoragePersistence::BestEffort);
}

TEST(SaveStorageTest, ImportAnswersArriveAtTheEndOfAFrame) {
  TestWorld world;
  auto memory = std::make_unique<MemorySaveStorage>();
  memory->nextImport("SW1.text");
  SaveStorage& storage = SaveStorage::Install(world.engine(), std::move(memory));
  std::string answer = "none yet";
  // The callback writes to a local variable, which therefore has to outlive the step that delivers
  // the answer.
  storage.RequestImport(world.engine(), [&](std::string text) { answer = std::move(text); });
  EXPECT_EQ(answer, "none yet");
  world.Step();
  EXPECT_EQ(answer, "SW1.text");
}

class FolderSaveStorageTest : public ::testing::Test {
 protected:
  // The folder storage answers inside the call, unlike the system above, so a local can be
  // captured and returned at once. The starting text tells a callback that never ran from an empty
  // answer, which means nothing was found.
  std::string Import() {
    std::string text = "not answered";
    storage.RequestImport([&](std::string given) { text = std::move(given); }, world.log());
    return text;
  }
  // Must stay above storage: members are built in the order they are declared, and storage takes
  // its path from here.
  testing::TempDir dir;
  TestWorld world;
  FolderSaveStorage storage{dir.path()};
};

TEST_F(FolderSaveStorageTest, AnExportIsANewFileInTheExportsFolder) {
  // The exports folder does not exist yet, so the first export has to make it. Only the first of
  // the two strings ends up in the file. Two exports in quick succession must still get different
  // names, or the second would overwrite the first.
  const std::string first = storage.DeliverExport({"first\n", "SW1.a"}, world.log());
  const std::string second = storage.DeliverExport({"second\n", "SW1.b"}, world.log());
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(fs::path(first).parent_path(), fs::path(dir / "exports"));
  EXPECT_EQ(fs::path(first).extension(), ".json");
  EXPECT_EQ(testing::ReadFile(first), "first\n");
  EXPECT_EQ(testing::ReadFile(second), "second\n");
  EXPECT_EQ(storage.Persistence(), StoragePersistence::Persistent);
}

TEST_F(FolderSaveStorageTest, AnImportReadsTheNewestFileThere) {
  EXPECT_EQ(Import(), "");
  EXPECT_TRUE(world.log().Contains("no file in"));
  testing::WriteFile(dir / "exports/old.json", "old");
  testing::WriteFile(dir / "exports/new.txt", "new");
  // The dates are set by hand because two files written one right after the other can carry the
  // same time.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir / "exports/old.json", now - std::chrono::hours(2));
  fs::last_write_time(dir / "exports/new.txt", now - std::chrono::hours(1));
  EXPECT_EQ(Import(), "new");
  // A link, even a newer one, is never followed; a folder is no save.
  fs::create_symlink(dir / "exports/old.json", dir / "exports/link.json");
  fs::create_directory(dir / "exports/folder");
  EXPECT_EQ(Import(), "new");
}

TEST_F(FolderSaveStorageTest, AnOversizedFileIsHandedOnAsOneTheReaderRefuses) {
  // Ten bytes past the limit. The test goes through the reader because its verdict, Damaged, is
  // what the player would be told.
  testing::WriteFile(dir / "exports/huge.json", std::string(kMaxExportBytes + 10, '{'));
  EXPECT_EQ(ReadPreferencesExport(Import()).outcome, ExportReading::Damaged);
}

TEST_F(FolderSaveStorageTest, AFolderThatCannotBeMadeFailsTheExportWithALogLine) {
  // A plain file already has the folder's name, so the folder cannot be created. The empty path
  // returned is the sign of failure.
  testing::WriteFile(dir / "exports", "a file where the folder should be");
  EXPECT_EQ(storage.DeliverExport({"x", "SW1.x"}, world.log()), "");
  EXPECT_TRUE(world.log().Contains("Save export failed"));
}

// The player picks from every plain file there, however it is dated; the newest is listed first,
// and one dated in the future comes last rather than hiding the later ones.
TEST_F(FolderSaveStorageTest, TheListHoldsEveryPlainFileNewestFirst) {
  EXPECT_TRUE(storage.ListImports(world.log()).empty());
  const auto now = fs::file_time_type::clock::now();
  // Listed out of order on purpose. By age they sort as one hour, five hours and 400 days old, and
  // the one dated a year ahead goes to the end.
  const std::pair<const char*, std::chrono::hours> files[] = {
      {"copied-old.json", std::chrono::hours(-24 * 400)},
      {"future.json", std::chrono::hours(24 * 365)},
      {"recent.json", std::chrono::hours(-1)},
      {"older.json", std::chrono::hours(-5)},
  };
  for (const auto& [name, age] : files) {
    testing::WriteFile(dir / ("exports/" + std::string(name)), name);
    fs::last_write_time(dir / ("exports/" + std::string(name)), now + age);
  }
  // Neither the link nor the pipe below may appear in the list, although both have names like the
  // others.
  fs::create_symlink(dir / "exports/recent.json", dir / "exports/link.json");
  ::mkfifo((dir / "exports/pipe.json").c_str(), 0600);
  std::vector<std::string> names;
  for (const SaveImportFile& file : storage.ListImports(world.log())) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"recent.json", "older.json", "copied-old.json", "future.json"}));
  std::string text;
  // Any listed file can be read by its name, even an old one, while Import picks the first of the
  // list. Each file holds its own name, which shows which one was read.
  ASSERT_TRUE(storage.ReadImport("copied-old.json", text, world.log()));
  EXPECT_EQ(text, "copied-old.json");
  EXPECT_EQ(Import(), "recent.json");
}

// Nothing outside the data folder is read or written: not through a linked exports folder, not
// through a file swapped for a link between the listing and the reading, not by a name with a path.
TEST_F(FolderSaveStorageTest, ImportAndExportNeverLeaveTheDataFolder) {
  testing::TempDir outside;
  testing::WriteFile(outside / "secret.json", "outside");
  fs::create_directories(dir.path());
  fs::create_symlink(outside.path(), dir / "exports");
  EXPECT_TRUE(storage.ListImports(world.log()).empty());
  std::string text;
  EXPECT_FALSE(storage.ReadImport("secret.json", text, world.log()));
  EXPECT_EQ(Import(), "");
  EXPECT_EQ(storage.DeliverExport({"mine", "SW1.m"}, world.log()), "");
  EXPECT_TRUE(world.log().Contains("is a link or not a folder"));
  // secret.json is still the only entry out there, so the export wrote nothing through the link.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);

  fs::remove(dir / "exports");
  testing::WriteFile(dir / "exports/save.json", "mine");
  ASSERT_EQ(storage.ListImports(world.log()).size(), 1u);
  // The hook runs between finding the file and opening it and swaps the plain file for a link. A
  // check made only while listing would miss this, so the refusal has to come at the opening
  // itself.
  storage.beforeOpeningFile([&](const std::string& name) {
    fs::remove(dir / ("exports/" + std::string(name)));
    fs::create_symlink(outside / "secret.json", dir / ("exports/" + std::string(name)));
  });
  world.log().ClearCapture();
  EXPECT_FALSE(storage.ReadImport("save.json", text, world.log()));
  EXPECT_NE(text, "outside");
  EXPECT_TRUE(world.log().Contains("is a link; it is not followed"));
  // Removed again, or it would go on to delete and link files for the names tried below.
  storage.beforeOpeningFile({});
  for (const char* name : {"../secret.json", "..", "", "a/b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(storage.ReadImport(name, text, world.log()));
  }
}

// An ordinary open of a pipe for reading blocks until someone writes to it, and /dev/zero never
// comes to an end. A storage that waited for either would hang this test instead of failing it.
TEST_F(FolderSaveStorageTest, APipeOrADeviceIsNeverWaitedFor) {
  fs::create_directories(dir / "exports");
  ASSERT_EQ(::mkfifo((dir / "exports/pipe.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "exports/zero.json");
  std::string text;
  EXPECT_FALSE(storage.ReadImport("pipe.json", text, world.log()));
  EXPECT_FALSE(storage.ReadImport("zero.json", text, world.log()));
}

}  // namespace
}  // namespace engine
