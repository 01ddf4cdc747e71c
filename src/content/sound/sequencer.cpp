#include "content/sound/sequencer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <utility>

#include "engine/synth/delay.h"
#include "engine/synth/reverb.h"
#include "engine/synth/synth_math.h"
#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace content::sound {

using namespace engine::synth;

namespace {

// The cancel flag of the render scope open on this thread, if any.
thread_local const std::atomic<bool>* renderCancel = nullptr;

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  return x;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Track::Track(std::string name, Instrument instrument, TrackMix mix)
    : name_(std::move(name)), instrument_(std::move(instrument)), mix_(mix) {}

Track& Track::Note(double beat, int midi, double beats, float velocity) {
  notes_.push_back({std::max(0.0, beat), beats, std::clamp(midi, 0, 127), velocity});
  return *this;
}

Track& Track::Note(double beat, std::string_view pitch, double beats, float velocity) {
  const std::optional<int> midi = MidiFromName(pitch);
  if (!midi) {
    engine::DefaultLog().Warning("Music track " + name_ + ": unknown pitch " + std::string(pitch));
    return *this;
  }
  return Note(beat, *midi, beats, velocity);
}

Track& Track::Chord(double beat, std::initializer_list<std::string_view> pitches, double beats,
                    float velocity) {
  for (std::string_view pitch : pitches) Note(beat, pitch, beats, velocity);
  return *this;
}

double Track::Phrase(double beat, std::string_view text, float velocity) {
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view token = Trim(text.substr(0, space));
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (token.empty()) continue;
    const std::size_t colon = token.find(':');
    double beats = 1.0;
    std::string_view pitches = token;
    if (colon != std::string_view::npos) {
      pitches = token.substr(0, colon);
      const std::string_view length = token.substr(colon + 1);
      const auto parsed = std::from_chars(length.data(), length.data() + length.size(), beats);
      if (parsed.ec != std::errc() || beats <= 0.0) {
        engine::DefaultLog().Warning("Music track " + name_ + ": bad length in " +
                                     std::string(token));
        beats = 1.0;
      }
    }
    if (pitches != "r") {
      while (!pitches.empty()) {
        const std::size_t plus = pitches.find('+');
        Note(beat, pitches.substr(0, plus), beats, velocity);
        pitches = plus == std::string_view::npos ? std::string_view() : pitches.substr(plus + 1);
      }
    }
    beat += beats;
  }
  return beat;
}

Track& Track::Steps(double beat, double stepBeats, std::string_view pattern, int midi,
                    float velocity) {
  for (std::size_t step = 0; step < pattern.size(); ++step) {
    const char c = pattern[step];
    if (c == 'x' || c == 'o')
      Note(beat + double(step) * stepBeats, midi, stepBeats, c == 'x' ? velocity : velocity * 0.55f);
  }
  return *this;
}

Sequencer::Sequencer(double bpm, std::uint64_t seed) : bpm_(bpm), seed_(seed) {}

Track& Sequencer::AddTrack(std::string name, Instrument instrument, TrackMix mix) {
  return tracks_.emplace_back(std::move(name), std::move(instrument), mix);
}

void Sequencer::ScratchSeconds(double seconds) { scratchSeconds_ = std::max(0.0, seconds); }

void Sequencer::RenderThreads(int count) { renderThreads_ = std::max(1, count); }

std::vector<Sequencer::Scheduled> Sequencer::Schedule(std::size_t frames) const {
  const double secondsPerBeat = SecondsPerBeat();
  std::vector<Scheduled> notes;
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    const std::vector<SequencedNote>& track = tracks_[t].Notes();
    for (std::size_t n = 0; n < track.size(); ++n) {
      const std::size_t start = std::size_t(std::llround(track[n].beat * secondsPerBeat * kSampleRate));
      if (start < frames) notes.push_back({int(t), n, start, std::max(0.0, track[n].beats * secondsPerBeat)});
    }
  }
  // In time order, so everything before the next note's start is final once the notes before it
  // are mixed.
  std::sort(notes.begin(), notes.end(), [](const Scheduled& a, const Scheduled& b) {
    return std::tie(a.startFrame, a.track, a.note) < std::tie(b.startFrame, b.track, b.note);
  });
  return notes;
}

RenderCancelScope::RenderCancelScope(const std::atomic<bool>& cancel) : previous_(renderCancel) {
  renderCancel = &cancel;
}

RenderCancelScope::~RenderCancelScope() { renderCancel = previous_; }

void Sequencer::RenderNote(const Scheduled& scheduled, std::vector<float>& out) const {
  const Track& track = tracks_[std::size_t(scheduled.track)];
  const SequencedNote& sequenced = track.Notes()[scheduled.note];
  NoteEvent event;
  event.midi = sequenced.midi;
  event.hz = MidiToHz(float(sequenced.midi));
  event.seconds = float(sequenced.beats * SecondsPerBeat());
  event.velocity = sequenced.velocity;
  event.seed = MixSeed(MixSeed(seed_, std::uint64_t(scheduled.track)), scheduled.note);
  track.GetInstrument()(event, out);
}

namespace {

// The finished piece, interleaved stereo. What rings past the end of a looping piece is kept
// apart and laid over its start when the piece is taken, so every sample's sum comes out the
// same however the notes were batched.
class PieceBuffer {
 public:
  PieceBuffer(std::size_t length, std::size_t frames, bool loop)
      : samples_((loop ? length : frames) * 2, 0.0f), overhang_(loop ? (frames - length) * 2 : 0, 0.0f) {}

  // The stereo frames from time-line frame at on, as many as follow in one buffer (at most
  // wanted).
  float* Run(std::size_t at, std::size_t wanted, std::size_t& run) {
    const std::size_t frames = samples_.size() / 2;
    if (at < frames) {
      run = std::min(wanted, frames - at);
      return samples_.data() + 2 * at;
    }
    run = std::min(wanted, overhang_.size() / 2 - (at - frames));
    return overhang_.data() + 2 * (at - frames);
  }

  void Add(std::size_t at, const float* mono, std::size_t count, float left, float right) {
    while (count > 0) {
      std::size_t run = 0;
      float* to = Run(at, count, run);
      for (std::size_t i = 0; i < run; ++i) {
        to[2 * i] += mono[i] * left;
        to[2 * i + 1] += mono[i] * right;
      }
      mono += run;
      at += run;
      count -= run;
    }
  }

  std::vector<float> Take() {
    if (!samples_.empty())
      for (std::size_t i = 0; i < overhang_.size(); ++i) samples_[i % samples_.size()] += overhang_[i];
    overhang_ = std::vector<float>();
    return std::move(samples_);
  }

 private:
  std::vector<float> samples_;
  std::vector<float> overhang_;
};

// The reverb and echo sends of the time line from its first unfinished frame on. Frames are
// run through the effects (which add to the piece) once nothing more can be added to them, and
// dropped then.
class Sends {
 public:
  Sends(Reverb& reverb, Delay& delay) : reverb_(reverb), delay_(delay) {}

  void Add(std::size_t at, const float* mono, std::size_t count, float reverbGain, float delayGain) {
    const std::size_t from = at - first_;
    Grow(from + count);
    for (std::size_t i = 0; i < count; ++i) {
      reverbSend_[from + i] += mono[i] * reverbGain;
      delaySend_[from + i] += mono[i] * delayGain;
    }
  }

  // The first frame not yet run through the effects.
  std::size_t First() const { return first_; }

  // Every frame before end is complete.
  void Finish(std::size_t end, PieceBuffer& out) {
    if (end <= first_) return;
    const std::size_t count = end - first_;
    Grow(count);
    for (std::size_t done = 0; done < count;) {
      std::size_t run = 0;
      float* to = out.Run(first_ + done, count - done, run);
      reverb_.ProcessBuffer(reverbSend_.data() + done, to, run);
      const float* send = delaySend_.data() + done;
      for (std::size_t i = 0; i < run; ++i) delay_.Process(send[i], to[2 * i], to[2 * i + 1]);
      done += run;
    }
    reverbSend_.erase(reverbSend_.begin(), reverbSend_.begin() + std::ptrdiff_t(count));
    delaySend_.erase(delaySend_.begin(), delaySend_.begin() + std::ptrdiff_t(count));
    first_ = end;
  }

 private:
  // Half a second at a time rather than doubling: the window is only a few seconds long.
  void Grow(std::size_t frames) {
    if (reverbSend_.size() >= frames) return;
    if (frames > reverbSend_.capacity()) {
      reverbSend_.reserve(frames + kSampleRate / 2);
      delaySend_.reserve(frames + kSampleRate / 2);
    }
    reverbSend_.resize(frames, 0.0f);
    delaySend_.resize(frames, 0.0f);
  }

  Reverb& reverb_;
  Delay& delay_;
  std::size_t first_ = 0;
  std::vector<float> reverbSend_;
  std::vector<float> delaySend_;
};

// Hands the notes out to the threads that render them, in time order, and lets one thread at a
// time mix the notes that are ready, in that same order; about budget seconds of notes at most
// are being rendered or waiting to be mixed. A thread waits only when there is nothing it could
// do, so a single thread renders and mixes everything by itself.
class NoteQueue {
 public:
  NoteQueue(std::vector<double> costs, double budget, const std::atomic<bool>* cancel)
      : costs_(std::move(costs)), done_(costs_.size(), false), budget_(budget), cancel_(cancel) {}

  // render(i) makes note i; mix(first, end) mixes notes first..end-1, all made.
  template <class RenderNote, class MixNotes>
  void Work(const RenderNote& render, const MixNotes& mix) {
    std::unique_lock lock(mutex_);
    while (mixed_ < costs_.size() && !cancelled_) {
      if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
        cancelled_ = true;
        changed_.notify_all();
      } else if (!mixing_ && done_[mixed_]) {
        const std::size_t first = mixed_;
        std::size_t end = first;
        double freed = 0.0;
        while (end < costs_.size() && done_[end]) freed += costs_[end++];
        mixing_ = true;
        lock.unlock();
        mix(first, end);
        lock.lock();
        mixed_ = end;
        inFlight_ -= freed;
        mixing_ = false;
        changed_.notify_all();
      } else if (next_ < costs_.size() && (next_ == mixed_ || inFlight_ < budget_)) {
        const std::size_t note = next_++;
        inFlight_ += costs_[note];
        lock.unlock();
        render(note);
        lock.lock();
        done_[note] = true;
        changed_.notify_all();
      } else {
        changed_.wait(lock);
      }
    }
  }

 private:
  std::vector<double> costs_;
  std::vector<bool> done_;
  double budget_;
  double inFlight_ = 0.0;
  std::size_t next_ = 0;
  std::size_t mixed_ = 0;
  bool mixing_ = false;
  const std::atomic<bool>* cancel_;
  bool cancelled_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

// The time line of one rendering: the notes in time order, the piece, the effects and the sends
// still ringing. Notes are mixed in time order, and the sends run through the effects up to the
// next note's start, so every way of batching the notes gives the same samples.
class Sequencer::Mixdown {
 public:
  Mixdown(const Sequencer& music, double lengthBeats, bool loop, double tailSeconds, const SpaceSettings& space)
      : length_(std::size_t(std::llround(lengthBeats * music.SecondsPerBeat() * kSampleRate))),
        frames_(length_ + std::size_t(std::max(0.0, tailSeconds) * kSampleRate)),
        out_(length_, frames_, loop && length_ > 0),
        reverb_(space.reverbRoom, space.reverbDamping),
        delay_(float(space.delayBeats * music.SecondsPerBeat()), space.delayFeedback),
        sends_(reverb_, delay_),
        notes_(music.Schedule(frames_)) {
    for (const Track& track : music.tracks_) {
      const TrackMix& mix = track.Mix();
      const float angle = (std::clamp(mix.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
      gains_.push_back({mix.gain * std::cos(angle) * 1.41421356f, mix.gain * std::sin(angle) * 1.41421356f,
                        mix.gain * mix.reverbSend, mix.gain * mix.delaySend});
    }
  }

  const std::vector<Scheduled>& Notes() const { return notes_; }
  // Every frame before this is final once the notes before `note` are mixed.
  std::size_t FinalBefore(std::size_t note) const {
    return note < notes_.size() ? notes_[note].startFrame : frames_;
  }

  // Adds note n as rendered (and lets its samples go), every earlier note mixed already.
  void Mix(std::size_t n, std::vector<float>& rendered) {
    const Scheduled& note = notes_[n];
    const std::size_t used = std::min(rendered.size(), frames_ - note.startFrame);
    const Gains g = gains_[std::size_t(note.track)];
    out_.Add(note.startFrame, rendered.data(), used, g.left, g.right);
    sends_.Add(note.startFrame, rendered.data(), used, g.reverb, g.delay);
    rendered = std::vector<float>();
  }
  void Finish(std::size_t end) { sends_.Finish(end, out_); }
  std::size_t Finished() const { return sends_.First(); }
  std::vector<float> Take() {
    sends_.Finish(frames_, out_);
    return out_.Take();
  }

 private:
  struct Gains { float left, right, reverb, delay; };
  std::size_t length_;
  std::size_t frames_;
  PieceBuffer out_;
  Reverb reverb_;
  Delay delay_;
  Sends sends_;
  std::vector<Scheduled> notes_;
  std::vector<Gains> gains_;
};

std::vector<float> Sequencer::Render(double lengthBeats, bool loop, double tailSeconds,
                                     const SpaceSettings& space) const {
  Mixdown mixdown(*this, lengthBeats, loop, tailSeconds, space);
  const std::vector<Scheduled>& notes = mixdown.Notes();
  // The budget counts a note by how long it is held, plus what it may ring on after.
  std::vector<double> costs;
  for (const Scheduled& note : notes) costs.push_back(note.heldSeconds + kRingAllowanceSeconds);
  // Read here: the threads below have no scope of their own.
  const std::atomic<bool>* cancel = renderCancel;
  NoteQueue queue(std::move(costs), scratchSeconds_, cancel);
  std::vector<std::vector<float>> rendered(notes.size());
  auto render = [&](std::size_t n) { RenderNote(notes[n], rendered[n]); };
  auto mix = [&](std::size_t first, std::size_t end) {
    for (std::size_t n = first; n < end; ++n) mixdown.Mix(n, rendered[n]);
    mixdown.Finish(mixdown.FinalBefore(end));
  };
  engine::ParallelFor(renderThreads_, [&](int) { queue.Work(render, mix); });
  if (cancel && cancel->load()) return {};
  return mixdown.Take();
}

namespace {

// The most of the time line one step runs through the reverb and echo: a tenth of a second.
constexpr std::size_t kEffectFramesPerStep = kSampleRate / 10;

}  // namespace

PieceRender::PieceRender(Sequencer music, double lengthBeats, bool loop, double tailSeconds,
                         const SpaceSettings& space)
    : music_(std::move(music)),
      mixdown_(std::make_unique<Sequencer::Mixdown>(music_, lengthBeats, loop, tailSeconds, space)) {}

PieceRender::~PieceRender() = default;

bool PieceRender::Finished() const {
  return !mixdown_ || (next_ == mixdown_->Notes().size() && mixdown_->Finished() >= mixdown_->FinalBefore(next_));
}

bool PieceRender::Step() {
  if (Finished()) return false;
  Sequencer::Mixdown& mixdown = *mixdown_;
  const std::size_t finalBefore = mixdown.FinalBefore(next_);
  if (mixdown.Finished() < finalBefore) {
    mixdown.Finish(std::min(finalBefore, mixdown.Finished() + kEffectFramesPerStep));
    return !Finished();
  }
  std::vector<float> rendered;
  music_.RenderNote(mixdown.Notes()[next_], rendered);
  mixdown.Mix(next_, rendered);
  ++next_;
  return !Finished();
}

std::vector<float> PieceRender::Take() {
  if (!mixdown_) return {};
  while (Step()) {
  }
  std::vector<float> samples = mixdown_->Take();
  mixdown_.reset();
  return samples;
}

}  // namespace content::sound
