#pragma once
// The browser's device: one Web Audio context fed by the mixer on the main thread (the page has no
// threads). Every frame Advance mixes blocks of kBlockFrames and schedules each as a buffer right
// after the one before, keeping enough sound queued to cover the longest recent gap between
// frames. Until a tap unlocks the context (browsers start it suspended) playback advances
// silently, as on the headless device, so clips still end on time.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
 public:
  static constexpr int kBlockFrames = 1024;

  WebAudioDevice();
  ~WebAudioDevice() override;

  // Main thread, once per frame.
  void Advance(double unscaledSeconds) override;

  // Stops and restarts the output (the page was hidden or shown); nothing counts as an underrun
  // across the break.
  void Suspend();
  void Resume();

  // Times the queued sound ran dry while the context was playing.
  std::int64_t underruns() const { return underruns_; }
  std::int64_t blocksPlayed() const { return blocks_; }
  // "suspended", "running" or "closed", as the context says; "none" without Web Audio.
  const char* state() const;
  // Seconds of sound queued ahead of the context's clock.
  double queuedSeconds() const;

 private:
  void Schedule(double unscaledSeconds);

  FrameCounter silentCounter_;
  std::vector<float> block_;
  std::int64_t underruns_ = 0;
  std::int64_t blocks_ = 0;
  double recentGap_ = 0.0;
  bool playing_ = false;
};

}  // namespace engine
