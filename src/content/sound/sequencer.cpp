#include "content/sound/sequencer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "content/sound/delay.h"
#include "engine/core/parallel.h"
#include "content/sound/reverb.h"
#include "content/sound/synth_math.h"
#include "engine/core/log.h"

namespace content::sound {

namespace {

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

std::vector<Sequencer::Segment> Sequencer::Segments() const {
  // Notes are rendered in runs that fall within a few bars, each run on its own thread; a run
  // ends where the list leaves its bars, so notes in any order are each rendered once.
  constexpr double kSegmentBeats = 4.0;
  std::vector<Segment> segments;
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    const std::vector<SequencedNote>& notes = tracks_[t].Notes();
    std::size_t first = 0;
    while (first < notes.size()) {
      const double segmentStart = std::floor(notes[first].beat / kSegmentBeats) * kSegmentBeats;
      std::size_t end = first;
      while (end < notes.size() && notes[end].beat >= segmentStart &&
             notes[end].beat < segmentStart + kSegmentBeats)
        ++end;
      if (end == first) ++end;
      const std::size_t startFrame =
          std::size_t(std::llround(std::max(0.0, segmentStart) * SecondsPerBeat() * kSampleRate));
      segments.push_back({int(t), first, end, startFrame});
      first = end;
    }
  }
  return segments;
}

std::vector<float> Sequencer::RenderSegment(const Segment& segment) const {
  const Track& track = tracks_[std::size_t(segment.track)];
  std::vector<float> bus;
  std::vector<float> note;
  const double secondsPerBeat = SecondsPerBeat();
  for (std::size_t n = segment.firstNote; n < segment.endNote; ++n) {
    const SequencedNote& sequenced = track.Notes()[n];
    NoteEvent event;
    event.midi = sequenced.midi;
    event.hz = MidiToHz(float(sequenced.midi));
    event.seconds = float(sequenced.beats * secondsPerBeat);
    event.velocity = sequenced.velocity;
    event.seed = MixSeed(MixSeed(seed_, std::uint64_t(segment.track)), n);
    track.GetInstrument()(event, note);
    const std::size_t start =
        std::size_t(std::llround(sequenced.beat * secondsPerBeat * kSampleRate));
    const std::size_t offset = start >= segment.startFrame ? start - segment.startFrame : 0;
    if (bus.size() < offset + note.size()) bus.resize(offset + note.size(), 0.0f);
    for (std::size_t i = 0; i < note.size(); ++i) bus[offset + i] += note[i];
  }
  return bus;
}

std::vector<float> Sequencer::Render(double lengthBeats, bool loop, double tailSeconds,
                                     const SpaceSettings& space) const {
  const std::size_t length = std::size_t(std::llround(lengthBeats * SecondsPerBeat() * kSampleRate));
  const std::size_t tail = std::size_t(std::max(0.0, tailSeconds) * kSampleRate);
  const std::size_t frames = length + tail;

  const std::vector<Segment> segments = Segments();
  std::vector<std::vector<float>> rendered(segments.size());
  engine::ParallelFor(int(segments.size()),
              [&](int s) { rendered[std::size_t(s)] = RenderSegment(segments[std::size_t(s)]); });
  std::vector<std::vector<float>> buses(tracks_.size());
  engine::ParallelFor(int(tracks_.size()), [&](int t) {
    std::vector<float>& bus = buses[std::size_t(t)];
    bus.assign(frames, 0.0f);
    for (std::size_t s = 0; s < segments.size(); ++s) {
      if (segments[s].track != t || segments[s].startFrame >= frames) continue;
      const std::vector<float>& part = rendered[s];
      const std::size_t count = std::min(part.size(), frames - segments[s].startFrame);
      float* to = bus.data() + segments[s].startFrame;
      for (std::size_t i = 0; i < count; ++i) to[i] += part[i];
    }
  });

  std::vector<float> stereo(frames * 2, 0.0f);
  std::vector<float> reverbSend(frames, 0.0f);
  std::vector<float> delaySend(frames, 0.0f);
  struct Gains { float left, right, reverb, delay; };
  std::vector<Gains> gains;
  for (const Track& track : tracks_) {
    const TrackMix& mix = track.Mix();
    const float angle = (std::clamp(mix.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    gains.push_back({mix.gain * std::cos(angle) * 1.41421356f,
                     mix.gain * std::sin(angle) * 1.41421356f, mix.gain * mix.reverbSend,
                     mix.gain * mix.delaySend});
  }
  // Mixed in stretches of time on several threads; each sample sums its tracks in track order.
  constexpr std::size_t kStretch = 1 << 16;
  engine::ParallelFor(int((frames + kStretch - 1) / kStretch), [&](int part) {
    const std::size_t begin = std::size_t(part) * kStretch;
    const std::size_t end = std::min(frames, begin + kStretch);
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
      const Gains g = gains[t];
      const float* bus = buses[t].data();
      for (std::size_t i = begin; i < end; ++i) {
        const float s = bus[i];
        stereo[2 * i] += s * g.left;
        stereo[2 * i + 1] += s * g.right;
        reverbSend[i] += s * g.reverb;
        delaySend[i] += s * g.delay;
      }
    }
  });
  Reverb reverb(space.reverbRoom, space.reverbDamping);
  Delay delay(float(space.delayBeats * SecondsPerBeat()), space.delayFeedback);
  reverb.ProcessBuffer(reverbSend.data(), stereo.data(), frames);
  for (std::size_t i = 0; i < frames; ++i) delay.Process(delaySend[i], stereo[2 * i], stereo[2 * i + 1]);

  if (loop && length > 0) {
    // What rings past the loop point sounds again over the piece's start.
    for (std::size_t i = length; i < frames; ++i) {
      const std::size_t to = (i - length) % length;
      stereo[2 * to] += stereo[2 * i];
      stereo[2 * to + 1] += stereo[2 * i + 1];
    }
    stereo.resize(length * 2);
  }
  return stereo;
}

}  // namespace content::sound
