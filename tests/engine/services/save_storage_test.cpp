/*
 * Checks how saves leave and re-enter the game through two storages. The in-memory one is
 * installed in an engine, whose wrapper asks for persistence once and holds import answers back
 * until a frame ends. The folder one is called directly: it writes each export to a new file and
 * imports the newest regular file from the same folder.
 */
#include "engine/services/save_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/store/preferences_export.h"
#include "engine/store/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SaveStorageTest, PersistenceIsAskedForOncePerRun) {
  TestWorld world;
  auto memory = std::make_unique<MemorySaveStorage>();
  // Taken before the move below gives the object away; it reaches the request counter that
  // SaveStorage's own interface is not used for here.
  MemorySaveStorage* platform = memory.get();
  // A refusal must not lead to a second request either.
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
  storage.RequestImport(world.engine(), [&](std::string text) { answer = std::move(text); });
  EXPECT_EQ(answer, "none yet");
  world.Step();
  EXPECT_EQ(answer, "SW1.text");
}

class FolderSaveStorageTest : public ::testing::Test {
 protected:
  // The callback writes to a local by reference, which works because this overload answers before
  // it returns.
  std::string Import() {
    std::string text = "not answered";
    storage.RequestImport([&](std::string given) { text = std::move(given); }, world.log());
    return text;
  }
  testing::TempDir dir;
  TestWorld world;
  // Built from dir, so it must stay declared after it: members are initialised in order of
  // declaration.
  FolderSaveStorage storage{dir.path()};
};

TEST_F(FolderSaveStorageTest, AnExportIsANewFileInTheExportsFolder) {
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
  const auto now = fs::file_time_type::clock::now();
  // Files written back to back could carry the same time, so the ages are set by hand: two hours
  // against one.
  fs::last_write_time(dir / "exports/old.json", now - std::chrono::hours(2));
  fs::last_write_time(dir / "exports/new.txt", now - std::chrono::hours(1));
  EXPECT_EQ(Import(), "new");
  // A link, even a newer one, is never followed; a folder is no save.
  fs::create_symlink(dir / "exports/old.json", dir / "exports/link.json");
  fs::create_directory(dir / "exports/folder");
  EXPECT_EQ(Import(), "new");
}

TEST_F(FolderSaveStorageTest, AnOversizedFileIsHandedOnAsOneTheReaderRefuses) {
  testing::WriteFile(dir / "exports/huge.json", std::string(kMaxExportBytes + 10, '{'));
  EXPECT_EQ(ReadPreferencesExport(Import()).outcome, ExportReading::Damaged);
}

TEST_F(FolderSaveStorageTest, AFolderThatCannotBeMadeFailsTheExportWithALogLine) {
  // A plain file holding the folder's name makes creating it fail, whatever rights the test runs
  // with.
  testing::WriteFile(dir / "exports", "a file where the folder should be");
  EXPECT_EQ(storage.DeliverExport({"x", "SW1.x"}, world.log()), "");
  EXPECT_TRUE(world.log().Contains("Save export failed"));
}

}  // namespace
}  // namespace engine
