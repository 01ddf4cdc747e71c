#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(AudioClipTest, APendingClipReadsAsEmptyUntilFilledOnceWithWholeFrames) {
  const std::shared_ptr<AudioClip> clip = AudioClip::MakePending("piece", 2, 44100);
  EXPECT_FALSE(clip->IsReady());
  EXPECT_EQ(clip->Name(), "piece");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_EQ(clip->Frames(), 0);

  ASSERT_TRUE(clip->Fill({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_TRUE(clip->IsReady());
  EXPECT_EQ(clip->Samples(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f})) << "half a frame dropped";
  EXPECT_EQ(clip->Frames(), 2);

  EXPECT_FALSE(clip->Fill({0.9f, 0.9f})) << "samples are given once";
  EXPECT_EQ(clip->Frames(), 2);
  AudioClip made("made", {0.5f});
  EXPECT_FALSE(made.Fill({0.1f})) << "a clip made with its samples takes no others";
  EXPECT_EQ(made.Samples(), std::vector<float>{0.5f});
}

}  // namespace
}  // namespace engine
