#include "engine/backends/web/web_audio_device.h"

// Needs Web Audio (AudioContext); without it the game plays silent. Lacks an audio thread: the
// mix runs between frames, so the queue must outlast the slowest frame.

#include <algorithm>

#include <emscripten/emscripten.h>

namespace engine {

namespace {

constexpr double kStartLatencySeconds = 0.03;
constexpr int kMinQueuedBlocks = 4;
constexpr double kMaxQueuedSeconds = 0.5;
// How slowly the remembered longest gap between top-ups fades (per top-up).
constexpr double kGapMemory = 0.998;
constexpr int kTopUpIntervalMs = 20;
// The first seconds after the sound starts are the page's busiest (the tap that starts it also
// asks for fullscreen, and the canvas is sized anew): the queue runs deeper meanwhile.
constexpr double kStartCushionSeconds = 0.2;
constexpr double kStartCushionMs = 3000.0;

// The device the page timer feeds, set by the newest constructor; null makes the timer's call do
// nothing.
WebAudioDevice* topUpDevice = nullptr;

EM_JS(void, sw_audio_start_timer, (int intervalMs), {
  setInterval(function () { Module._steelwave_audio_top_up(); }, intervalMs);
});

// Returns the context's sample rate, or 0 when the browser has no Web Audio.
EM_JS(int, sw_audio_create, (int wantedRate), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx;
  try {
    ctx = new Context({sampleRate: wantedRate, latencyHint: 'interactive'});
  } catch (e) {
    // Second try without options, for a browser that refuses the wanted rate. The context then
    // picks its own rate, which is why the real one is returned and given to the mixer.
    ctx = new Context();
  }
  Module.steelwaveAudio = {
    ctx: ctx,
    next: 0,
    held: false,
    unlocked: false,
    unlock: function() {
      this.unlocked = true;
      // A page on hold stays suspended even when unlocked; sw_audio_hold(0) resumes it later.
      if (!this.held && ctx.state !== 'running') ctx.resume();
    }
  };
  return ctx.sampleRate | 0;
});

EM_JS(int, sw_audio_state, (), {
  var audio = Module.steelwaveAudio;
  if (!audio) return 0;
  switch (audio.ctx.state) {
    case 'suspended': return 1;
    case 'running': return 2;
    default: return 3;
  }
});

// Negative once the clock has passed the end of the last scheduled buffer, which means the queue
// ran dry.
EM_JS(double, sw_audio_ahead, (), {
  var audio = Module.steelwaveAudio;
  return audio.next - audio.ctx.currentTime;
});

EM_JS(void, sw_audio_restart, (double latency), {
  var audio = Module.steelwaveAudio;
  audio.next = audio.ctx.currentTime + latency;
});

// Plays `frames` frames of interleaved stereo from the heap right after what is queued.
EM_JS(void, sw_audio_push, (const float* samples, int frames), {
  var audio = Module.steelwaveAudio;
  var ctx = audio.ctx;
  var buffer = ctx.createBuffer(2, frames, ctx.sampleRate);
  var left = buffer.getChannelData(0);
  var right = buffer.getChannelData(1);
  var base = samples >> 2;
  for (var i = 0; i < frames; ++i) {
    // The heap address was divided by 4 to index floats; frame i has its left sample at 2i and its
    // right at 2i + 1.
    left[i] = HEAPF32[base + 2 * i];
    right[i] = HEAPF32[base + 2 * i + 1];
  }
  var source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  source.start(audio.next);
  audio.next += frames / ctx.sampleRate;
});

EM_JS(void, sw_audio_hold, (int hold), {
  var audio = Module.steelwaveAudio;
  if (!audio) return;
  audio.held = !!hold;
  if (hold) {
    if (audio.ctx.state === 'running') audio.ctx.suspend();
  } else if (audio.unlocked) {
    audio.ctx.resume();
  }
});

int ContextRate() {
  const int rate = sw_audio_create(Mixer::kDefaultSampleRate);
  return rate > 0 ? rate : Mixer::kDefaultSampleRate;
}

}  // namespace

WebAudioDevice::WebAudioDevice()
    : AudioDevice(ContextRate()), silentCounter_(GetMixer().SampleRate()),
      block_(std::size_t(kBlockFrames) * Mixer::kOutputChannels) {
  const bool first = topUpDevice == nullptr;
  topUpDevice = this;
  if (first) sw_audio_start_timer(kTopUpIntervalMs);
}

WebAudioDevice::~WebAudioDevice() {
  // A device made later may have taken the slot, and it must keep its timer calls.
  if (topUpDevice == this) topUpDevice = nullptr;
}

const char* WebAudioDevice::state() const {
  switch (sw_audio_state()) {
    case 0: return "none";
    case 1: return "suspended";
    case 2: return "running";
    default: return "closed";
  }
}

double WebAudioDevice::queuedSeconds() const { return playing_ ? std::max(0.0, sw_audio_ahead()) : 0.0; }

void WebAudioDevice::Suspend() {
  held_ = true;
  // Makes the next TopUp start a new queue, so the time on hold enters neither the gap nor the
  // underrun count.
  playing_ = false;
  sw_audio_hold(1);
}

void WebAudioDevice::Resume() {
  held_ = false;
  sw_audio_hold(0);
}

void WebAudioDevice::Advance(double unscaledSeconds) {
  if (held_ || sw_audio_state() != 2) {
    playing_ = false;
    // The counter turns the elapsed time into mixer frames to skip.
    GetMixer().Skip(silentCounter_.Take(unscaledSeconds));
  } else {
    TopUp();
  }
  GetMixer().CollectRetiredClips();
}

void WebAudioDevice::TopUp() {
  if (held_ || sw_audio_state() != 2) return;
  const double now = emscripten_get_now();
  if (!playing_) {
    sw_audio_restart(kStartLatencySeconds);
    playing_ = true;
    recentGap_ = 0.0;
    startedAt_ = now;
  } else {
    recentGap_ = std::max((now - lastTopUp_) / 1000.0, recentGap_ * kGapMemory);
    if (sw_audio_ahead() < 0.0) {
      ++underruns_;
      sw_audio_restart(kStartLatencySeconds);
    }
  }
  lastTopUp_ = now;
  const double block = double(kBlockFrames) / GetMixer().SampleRate();
  double lead = std::clamp(1.5 * recentGap_ + block, kMinQueuedBlocks * block, kMaxQueuedSeconds);
  if (now - startedAt_ < kStartCushionMs) lead = std::max(lead, kStartCushionSeconds);
  while (sw_audio_ahead() < lead) {
    GetMixer().Mix(block_.data(), kBlockFrames);
    sw_audio_push(block_.data(), kBlockFrames);
    ++blocks_;
  }
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_audio_top_up() {
  if (engine::topUpDevice) engine::topUpDevice->TopUp();
}
