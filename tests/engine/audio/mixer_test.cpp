/*
 * Drives the engine's Mixer by its public calls and checks the sound it makes. A typical test
 * creates a voice, gives it a clip, starts it and then asks for a number of frames, so playback
 * moves on exactly as far as the test mixes. Most clips are ramps, whose sample value tells which
 * clip frame was heard. The output is interleaved stereo, so the left sample of frame f sits at
 * out[2 * f]. Later tests cover clips whose samples arrive after Play, through a device without
 * sound and from a second thread.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Serves as the sine generator's rate and as one second of output, so tone and duration checks
// rely on the mixer running at this rate.
constexpr int kRate = 48000;

// Sample k reads (k + from) * step: easy to tell where playback is.
std::vector<float> RampSamples(int frames, float step = 0.001f, int from = 0) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  // With from = 1 the first sample is one step instead of 0, which lets a test tell the clip's
  // first frame from silence.
  for (int k = 0; k < frames; ++k) samples[std::size_t(k)] = float(k + from) * step;
  return samples;
}

// Starts at exactly 0, so its first frame looks like silence; 1000 frames climb to 0.999 and stay
// below full scale.
ClipRef Ramp(int frames, float step = 0.001f) { return AudioClip::Make("ramp", RampSamples(frames, step)); }

// The phase is computed in double and the result narrowed at the end, so it stays accurate over a
// long clip. At 1000 Hz one period is 48 samples.
ClipRef Sine(int frames, float hz, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k)
    samples[std::size_t(k)] = amplitude * float(std::sin(2.0 * M_PI * hz * k / kRate));
  return AudioClip::Make("sine", std::move(samples));
}

// Mixing also advances the playing voices, so tests call this and drop the result simply to let
// playback time pass.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(std::size_t(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

// The clip goes in before Play because setting a new clip stops the voice. It is moved on to the
// mixer, so the helper keeps no reference that would hold a replaced clip alive.
VoiceId PlayingVoice(Mixer& mixer, ClipRef clip, bool loop = false) {
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, std::move(clip));
  mixer.SetLoop(id, loop);
  mixer.Play(id);
  return id;
}

TEST(MixerTest, VolumeIsHeldWithinZeroToOneAndReadBackAsStored) {
  struct Case { float set; float read; };
  // NaN fails every ordered comparison, so a clamp cannot be assumed to catch it; the last row
  // requires it to be stored as 0.
  const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.35f, 0.35f}, {1.0f, 1.0f},
                        {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  Mixer mixer;
  const VoiceId id = mixer.CreateVoice();
  EXPECT_FLOAT_EQ(mixer.Volume(id), 1.0f);
  for (const Case& c : cases) {
    mixer.SetVolume(id, c.set);
    EXPECT_FLOAT_EQ(mixer.Volume(id), c.read) << "set " << c.set;
  }
}

TEST(MixerTest, VolumeScalesTheOutput) {
  Mixer mixer;
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, Ramp(100));
  mixer.SetVolume(id, 0.5f);
  mixer.Play(id);
  const std::vector<float> out = MixFrames(mixer, 10);
  // Frame 8 of the ramp is 8 * 0.001 = 0.008, halved to 0.004 by the volume. Both channels carry
  // it because a mono clip goes to left and right alike.
  EXPECT_NEAR(out[2 * 8], 0.5f * 0.008f, 1e-6f);
  EXPECT_NEAR(out[2 * 8 + 1], 0.5f * 0.008f, 1e-6f);
}

TEST(MixerTest, PlayRestartsFromTheBeginning) {
  Mixer mixer;
  const VoiceId id = PlayingVoice(mixer, Ramp(1000));
  MixFrames(mixer, 300);
  // Makes sure the second Play hits a voice that is still running, 300 frames into 1000, and not
  // one that has ended.
  ASSERT_TRUE(mixer.IsPlaying(id));
  mixer.Play(id);
  const std::vector<float> out = MixFrames(mixer, 4);
  // Frame f is back at f * 0.001; a voice that had merely carried on would give about 0.300 here.
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(out[2 * std::size_t(f)], 0.001f * float(f), 1e-6f);
}

TEST(MixerTest, StopSilencesAndEndsPlaying) {
  Mixer mixer;
  const VoiceId id = PlayingVoice(mixer, Ramp(1000));
  MixFrames(mixer, 10);
  mixer.Stop(id);
  // The answer changes at once, without another Mix in between.
  EXPECT_FALSE(mixer.IsPlaying(id));
  for (float s : MixFrames(mixer, 10)) EXPECT_EQ(s, 0.0f);
}

TEST(MixerTest, ClipWithoutLoopEndsAndLoopingClipContinuesPastTheEnd) {
  Mixer mixer;
  const VoiceId once = PlayingVoice(mixer, Ramp(100));
  // 99 of 100 frames leave one to play. The single frame after that must end the voice, so the end
  // is reported by the mix that uses up the last sample and not by the next one.
  MixFrames(mixer, 99);
  EXPECT_TRUE(mixer.IsPlaying(once));
  MixFrames(mixer, 1);
  EXPECT_FALSE(mixer.IsPlaying(once));
  for (float s : MixFrames(mixer, 10)) EXPECT_EQ(s, 0.0f);

  Mixer loopMixer;
  const VoiceId looped = PlayingVoice(loopMixer, Ramp(100), true);
  const std::vector<float> out = MixFrames(loopMixer, 250);
  EXPECT_TRUE(loopMixer.IsPlaying(looped));
  // Frame 150 is 50 frames into the second pass, hence 0.050; frame 249 is 49 frames into the
  // third, hence 0.049.
  EXPECT_NEAR(out[2 * 150], 0.050f, 1e-6f);
  EXPECT_NEAR(out[2 * 249], 0.049f, 1e-6f);
}

TEST(MixerTest, MutedVoiceIsSilentButAdvances) {
  Mixer mixer;
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, Ramp(1000));
  mixer.SetMute(id, true);
  mixer.Play(id);
  for (float s : MixFrames(mixer, 400)) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(id));
  mixer.SetMute(id, false);
  // After 400 muted frames the last of these 300 is clip frame 400 + 299 = 699. Looking that late
  // gives the glide time to finish before the level is compared.
  const std::vector<float> out = MixFrames(mixer, 300);
  // Unmuting glides in, then plays on from where the muted voice had got to.
  EXPECT_NEAR(out[2 * 299], 0.001f * 699.0f, 1e-5f);
  // 700 of 1000 clip frames are used by now, so exactly 300 more end the voice; this works out
  // only if the muted frames counted.
  MixFrames(mixer, 300);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(MixerTest, PitchScalesDuration) {
  struct Case { float pitch; int endsAfter; };
  // The duration is the clip length divided by the pitch: 1000 / 0.5 = 2000 output frames and 1000
  // / 2 = 500. Each case is checked one frame before the end and at the end, so an error of one
  // frame either way fails.
  const Case cases[] = {{0.5f, 2000}, {1.0f, 1000}, {2.0f, 500}};
  for (const Case& c : cases) {
    Mixer mixer;
    const VoiceId id = mixer.CreateVoice();
    mixer.SetClip(id, Ramp(1000));
    mixer.SetPitch(id, c.pitch);
    mixer.Play(id);
    MixFrames(mixer, c.endsAfter - 1);
    EXPECT_TRUE(mixer.IsPlaying(id)) << "pitch " << c.pitch;
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(id)) << "pitch " << c.pitch;
  }
}

TEST(MixerTest, PitchTwoRaisesAToneByAnOctave) {
  Mixer mixer;
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, Sine(kRate, 1000.0f));
  mixer.SetPitch(id, 2.0f);
  mixer.Play(id);
  // A quarter second of output at double speed uses half of the one-second clip, so the tone
  // cannot run out while crossings are counted.
  const std::vector<float> out = MixFrames(mixer, kRate / 4);
  int crossings = 0;
  // Compares the sign of each left sample with the one before it, starting at frame 1 so that
  // there is a previous frame.
  for (std::size_t f = 1; f < out.size() / 2; ++f)
    if ((out[2 * f - 2] < 0.0f) != (out[2 * f] < 0.0f)) ++crossings;
  // A quarter second of 2 kHz crosses zero 1000 times.
  EXPECT_NEAR(crossings, 1000, 2);
}

TEST(MixerTest, StereoClipKeepsItsChannelsApart) {
  Mixer mixer;
  PlayingVoice(mixer, AudioClip::Make("stereo", {0.1f, -0.2f, 0.1f, -0.2f, 0.1f, -0.2f}, 2));
  const std::vector<float> out = MixFrames(mixer, 2);
  // Looks at frame 1, the pair out[2] and out[3]. Channels blended to mono would read -0.05 on
  // both sides.
  EXPECT_NEAR(out[2], 0.1f, 1e-6f);
  EXPECT_NEAR(out[3], -0.2f, 1e-6f);
}

// 16-bit clips play as their float originals do, to the last step of their samples, at pitch 1
// and resampled, mono and stereo, up to the loop point and past it.
TEST(MixerTest, SixteenBitClipsSoundAsTheirFloatOriginals) {
  struct Case { int channels; float pitch; };
  const Case cases[] = {{1, 1.0f}, {2, 1.0f}, {1, 0.7f}, {2, 1.3f}};
  for (const Case& c : cases) {
    // 600 frames per channel against 1000 mixed frames takes every case past the loop point: pitch
    // 0.7 uses 700 clip frames, pitch 1.3 uses 1300.
    std::vector<float> samples(std::size_t(600 * c.channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.6f * std::sin(0.05f * float(i));
    Mixer floatMixer, pcmMixer;
    floatMixer.SetPitch(PlayingVoice(floatMixer, AudioClip::Make("float", samples, c.channels), true), c.pitch);
    pcmMixer.SetPitch(PlayingVoice(pcmMixer, AudioClip::MakePcm16("pcm16", ToPcm16(samples), c.channels), true),
                      c.pitch);
    const std::vector<float> expected = MixFrames(floatMixer, 1000);
    const std::vector<float> heard = MixFrames(pcmMixer, 1000);
    float largest = 0.0f;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      // The tolerance is one and a half steps of a 16-bit sample, about 0.00005.
      ASSERT_NEAR(heard[i], expected[i], 1.5f / 32767.0f) << c.channels << " channels, pitch " << c.pitch << ", " << i;
      largest = std::max(largest, std::fabs(heard[i]));
    }
    // Two silent mixers would also agree with each other, so the loudest sample has to come near
    // the 0.6 of the source.
    EXPECT_GT(largest, 0.5f) << "it is heard";
  }
}

TEST(MixerTest, LimiterKeepsThirtyTwoLoudVoicesWithinFullScale) {
  Mixer mixer;
  for (int v = 0; v < 32; ++v) {
    // Full-amplitude tones from 110 Hz to 1257 Hz, pitched apart as well, add up far beyond full
    // scale unless the limiter steps in.
    const VoiceId id = PlayingVoice(mixer, Sine(kRate, 110.0f + 37.0f * float(v), 1.0f), true);
    mixer.SetPitch(id, 1.0f + 0.01f * float(v));
  }
  const std::vector<float> out = MixFrames(mixer, kRate);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, 1.0f);
  // The lower bound rejects a limiter that keeps within range by making the mix nearly silent.
  EXPECT_GT(peak, 0.6f);
}

TEST(MixerTest, QuietMixPassesTheLimiterUnchanged) {
  Mixer mixer;
  // Two equal sines in phase peak at 0.6 together, still below full scale, so each output sample
  // should be plainly twice the source sample.
  PlayingVoice(mixer, Sine(1000, 440.0f, 0.3f));
  PlayingVoice(mixer, Sine(1000, 440.0f, 0.3f));
  const ClipRef reference = Sine(1000, 440.0f, 0.3f);
  const std::vector<float> out = MixFrames(mixer, 1000);
  for (int f = 0; f < 1000; f += 7)
    EXPECT_NEAR(out[2 * std::size_t(f)], 2.0f * reference->Samples()[std::size_t(f)], 1e-5f);
}

TEST(MixerTest, NewClipStopsTheVoiceAndOldClipIsFreedOnceReplaced) {
  Mixer mixer;
  ClipRef first = Ramp(1000);
  // Watches the clip without owning it. Once first is moved into the voice, the test holds no
  // strong reference, so expiry depends on the mixer alone.
  std::weak_ptr<const AudioClip> watch = first;
  const VoiceId id = PlayingVoice(mixer, std::move(first));
  MixFrames(mixer, 10);
  mixer.SetClip(id, Ramp(500));
  EXPECT_FALSE(mixer.IsPlaying(id));
  // Not freed before the audio side has let go of it.
  EXPECT_FALSE(watch.expired());
  // The order matters: the mix lets the audio side take up the new clip, and the collection after
  // it is where the old one's last reference goes.
  MixFrames(mixer, 10);
  mixer.CollectRetiredClips();
  EXPECT_TRUE(watch.expired());
}

TEST(MixerTest, ReleasedVoiceIdNamesNothingAndItsSlotIsReused) {
  Mixer mixer;
  const VoiceId first = PlayingVoice(mixer, Ramp(1000), true);
  mixer.ReleaseVoice(first);
  EXPECT_FALSE(mixer.IsAlive(first));
  EXPECT_FALSE(mixer.IsPlaying(first));
  // A write through the released id has to be ignored. If it reached the slot, the next voice to
  // use that slot could start at 0.2 instead of 1.
  mixer.SetVolume(first, 0.2f);
  const VoiceId second = mixer.CreateVoice();
  // The new voice takes over the slot but none of its state: volume is 1 and nothing plays,
  // although the released voice was looping.
  EXPECT_EQ(second.index, first.index);
  EXPECT_TRUE(mixer.IsAlive(second));
  EXPECT_FLOAT_EQ(mixer.Volume(second), 1.0f);
  EXPECT_FALSE(mixer.IsPlaying(second));
  for (float s : MixFrames(mixer, 16)) EXPECT_EQ(s, 0.0f);
}

TEST(MixerTest, RunningOutOfVoicesLogsOnceAndGivesAnInvalidId) {
  Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  // Installed before the mixer is used, so that the message about running out of voices lands in
  // this capture.
  SetDefaultLog(&log);
  Mixer mixer;
  for (int v = 0; v < Mixer::kMaxVoices; ++v) ASSERT_TRUE(mixer.CreateVoice().Valid());
  const VoiceId none = mixer.CreateVoice();
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(log.Captured().size(), 1u);
  // An invalid id may be passed on by a caller that did not check it: Play does nothing and
  // IsPlaying answers false.
  mixer.Play(none);
  EXPECT_FALSE(mixer.IsPlaying(none));
  // The log is a local of this test, so the default must not point at it once the test returns.
  SetDefaultLog(nullptr);
}

TEST(MixerTest, ManyCommandsBetweenMixesAllArrive) {
  Mixer mixer;
  const VoiceId id = PlayingVoice(mixer, Ramp(100));
  for (int i = 0; i < 5000; ++i) mixer.SetVolume(id, float(i % 10) / 10.0f);
  // The loop ends on 4999 % 10 / 10 = 0.9, so hearing 0.25 proves that this last command arrived,
  // and arrived after the others.
  mixer.SetVolume(id, 0.25f);
  // The overflow waits on the main side and goes over a batch per frame.
  for (int frame = 0; frame < 8; ++frame) {
    MixFrames(mixer, 1);
    mixer.CollectRetiredClips();
  }
  // Starts the clip over, so output frame 50 is clip frame 50 again: 0.050 * 0.25 = 0.0125.
  mixer.Play(id);
  const std::vector<float> out = MixFrames(mixer, 300);
  EXPECT_NEAR(out[2 * 50], 0.25f * 0.050f, 1e-6f);
}

TEST(MixerTest, AVoiceWaitsSilentAtTheStartAndPlaysAllOfTheClipOnceItArrives) {
  Mixer mixer;
  // The test keeps a non-const pointer to the clip it shares with the voice, so it can fill in the
  // samples later.
  const std::shared_ptr<AudioClip> clip = AudioClip::MakePending("late");
  const VoiceId id = PlayingVoice(mixer, clip);
  for (float s : MixFrames(mixer, 500)) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(id)) << "asked to play, waiting for its samples";

  clip->Fill(RampSamples(300, 0.001f, 1));
  const std::vector<float> out = MixFrames(mixer, 400);
  // Output frame 0 must already be the first sample, 0.001: the 500 silent frames used up none of
  // the clip.
  for (int f = 0; f < 300; f += 37) EXPECT_NEAR(out[2 * std::size_t(f)], 0.001f * float(f + 1), 1e-6f) << f;
  EXPECT_EQ(out[2 * 300], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(id)) << "ends with the clip's own end";
}

TEST(MixerTest, HeadlessPlaybackAlsoWaitsForTheSamples) {
  NullAudioDevice device;
  const std::shared_ptr<AudioClip> clip = AudioClip::MakePending("late");
  const VoiceId id = PlayingVoice(device.GetMixer(), clip);
  // Far longer than the clip will turn out to be; a device that counted this time as playback
  // would have ended the voice.
  device.Advance(5.0);
  EXPECT_TRUE(device.GetMixer().IsPlaying(id));
  // 48000 samples last one second. 0.99 s leaves a hundredth of a second to play, and the next
  // 0.02 s goes past the end.
  clip->Fill(std::vector<float>(48000, 0.1f));
  device.Advance(0.99);
  EXPECT_TRUE(device.GetMixer().IsPlaying(id)) << "the whole second still plays";
  device.Advance(0.02);
  EXPECT_FALSE(device.GetMixer().IsPlaying(id));
}

TEST(MixerTest, StoppingAWaitingVoiceKeepsItSilentWhenTheSamplesCome) {
  Mixer mixer;
  const std::shared_ptr<AudioClip> clip = AudioClip::MakePending("late");
  // Looping, so a voice that did start by mistake would still be playing at the final check.
  const VoiceId id = PlayingVoice(mixer, clip, true);
  MixFrames(mixer, 64);
  mixer.Stop(id);
  // This ramp contains no zero sample, so a voice that ignored the stop would be heard from its
  // first frame.
  clip->Fill(RampSamples(100, 0.001f, 1));
  for (float s : MixFrames(mixer, 200)) EXPECT_EQ(s, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

// The samples arrive from another thread while the audio side mixes on its own: every block it
// makes is silence until it sees them, and from then on the clip from its first sample, whole.
TEST(MixerTest, SamplesFilledOnAWorkerReachAMixingAudioThreadWhole) {
  constexpr int kBlock = 64;
  constexpr int kFrames = 20000;
  // Starting at 1 leaves no zero in the ramp, so the first non-zero sample heard marks the start
  // of the clip. It climbs to 0.4, below full scale.
  const std::vector<float> ramp = RampSamples(kFrames, 0.00002f, 1);
  Mixer mixer;
  const std::shared_ptr<AudioClip> clip = AudioClip::MakePending("late");
  const VoiceId id = PlayingVoice(mixer, clip);

  std::atomic<bool> filled{false};
  std::vector<float> heard;
  std::thread audio([&] {
    std::vector<float> block(kBlock * 2);
    // Until the samples are in, then long enough to hear all of them.
    int blocksAfter = 0;
    // 20000 / 64 + 2 gives 314 blocks. The first one counted may have been mixed before the
    // samples came, but the other 313 hold 20032 frames, enough for all 20000.
    while (blocksAfter < kFrames / kBlock + 2) {
      mixer.Mix(block.data(), kBlock);
      for (int f = 0; f < kBlock; ++f) heard.push_back(block[std::size_t(2 * f)]);
      // Read after the block is mixed, so every block that follows a true reading is sure to begin
      // with the samples in place.
      if (filled.load()) ++blocksAfter;
    }
  });
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clip->Fill(ramp);
    // Set after Fill returns; the other way round, the audio thread could start its countdown too
    // early and stop before the clip's end.
    filled.store(true);
  });
  // The audio loop ends only after the flag is set. Once both threads are joined, the test may
  // read heard without a lock.
  worker.join();
  audio.join();

  std::size_t first = 0;
  while (first < heard.size() && heard[first] == 0.0f) ++first;
  ASSERT_LT(first, heard.size()) << "the clip was heard";
  // The mixer takes notice of arriving samples at the start of a block, not in the middle of one.
  EXPECT_EQ(first % kBlock, 0u) << "it starts with a block";
  ASSERT_GE(heard.size() - first, std::size_t(kFrames));
  // Exact equality is meant: at full volume and pitch 1 the samples must come through bit for bit,
  // with none lost or repeated.
  for (int k = 0; k < kFrames; ++k) ASSERT_EQ(heard[first + std::size_t(k)], ramp[std::size_t(k)]) << k;
  EXPECT_FALSE(mixer.IsPlaying(id));
}

}  // namespace
}  // namespace engine
