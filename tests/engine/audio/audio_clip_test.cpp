/*
 * Checks how audio clips hold samples, as floats or as 16-bit integers. A pending clip is created
 * empty and filled one time, after which it reads like one made with its samples. Both forms keep
 * whole frames and drop a remainder, and 16-bit clips read back in the float range of -1 to 1.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <limits>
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

TEST(AudioClipTest, FloatSamplesBecomeSixteenBitOnesByRoundingAndClamping) {
  struct Case { float in; std::int16_t out; };
  // The scale is 32767 on both sides, so -1 becomes -32767. 0.5 gives 16383.5 and rounds to 16384.
  // NaN and infinity become 0 instead of being clamped.
  const Case cases[] = {{0.0f, 0},           {1.0f, 32767},        {-1.0f, -32767},
                        {0.5f, 16384},       {-0.25f, -8192},      {1.0f / 32767.0f, 1},
                        {0.4f / 32767.0f, 0}, {2.0f, 32767},        {-3.0f, -32767},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases) EXPECT_EQ(ToPcm16({c.in}), std::vector<std::int16_t>{c.out}) << c.in;
}

TEST(AudioClipTest, ASixteenBitClipReadsInFullScaleAtHalfTheMemory) {
  // Five samples in two channels make two frames, so the 7 is dropped. Sample() counts single
  // samples, not frames: index 3 is 16384 / 32767, just over 0.5.
  const ClipRef clip = AudioClip::MakePcm16("piece", {0, 32767, -32767, 16384, 7}, 2);
  EXPECT_TRUE(clip->IsReady());
  EXPECT_EQ(clip->Format(), SampleFormat::Pcm16);
  EXPECT_EQ(clip->Frames(), 2);
  EXPECT_EQ(clip->Pcm16().size(), 4u) << "half a frame dropped";
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_FLOAT_EQ(clip->Sample(1), 1.0f);
  EXPECT_FLOAT_EQ(clip->Sample(2), -1.0f);
  EXPECT_NEAR(clip->Sample(3), 0.5f, 1e-4f);
  EXPECT_EQ(clip->Bytes(), 8u);
  EXPECT_EQ(AudioClip::Make("float", std::vector<float>(4, 0.0f))->Bytes(), 16u);
}

}  // namespace
}  // namespace engine
