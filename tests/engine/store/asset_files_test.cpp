// Shipped files: real files read whole, every way out of the assets folder refused like a
// missing file, and where the assets folder is looked for.

#include "engine/store/asset_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/data_folders.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::WriteFile;

class AssetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    root = dir / "assets";
    WriteFile(root + "/Languages/en_US.json", R"({"OnLaunch":["Signing in..."]})");
    WriteFile(root + "/data/binary.bin", std::string("\x00\x01\xff\x7f", 4));
    // Lies beside the assets folder, one "../" away from it, as a target for the escape attempts.
    WriteFile(dir / "secret.txt", "outside");
  }

  TempDir dir;
  Log log;
  std::string root;
};

TEST_F(AssetFilesTest, ReadsARealFileWhole) {
  const AssetFiles files(root, &log);
  const AssetRequest request = files.Read("Languages/en_US.json");
  EXPECT_TRUE(request.IsDone());
  EXPECT_TRUE(request.Succeeded());
  EXPECT_EQ(request.Text(), R"({"OnLaunch":["Signing in..."]})");
  EXPECT_EQ(request.Path(), "Languages/en_US.json");

  const AssetRequest binary = files.Read("./data//binary.bin");
  ASSERT_TRUE(binary.Succeeded());
  ASSERT_EQ(binary.Bytes().size(), 4u);
  EXPECT_EQ(binary.Bytes()[0], std::byte{0x00});
  EXPECT_EQ(binary.Bytes()[2], std::byte{0xff});
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(AssetFilesTest, TheAssetsFolderMayBeALinkButLinksInsideItAreRefused) {
  // As in the build tree, where the folder next to the executable links to the sources.
  const std::string linked = dir / "linked-assets";
  std::filesystem::create_symlink(root, linked);
  const AssetFiles files(linked, &log);
  EXPECT_TRUE(files.Read("Languages/en_US.json").Succeeded());
  EXPECT_TRUE(log.Captured().empty());

  // Both targets lie inside the assets folder, so the refusal rests on the link itself and not on
  // where it leads. One link is the last part of a path, the other a folder on the way.
  std::filesystem::create_symlink("Languages/en_US.json", root + "/alias.json");
  std::filesystem::create_symlink("Languages", root + "/Lang");
  for (const char* inside : {"alias.json", "Lang/en_US.json"}) {
    log.ClearCapture();
    EXPECT_FALSE(files.Read(inside).Succeeded()) << inside;
    EXPECT_EQ(log.Count("Asset file not found"), 1) << inside;
  }
}

TEST_F(AssetFilesTest, AFolderSwappedForALinkDuringReadsNeverLeadsOutside) {
  // One thread keeps swapping "Languages" for a link to a folder outside; no read may ever
  // return what lies outside.
  WriteFile(dir / "outside/en_US.json", "outside");
  const std::string real = root + "/Languages";
  const std::string parked = root + "/Languages-real";
  std::atomic<bool> stop{false};
  // Each round moves the folder away, puts the link in its place, removes the link and moves the
  // folder back. The error_code overloads matter, since an exception leaving a thread function
  // would end the whole test program.
  std::thread swapper([&] {
    std::error_code ec;
    while (!stop.load()) {
      std::filesystem::rename(real, parked, ec);
      std::filesystem::create_directory_symlink(dir / "outside", real, ec);
      std::filesystem::remove(real, ec);
      std::filesystem::rename(parked, real, ec);
    }
  });
  const AssetFiles files(root, &log);
  int inside = 0;
  int outside = 0;
  for (int i = 0; i < 20000; ++i) {
    const AssetRequest request = files.Read("Languages/en_US.json");
    // A failed read is expected here, because at times the name is absent or is the link; only the
    // content of successful reads counts.
    if (!request.Succeeded()) continue;
    if (request.Text() == "outside")
      ++outside;
    else
      ++inside;
  }
  // The thread uses locals of this test by reference, and destroying a joinable std::thread ends
  // the program, so it is stopped and joined before the checks run.
  stop = true;
  swapper.join();
  EXPECT_EQ(outside, 0);
  // Guards against a pass in which every read failed and nothing was proved.
  EXPECT_GT(inside, 0);
}

TEST_F(AssetFilesTest, EveryWayOutOfTheFolderFailsLikeAMissingFile) {
  std::filesystem::create_symlink("../secret.txt", root + "/escape.txt");
  std::filesystem::create_symlink(dir.path(), root + "/up");
  // The sibling's name begins with "assets", so comparing paths as bare text prefixes would take
  // it for part of the folder.
  WriteFile(dir / "assets-sibling/x.json", "{}");
  // Escapes are mixed with plainly missing names, a folder and the empty name, and all must look
  // alike to the caller. The explicit length keeps the NUL in one name; cut there, it would name a
  // file that exists.
  const std::string attempts[] = {
      "../secret.txt",
      "Languages/../../secret.txt",
      "..",
      "Languages/..",
      dir / "secret.txt",
      "/etc/passwd",
      "Languages\\en_US.json",
      "..\\secret.txt",
      std::string("Languages/en_US.json\0.png", 26),
      "escape.txt",
      "up/secret.txt",
      "../assets-sibling/x.json",
      "Missing.json",
      "Languages/ru_RU.json",
      "Languages",
      "",
  };
  const AssetFiles files(root, &log);
  for (const std::string& attempt : attempts) {
    log.ClearCapture();
    const AssetRequest request = files.Read(attempt);
    EXPECT_TRUE(request.IsDone()) << attempt;
    EXPECT_FALSE(request.Succeeded()) << attempt;
    EXPECT_TRUE(request.Text().empty()) << attempt;
    EXPECT_EQ(log.Count("Asset file not found"), 1) << attempt;
    EXPECT_EQ(log.Captured().size(), 1u) << attempt;
  }
}

TEST_F(AssetFilesTest, AMissingAssetsFolderFailsEveryRead) {
  for (const std::string& missing : {std::string(), dir / "nowhere"}) {
    log.ClearCapture();
    EXPECT_FALSE(AssetFiles(missing, &log).Read("Languages/en_US.json").Succeeded());
    EXPECT_EQ(log.Captured().size(), 1u);
  }
}

TEST(AssetRequestTest, APendingReadCompletesOnceAndCopiesShareIt) {
  AssetRequest request("Languages/ru_RU.json");
  const AssetRequest copy = request;
  EXPECT_FALSE(copy.IsDone());
  EXPECT_FALSE(copy.Succeeded());
  request.Complete("{}");
  // The first outcome stands: a Fail after Complete changes nothing. The copy made beforehand sees
  // the result because both share one state.
  request.Fail();
  EXPECT_TRUE(copy.IsDone());
  EXPECT_TRUE(copy.Succeeded());
  EXPECT_EQ(copy.Text(), "{}");
}

// Folders are created from the lowest priority to the highest, so each new one must win over those
// already there: share/steelwave/assets beside the executable's folder, assets beside it, assets
// inside it, and last the folder passed in.
TEST_F(AssetFilesTest, FindsTheAssetsFolderInTheDocumentedOrder) {
  const std::string build = dir / "tree/build";
  const std::string exe = build + "/steelwave";
  WriteFile(exe, "");
  const std::string installed = dir / "tree/share/steelwave/assets";
  std::filesystem::create_directories(installed);
  // FindAssetsDir is given no log, so its lines are caught through the default one. That is reset
  // at the end because this log dies with the fixture.
  SetDefaultLog(&log);

  EXPECT_EQ(FindAssetsDir(exe), installed);
  std::filesystem::create_directories(dir / "tree/assets");
  EXPECT_EQ(FindAssetsDir(exe), dir / "tree/assets");
  std::filesystem::create_directories(build + "/assets");
  EXPECT_EQ(FindAssetsDir(exe), build + "/assets");
  EXPECT_EQ(FindAssetsDir(exe, root), root);
  EXPECT_TRUE(log.Captured().empty());

  // A folder asked for explicitly is returned even when missing, with a log line; the search does
  // not fall back to the others.
  EXPECT_EQ(FindAssetsDir(exe, dir / "no-such"), dir / "no-such");
  EXPECT_EQ(log.Count("Assets folder not found"), 1);

  log.ClearCapture();
  const std::string lonely = dir / "lonely/bin/steelwave";
  WriteFile(lonely, "");
  const auto candidates = AssetsDirCandidates(lonely);
  ASSERT_GE(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], dir / "lonely/bin/assets");
  EXPECT_EQ(candidates[1], dir / "lonely/assets");
  EXPECT_EQ(candidates[2], dir / "lonely/share/steelwave/assets");
  if (!std::filesystem::is_directory(candidates.back())) {
    EXPECT_EQ(FindAssetsDir(lonely), "");
    EXPECT_EQ(log.Count("No assets folder found"), 1);
  }
  SetDefaultLog(nullptr);
}

TEST(ExecutablePathTest, NamesThisTestBinary) {
  const std::string exe = ExecutablePath();
  EXPECT_TRUE(std::filesystem::path(exe).is_absolute()) << exe;
  // This is the file name of the test executable, so renaming the build target means changing it
  // here.
  EXPECT_EQ(std::filesystem::path(exe).filename(), "engine_store_tests");
}

}  // namespace
}  // namespace engine
