#pragma once
// The browser's device: one Web Audio context fed by the mixer on the main thread (the page has no
// threads). Every frame, and from a page timer between frames (animation frames come late when
// drawing is slow, timers do not), the queue is topped up: blocks of kBlockFrames are mixed and
// scheduled each right after the one before, enough to cover the longest recent gap between two
// top-ups. Until a tap unlocks the context (browsers start it suspended) playback advances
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
  // Main thread, from the page's timer: tops up the queue when the context plays.
  void TopUp();

  // Stops and restarts the output (the page was hidden or shown); nothing counts as an underrun
  // across the break.
  void Suspend();
  void Resume();

  // Times the queued sound ran dry while the context was playing.
  std::int64_t underruns() const { return underruns_; }
  std::int64_t blocksPlayed() const { return blocks_; }
  // "suspended", "running" or "closed", as the context says; "none" without Web Audio.
  const char* state() const;
  // The longest recent time between two top-ups, in seconds.
  double recentGap() const { return recentGap_; }
  // Seconds of sound queued ahead of the context's clock.
  double queuedSeconds() const;

 private:

  FrameCounter silentCounter_;
  std::vector<float> block_;
  std::int64_t underruns_ = 0;
  std::int64_t blocks_ = 0;
  double recentGap_ = 0.0;   // seconds, the longest recent time between two top-ups
  double lastTopUp_ = 0.0;   // page milliseconds
  double startedAt_ = 0.0;   // page milliseconds when the sound last started
  bool playing_ = false;
  bool held_ = false;  // the page is hidden
};

}  // namespace engine
