#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/audio/null_audio_device.h"
#include "engine/audio/wav_file.h"
#include "engine/audio/wav_writer_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The cast drops a part frame: 0.5 s gives 24000 samples, all of the same value.
ClipRef Tone(double seconds, float value = 0.25f) {
  return AudioClip::Make("tone", std::vector<float>(std::size_t(seconds * 48000), value));
}

VoiceId Start(Mixer& mixer, ClipRef clip) {
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, std::move(clip));
  mixer.Play(id);
  return id;
}

TEST(NullAudioDeviceTest, PlayingEndsWhenTheClipHasRunOutInUnscaledTime) {
  NullAudioDevice device;
  const VoiceId id = Start(device.GetMixer(), Tone(0.5));
  // Each step is 6000 frames, so three steps reach 18000 of 24000 and the fourth lands exactly on
  // the end. 0.125 has an exact binary form, so no rounding blurs that last check.
  for (int frame = 0; frame < 3; ++frame) {
    device.Advance(0.125);
    EXPECT_TRUE(device.GetMixer().IsPlaying(id)) << "after frame " << frame;
  }
  device.Advance(0.125);
  EXPECT_FALSE(device.GetMixer().IsPlaying(id));
}

TEST(NullAudioDeviceTest, SmallStepsAddUpAndLoopingNeverEnds) {
  NullAudioDevice device;
  Mixer& mixer = device.GetMixer();
  const VoiceId once = Start(mixer, Tone(0.1));
  const VoiceId looped = mixer.CreateVoice();
  mixer.SetClip(looped, Tone(0.1));
  mixer.SetLoop(looped, true);
  mixer.Play(looped);
  // 0.0001 s steps are 4.8 frames each: the remainders must not be lost.
  for (int step = 0; step < 990; ++step) device.Advance(0.0001);
  // 990 steps make 4752 of the clip's 4800 frames, and 20 more make 4848. Cutting each step to 4
  // frames would reach only 4040 by then and leave the voice playing.
  EXPECT_TRUE(mixer.IsPlaying(once));
  for (int step = 0; step < 20; ++step) device.Advance(0.0001);
  EXPECT_FALSE(mixer.IsPlaying(once));
  device.Advance(3.0);
  EXPECT_TRUE(mixer.IsPlaying(looped));
}

std::uint32_t U32(const std::vector<char>& bytes, std::size_t at) {
  // Lowest byte first, as WAV stores numbers. Going through uint8_t first matters where char is
  // signed: 0x80 would otherwise widen to 0xFFFFFF80 and spoil the upper bytes.
  return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavWriterDeviceTest, RecordsTheMixAndWritesAWavOfTheRightLength) {
  WavWriterDevice device;
  Start(device.GetMixer(), Tone(0.25, 0.5f));
  device.Advance(0.5);
  ASSERT_EQ(device.RecordedFrames(), 24000u);
  // The recording interleaves two channels: 2 * 100 is the left sample of frame 100, and 2 * 12000
  // + 1 the right sample of the first frame after the 12000-frame tone.
  EXPECT_NEAR(device.Recorded()[2 * 100], 0.5f, 1e-6f);
  EXPECT_EQ(device.Recorded()[2 * 12000 + 1], 0.0f);

  const std::string path = ::testing::TempDir() + "wav_writer_device_test.wav";
  ASSERT_TRUE(device.WriteFile(path));
  const std::vector<char> bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 44u + 24000u * 2u * 2u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length.
  EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(U32(bytes, 24), 48000u);
  EXPECT_EQ(U32(bytes, 40), 24000u * 4u);
  std::remove(path.c_str());
}

TEST(WavFileTest, HeadersDescribeTheData) {
  const std::vector<float> samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
  struct Case { WavSampleFormat format; std::uint16_t tag; std::uint16_t bits; std::size_t dataAt; };
  // The PCM header has 12 bytes of RIFF and 24 of format before "data"; the float header is 14
  // bytes longer.
  const Case cases[] = {{WavSampleFormat::Pcm16, 1, 16, 36}, {WavSampleFormat::Float32, 3, 32, 50}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> raw = EncodeWav(samples.data(), 3, 2, 44100, c.format);
    const std::vector<char> bytes(raw.begin(), raw.end());
    const std::uint32_t bytesPerSample = c.bits / 8u;
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    // U32 reads four bytes, and the cast keeps the low two, which are the 16-bit field at that
    // offset.
    EXPECT_EQ(std::uint16_t(U32(bytes, 20)), c.tag);
    EXPECT_EQ(std::uint16_t(U32(bytes, 22)), 2);
    EXPECT_EQ(U32(bytes, 24), 44100u);
    EXPECT_EQ(U32(bytes, 28), 44100u * 2u * bytesPerSample);
    EXPECT_EQ(std::uint16_t(U32(bytes, 34)), c.bits);
    EXPECT_EQ(std::string(bytes.data() + c.dataAt, 4), "data");
    EXPECT_EQ(U32(bytes, c.dataAt + 4), 6u * bytesPerSample);
    EXPECT_EQ(bytes.size(), c.dataAt + 8 + 6 * bytesPerSample);
  }
  const std::vector<std::uint8_t> pcm = EncodeWav(samples.data(), 3, 2, 44100, WavSampleFormat::Pcm16);
  // Both directions scale by 32767, so -1.0 gives -32767 and not -32768.
  auto at = [&](int i) { return std::int16_t(pcm[std::size_t(44 + 2 * i)] | pcm[std::size_t(45 + 2 * i)] << 8); };
  EXPECT_EQ(at(1), 32767);
  EXPECT_EQ(at(2), -32767);
  EXPECT_EQ(at(4), 32767);  // clamped
  EXPECT_EQ(at(5), -32767);
}

TEST(WavFileTest, ASixteenBitClipIsWrittenAsItsFloatOriginal) {
  const std::vector<float> samples = {0.0f, 0.25f, -0.5f, 0.999f, -1.0f, 0.1234f};
  const std::string floatPath = ::testing::TempDir() + "wav_float_clip.wav";
  const std::string pcmPath = ::testing::TempDir() + "wav_pcm16_clip.wav";
  ASSERT_TRUE(WriteClipAsWav(*AudioClip::Make("float", samples, 2, 44100), floatPath));
  ASSERT_TRUE(WriteClipAsWav(*AudioClip::MakePcm16("pcm16", ToPcm16(samples), 2, 44100), pcmPath));
  // Equal bytes mean that the writer rounds float samples just as ToPcm16 does.
  EXPECT_EQ(ReadFile(pcmPath), ReadFile(floatPath));
  EXPECT_EQ(ReadFile(pcmPath).size(), 44u + 6u * 2u);
  std::remove(floatPath.c_str());
  std::remove(pcmPath.c_str());
}

}  // namespace
}  // namespace engine
