/*
 * Checks how shipped files are read through the engine, from a folder and through a loader that
 * answers later. A small behaviour starts its read in Awake and notes in each Update what it sees,
 * so a test can compare the frames one by one. The fixture sets up an assets folder, a second
 * folder beside it that must stay out of reach, and a world that reads from the first.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/store/shipped_files.h"
#include "temp_dir.h"

using engine::AssetRequest;
using engine::ShippedFiles;
using engine::testing::TempDir;
using engine::testing::WriteFile;

namespace {

// Reads a shipped file from its behaviour the way the language manager does: starts the read when
// created, then looks at it every frame until it is done.
class FileReader : public engine::Behaviour {
  ENGINE_COMPONENT(FileReader)

 public:
  std::string path;
  std::vector<std::string> seen;  // per frame: "waiting", "read: TEXT" or "failed"

  void Awake() override { request.emplace(ShippedFiles::Of(engine()).Read(path)); }
  void Update() override {
    // Once a result is noted nothing more is added, so `seen` is some "waiting" entries followed
    // by at most one result, however many frames run.
    if (!request || (!seen.empty() && seen.back() != "waiting")) return;
    if (!request->IsDone())
      seen.push_back("waiting");
    else
      seen.push_back(request->Succeeded() ? "read: " + request->Text() : "failed");
  }

 private:
  std::optional<AssetRequest> request;
};

// Reads that finish a frame later, as the browser's fetches do.
class FetchedLoader : public engine::AssetLoader {
 public:
  AssetRequest Read(std::string_view path) override {
    AssetRequest request{std::string(path)};
    // The copy kept here and the one returned have to share their state: Arrive completes this
    // one, and the reader has to see it on its own.
    pending_.push_back(request);
    return request;
  }
  // The fetch callbacks, between frames.
  void Arrive() {
    for (AssetRequest& r : pending_) r.Complete("fetched " + r.Path());
    pending_.clear();
  }

 private:
  std::vector<AssetRequest> pending_;
};

class ShippedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(assets / "Languages/en_US.json", "{\"MainMenu\":[]}");
    WriteFile(outside / "secret.txt", "secret");
    // Creating the link needs the Languages folder, which the first WriteFile made. The link's
    // name lies inside the assets while its target does not.
    std::filesystem::create_symlink(outside / "secret.txt", assets / "Languages/link.json");
    ShippedFiles::InstallFolder(world.engine(), assets.path());
  }
  std::vector<std::string> ReadFromBehaviour(const std::string& path) {
    FileReader* reader = nullptr;
    world.Build([&](engine::Engine& e) {
      reader = e.CreateObject("Reader")->AddComponent<FileReader>();
      // The path is set after AddComponent, so this relies on Awake running only once the callback
      // has got this far.
      reader->path = path;
    });
    // Two frames, though a folder read is done in the first: the second shows that no further
    // entry follows.
    world.Step(2);
    return reader->seen;
  }

  TempDir assets;
  TempDir outside;
  // Declared last and so destroyed first, before the folders are removed.
  engine::TestWorld world;
};

TEST_F(ShippedFilesTest, ABehaviourReadsAShippedFileAtOnceOnTheDesktop) {
  EXPECT_EQ(ReadFromBehaviour("Languages/en_US.json"), std::vector<std::string>{"read: {\"MainMenu\":[]}"});
  EXPECT_EQ(ShippedFiles::Of(world.engine()).Root(), assets.path());
}

TEST_F(ShippedFilesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
  // Both temporary folders have the same parent, so this path really leads to the existing file,
  // and a failure cannot be put down to a wrong path.
  const std::string up = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
  for (const std::string& path : {up, outside / "secret.txt", std::string("Languages/link.json"),
                                  std::string("Languages/../../etc/passwd"), std::string("Languages\\en_US.json"),
                                  std::string("Languages/missing.json")}) {
    SCOPED_TRACE(path);
    world.log().ClearCapture();
    EXPECT_EQ(ReadFromBehaviour(path), std::vector<std::string>{"failed"});
    EXPECT_TRUE(world.log().Contains("Asset file not found"));
    EXPECT_FALSE(world.log().Contains("secret\n"));
  }
}

TEST_F(ShippedFilesTest, FetchedReadsFinishInALaterFrame) {
  auto loader = std::make_unique<FetchedLoader>();
  FetchedLoader* fetch = loader.get();
  // Replaces the folder loader that SetUp installed.
  ShippedFiles::Install(world.engine(), std::move(loader));
  FileReader* reader = nullptr;
  world.Build([&](engine::Engine& e) {
    reader = e.CreateObject("Reader")->AddComponent<FileReader>();
    reader->path = "Languages/ru_RU.json";
  });
  // Two frames before the data arrives give two "waiting" entries; the two after it give a single
  // result.
  world.Step(2);
  fetch->Arrive();
  world.Step(2);
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"waiting", "waiting", "read: fetched Languages/ru_RU.json"}));
}

}  // namespace
