#pragma once
// The desktop device: SDL2's default output, float32 stereo at 48 kHz, with the mixer running in
// SDL's audio callback. If no device can be opened, one log line says so and the game runs
// silent, advancing playback with time exactly like the headless device.

#include <cstdint>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;

  // Opens the default output and starts the callback; false (and silent play) on failure.
  bool Open();
  void Close();
  bool IsOpen() const { return device_ != 0; }
  std::uint32_t DeviceId() const { return device_; }

  void Advance(double unscaledSeconds) override;
  // For SDL_AUDIODEVICEREMOVED: when the default output went away, open the new default.
  void OnDeviceRemoved(std::uint32_t which);

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  bool initialisedSubsystem_ = false;
  FrameCounter silentCounter_;
};

}  // namespace engine
