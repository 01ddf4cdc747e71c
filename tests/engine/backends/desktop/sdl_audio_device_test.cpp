/*
 * The SDL device is run in two ways: with a driver name that cannot open, where Advance alone
 * moves the voices on, and with SDL's dummy driver, where a callback thread plays them. The driver
 * is chosen through the environment, which has to be set before Open because SDL reads it when its
 * audio starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/backends/desktop/sdl_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

ClipRef Tone(double seconds, float value = 0.25f) {
  return AudioClip::Make("tone", std::vector<float>(std::size_t(seconds * 48000), value));
}

VoiceId Start(Mixer& mixer, ClipRef clip) {
  const VoiceId id = mixer.CreateVoice();
  mixer.SetClip(id, std::move(clip));
  mixer.Play(id);
  return id;
}

TEST(SdlAudioDeviceTest, WithoutADeviceItLogsOnceAndPlaysSilentlyInTime) {
  Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  SetDefaultLog(&log);
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner scope ends the device before the default log is taken away and destroyed.
    SdlAudioDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(log.Captured().size(), 1u);
    const VoiceId id = Start(device.GetMixer(), Tone(0.2));
    device.Advance(0.1);
    EXPECT_TRUE(device.GetMixer().IsPlaying(id));
    device.Advance(0.1);
    EXPECT_FALSE(device.GetMixer().IsPlaying(id));
  }
  SetDefaultLog(nullptr);
}

TEST(SdlAudioDeviceTest, CallbackThreadPlaysClipsToTheirEnd) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioDevice device;
  ASSERT_TRUE(device.Open());
  const VoiceId id = Start(device.GetMixer(), Tone(0.05));
  EXPECT_TRUE(device.GetMixer().IsPlaying(id));
  // Real time passes here, so the 0.05 s clip gets up to 5 s to end before the test fails instead
  // of hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.GetMixer().IsPlaying(id) && std::chrono::steady_clock::now() < giveUp) {
    device.Advance(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(device.GetMixer().IsPlaying(id));
}

}  // namespace
}  // namespace engine
