/*
 * Turns main-thread calls on voices into commands, applies them on the audio side and renders the
 * playing voices into one limited stereo block. Each voice exists twice: voices_ answers the
 * getters, live_ is what gets rendered, and settings pass from one to the other only as commands,
 * in the order submitted. Mix and Skip both apply waiting commands first, then render or merely
 * advance. Two things flow back: commandsApplied_ shows when a retired clip may be freed, and
 * endedGeneration_ shows which run of a voice has played out.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

namespace {

// Volume changes glide over this many frames so fades do not click.
constexpr int kRampFrames = 256;
// Below this level the limiter passes the signal unchanged; above it a tanh knee bends it under 1.
constexpr float kKnee = 0.7f;
constexpr float kLimiterReleaseSeconds = 0.2f;

float SoftKnee(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude <= kKnee) return x;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
  return x < 0.0f ? -bent : bent;
}

// Cubic through y0 at t = 0 and y1 at t = 1; the outer two points only shape the slopes. Halfway
// between, the weights are -1/16, 9/16, 9/16 and -1/16.
float CatmullRom(float ym1, float y0, float y1, float y2, float t) {
  const float a = -0.5f * ym1 + 1.5f * y0 - 1.5f * y1 + 0.5f * y2;
  const float b = ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
  const float c = 0.5f * (y1 - ym1);
  return ((a * t + b) * t + c) * t + y0;
}

// A frame index outside the clip reads as silence, or wraps round when the clip loops.
std::int64_t WrapFrame(std::int64_t frame, std::int64_t frames, bool loop) {
  if (frame >= 0 && frame < frames) return frame;
  if (!loop) return -1;
  // The remainder keeps the sign of the frame, hence the correction below: in a clip of 100
  // frames, 100 becomes 0 and -1 stays -1, then becomes 99. An empty clip must not get here.
  frame %= frames;
  return frame < 0 ? frame + frames : frame;
}

// 16-bit samples are read as whole numbers and scaled once, with the gain: interpolation is linear.
template <class Sample>
constexpr float kScale = std::is_same_v<Sample, float> ? 1.0f : 1.0f / kPcm16FullScale;

template <class Sample>
float Tap(const Sample* data, int channels, std::int64_t frames, std::int64_t frame, int channel,
          bool loop) {
  const std::int64_t at = WrapFrame(frame, frames, loop);
  return at < 0 ? 0.0f : float(data[at * channels + channel]);
}

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {
  // Decay of the limiter envelope per frame. At 48000 Hz this is exp(-1/9600), so after 9600
  // frames without a new peak the envelope has fallen to about 37%.
  limiterRelease_ = std::exp(-1.0f / (kLimiterReleaseSeconds * float(sampleRate_)));
  outbox_.reserve(kCommandCapacity);
}

Mixer::~Mixer() = default;

Mixer::MainVoice* Mixer::Find(VoiceId id) {
  if (id.index < 0 || id.index >= kMaxVoices) return nullptr;
  MainVoice& voice = voices_[std::size_t(id.index)];
  // The serial tells apart successive owners of one slot: an id kept after its voice was released
  // finds nothing, even when the slot is in use again.
  return voice.inUse && voice.serial == id.serial ? &voice : nullptr;
}

const Mixer::MainVoice* Mixer::Find(VoiceId id) const {
  return const_cast<Mixer*>(this)->Find(id);
}

VoiceId Mixer::CreateVoice() {
  for (int i = 0; i < kMaxVoices; ++i) {
    MainVoice& voice = voices_[std::size_t(i)];
    if (voice.inUse) continue;
    // Both counters must outlive the reset below. The raised serial makes old ids stale. The kept
    // generation stops the next Play from reusing a number that endedGeneration_ may still hold
    // for this slot, which would make a sounding voice read as finished.
    const std::uint32_t serial = voice.serial + 1;
    const std::uint32_t generation = voice.playGeneration;
    voice = MainVoice{};
    voice.inUse = true;
    voice.serial = serial;
    voice.playGeneration = generation;
    ++voicesInUse_;
    return VoiceId{i, serial};
  }
  DefaultLog().Warning("Audio: all " + std::to_string(kMaxVoices) +
                       " voices are in use, a player stays silent");
  return VoiceId{};
}

void Mixer::ReleaseVoice(VoiceId id) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  // Goes before Retire, which stamps the clip with the number of commands submitted so far; that
  // number has to include this one.
  Submit({CommandType::Release, std::int16_t(id.index)});
  Retire(std::move(voice->clip));
  voice->inUse = false;
  voice->playing = false;
  --voicesInUse_;
}

bool Mixer::IsAlive(VoiceId id) const { return Find(id) != nullptr; }

void Mixer::SetClip(VoiceId id, ClipRef clip) {
  MainVoice* voice = Find(id);
  // Setting the clip the voice already has changes nothing, so a running sound goes on.
  if (!voice || voice->clip == clip) return;
  Command command{CommandType::SetClip, std::int16_t(id.index)};
  // The command carries a bare pointer. It stays valid because the main thread holds the
  // reference, first in the voice and later in retired_, until a later command that drops the clip
  // has been applied.
  command.clip = clip.get();
  Submit(command);
  Retire(std::move(voice->clip));
  voice->clip = std::move(clip);
  voice->playing = false;
}

ClipRef Mixer::Clip(VoiceId id) const {
  const MainVoice* voice = Find(id);
  return voice ? voice->clip : nullptr;
}

void Mixer::SetVolume(VoiceId id, float volume) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  // NaN compares false with both bounds, so clamp alone would not catch it.
  voice->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Command command{CommandType::SetVolume, std::int16_t(id.index)};
  command.value = voice->volume;
  Submit(command);
}

float Mixer::Volume(VoiceId id) const {
  const MainVoice* voice = Find(id);
  return voice ? voice->volume : 0.0f;
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  // The minimum must stay above zero: the step through the clip is proportional to pitch, and
  // RenderClip divides by it.
  voice->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  Command command{CommandType::SetPitch, std::int16_t(id.index)};
  command.value = voice->pitch;
  Submit(command);
}

float Mixer::Pitch(VoiceId id) const {
  const MainVoice* voice = Find(id);
  return voice ? voice->pitch : 1.0f;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  voice->loop = loop;
  Command command{CommandType::SetLoop, std::int16_t(id.index)};
  command.flag = loop;
  Submit(command);
}

bool Mixer::Loop(VoiceId id) const {
  const MainVoice* voice = Find(id);
  return voice && voice->loop;
}

void Mixer::SetMute(VoiceId id, bool mute) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  voice->mute = mute;
  Command command{CommandType::SetMute, std::int16_t(id.index)};
  command.flag = mute;
  Submit(command);
}

bool Mixer::Mute(VoiceId id) const {
  const MainVoice* voice = Find(id);
  return voice && voice->mute;
}

void Mixer::Play(VoiceId id) {
  MainVoice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->playing = true;
  ++voice->playGeneration;
  Command command{CommandType::Play, std::int16_t(id.index)};
  command.generation = voice->playGeneration;
  Submit(command);
}

void Mixer::Stop(VoiceId id) {
  MainVoice* voice = Find(id);
  if (!voice) return;
  voice->playing = false;
  Submit({CommandType::Stop, std::int16_t(id.index)});
}

bool Mixer::IsPlaying(VoiceId id) const {
  const MainVoice* voice = Find(id);
  if (!voice || !voice->playing) return false;
  // Compares run numbers rather than a plain flag. If run 4 reaches its end just after Play has
  // asked for run 5, the slot holds 4, which differs from 5, and the voice still counts as
  // playing.
  return endedGeneration_[std::size_t(id.index)].load(std::memory_order_acquire) !=
         voice->playGeneration;
}

void Mixer::Submit(const Command& command) {
  outbox_.push_back(command);
  // Counts at queuing, not at delivery. Commands are applied in the same order, so this total can
  // be compared with commandsApplied_.
  ++commandsSubmitted_;
  FlushOutbox();
}

void Mixer::Retire(ClipRef clip) {
  // A clip retired after 12 submitted commands is kept until commandsApplied_ reaches 12; by then
  // the audio side has dropped its pointer.
  if (clip) retired_.push_back({commandsSubmitted_, std::move(clip)});
  CollectRetiredClips();
}

void Mixer::CollectRetiredClips() {
  const std::uint64_t applied = commandsApplied_.load(std::memory_order_acquire);
  std::erase_if(retired_, [applied](const RetiredClip& r) { return r.releasedAfter <= applied; });
  // Sends on commands left over from a full inbox, even when no new command comes along.
  FlushOutbox();
}

void Mixer::FlushOutbox() {
  if (outbox_.empty()) return;
  while (lock_.test_and_set(std::memory_order_acquire)) {
  }
  const int target = writeInbox_;
  const int room = kCommandCapacity - inboxCount_[std::size_t(target)];
  // Takes only what fits: with 1000 commands in the array and 50 waiting, 24 move and 26 stay in
  // the outbox, still in order, for the next flush.
  const int moved = std::min(room, int(outbox_.size()));
  std::copy_n(outbox_.begin(), moved,
              inbox_[std::size_t(target)].begin() + inboxCount_[std::size_t(target)]);
  inboxCount_[std::size_t(target)] += moved;
  lock_.clear(std::memory_order_release);
  outbox_.erase(outbox_.begin(), outbox_.begin() + moved);
}

void Mixer::ApplyCommands() {
  // The audio side never waits: if the main thread holds the lock, the commands wait a block.
  if (lock_.test_and_set(std::memory_order_acquire)) return;
  const std::size_t read = std::size_t(writeInbox_);
  // From here the main thread fills the other array, so this one can be read after the lock is
  // released.
  writeInbox_ ^= 1;
  const int count = inboxCount_[read];
  lock_.clear(std::memory_order_release);
  for (int i = 0; i < count; ++i) Apply(inbox_[read][std::size_t(i)]);
  // Has to be zero before the next swap hands this array back to the main thread, which appends at
  // the count.
  inboxCount_[read] = 0;
  appliedCount_ += std::uint64_t(count);
  // Published only after the whole batch is applied, since the main thread frees clips on the
  // strength of it.
  commandsApplied_.store(appliedCount_, std::memory_order_release);
}

void Mixer::Apply(const Command& command) {
  LiveVoice& voice = live_[std::size_t(command.voice)];
  switch (command.type) {
    case CommandType::SetClip:
      voice.clip = command.clip;
      voice.playing = false;
      voice.position = 0.0;
      break;
    case CommandType::SetVolume: voice.volume = command.value; break;
    case CommandType::SetPitch: voice.pitch = command.value; break;
    case CommandType::SetLoop: voice.loop = command.flag; break;
    case CommandType::SetMute: voice.mute = command.flag; break;
    case CommandType::Play:
      voice.playing = voice.clip != nullptr;
      voice.position = 0.0;
      voice.generation = command.generation;
      // A new run starts at its full level instead of gliding from wherever the last one left the
      // gain.
      voice.gain = voice.mute ? 0.0f : voice.volume;
      if (!voice.playing) Finish(voice, command.voice);
      break;
    case CommandType::Stop: voice.playing = false; break;
    // Also clears the clip pointer, which the main thread relies on when it frees the retired
    // clip.
    case CommandType::Release: voice = LiveVoice{}; break;
  }
}

void Mixer::Finish(LiveVoice& voice, int index) {
  voice.playing = false;
  endedGeneration_[std::size_t(index)].store(voice.generation, std::memory_order_release);
}

void Mixer::AdvanceVoice(LiveVoice& voice, int index, int frames) {
  if (!voice.clip->IsReady()) return;
  const double clipFrames = double(voice.clip->Frames());
  // Clip frames per output frame, as in RenderClip, so silent voices keep the same time. A 44100
  // Hz clip at pitch 1 on a 48000 Hz mixer steps by 0.91875: 480 output frames move it 441 frames.
  const double step = double(voice.pitch) * voice.clip->SampleRate() / sampleRate_;
  voice.position += step * frames;
  if (voice.position < clipFrames) return;
  // An empty clip finishes even when looping, as there is no length to wrap by.
  if (voice.loop && clipFrames > 0.0) {
    voice.position = std::fmod(voice.position, clipFrames);
  } else {
    Finish(voice, index);
  }
}

namespace {

// Adds count frames of clip data to out, starting at position and moving on by step per frame,
// gliding the gain by gainStep per frame. Every tap read must lie inside the clip.
template <int Channels, class Sample>
void RenderInside(const Sample* data, double& position, double step, float& gain, float gainStep,
                  float* out, int count) {
  // 32.32 fixed point inside the loop: whole frame and fraction without float conversions.
  constexpr double kOne = 4294967296.0;
  // The upper 32 bits hold the frame and the lower 32 the fraction: position 10.25 gives i = 10
  // and t = 0.25. The frame number must therefore fit in 32 bits.
  std::uint64_t at = std::uint64_t(position * kOne);
  const std::uint64_t advance = std::uint64_t(step * kOne);
  for (int f = 0; f < count; ++f) {
    const std::int64_t i = std::int64_t(at >> 32);
    const float t = float(std::uint32_t(at)) * (1.0f / 4294967296.0f);
    // Starts one frame early because the four taps are i - 1 to i + 2.
    const Sample* p = data + (i - 1) * Channels;
    const float left = CatmullRom(float(p[0]), float(p[Channels]), float(p[2 * Channels]),
                                  float(p[3 * Channels]), t);
    const float right = Channels == 1 ? left
                                      : CatmullRom(float(p[Channels - 1]), float(p[2 * Channels - 1]),
                                                   float(p[3 * Channels - 1]),
                                                   float(p[4 * Channels - 1]), t);
    gain += gainStep;
    const float scaled = gain * kScale<Sample>;
    out[2 * f] += left * scaled;
    out[2 * f + 1] += right * scaled;
    at += advance;
  }
  position = double(at) / kOne;
}

// The same at pitch 1 on whole frames: no interpolation is needed.
template <int Channels, class Sample>
void CopyInside(const Sample* data, double& position, float& gain, float gainStep, float* out,
                int count) {
  const Sample* p = data + std::int64_t(position) * Channels;
  for (int f = 0; f < count; ++f) {
    gain += gainStep;
    const float scaled = gain * kScale<Sample>;
    out[2 * f] += float(p[0]) * scaled;
    // For mono this is the left sample again, for stereo the second of the pair.
    out[2 * f + 1] += float(p[Channels - 1]) * scaled;
    p += Channels;
  }
  position += double(count);
}

}  // namespace

void Mixer::RenderVoice(LiveVoice& voice, int index, float* out, int frames) {
  const AudioClip& clip = *voice.clip;
  if (!clip.IsReady()) return;
  // The sample type is chosen once per block, which keeps the test out of the inner loops.
  if (clip.Format() == SampleFormat::Pcm16) RenderClip(voice, index, clip.Pcm16().data(), out, frames);
  else RenderClip(voice, index, clip.Samples().data(), out, frames);
}

template <class Sample>
void Mixer::RenderClip(LiveVoice& voice, int index, const Sample* data, float* out, int frames) {
  const AudioClip& clip = *voice.clip;
  const std::int64_t clipFrames = clip.Frames();
  if (clipFrames == 0) {
    Finish(voice, index);
    return;
  }
  if (voice.mute) {
    // Unmuting then glides up from silence instead of jumping to the volume.
    voice.gain = 0.0f;
    AdvanceVoice(voice, index, frames);
    return;
  }
  const int channels = clip.Channels();
  const double step = double(voice.pitch) * clip.SampleRate() / sampleRate_;
  const double end = double(clipFrames);
  const float target = voice.volume;
  // A block shorter than the glide squeezes the whole change into itself: from 1 to 0 over 128
  // frames, each step is -1/128.
  int rampLeft = voice.gain == target ? 0 : std::min(frames, kRampFrames);
  const float rampStep = rampLeft > 0 ? (target - voice.gain) / float(rampLeft) : 0.0f;
  float gain = voice.gain;
  double position = voice.position;
  int f = 0;
  while (f < frames) {
    const std::int64_t i = std::int64_t(position);
    // All four taps must exist. In a clip of 100 frames that holds for i from 1 to 97; other
    // positions take the slower branch, where Tap wraps or reads silence.
    if (i >= 1 && i + 2 < clipFrames) {
      // As many frames as stay clear of both ends of the clip, within the volume glide or after it.
      const double room = (double(clipFrames - 3) - position) / step;
      // With 100 clip frames and step 1, position 95.5 leaves room 1.5 and so 2 frames, at 95.5
      // and 96.5. At 97.5 the room is negative, and the max still yields one frame so that the
      // loop moves on. Capping by frames before the cast keeps a large room within int.
      int count = std::min(frames - f, std::max(1, int(std::min(room, double(frames))) + 1));
      if (rampLeft > 0) count = std::min(count, rampLeft);
      const float gainStep = rampLeft > 0 ? rampStep : 0.0f;
      // Sets the exact target, free of the rounding gathered over the glide steps.
      if (rampLeft == 0) gain = target;
      // A step of 1 is not enough: from position 10.5 every output frame falls between two samples
      // and needs interpolation.
      const bool whole = step == 1.0 && position == double(i);
      float* to = out + 2 * f;
      if (whole && channels == 1) CopyInside<1>(data, position, gain, gainStep, to, count);
      else if (whole) CopyInside<2>(data, position, gain, gainStep, to, count);
      else if (channels == 1) RenderInside<1>(data, position, step, gain, gainStep, to, count);
      else RenderInside<2>(data, position, step, gain, gainStep, to, count);
      if (rampLeft > 0) rampLeft -= count;
      f += count;
    } else {
      float y[2][4];
      for (int k = 0; k < 4; ++k)
        for (int c = 0; c < channels; ++c)
          y[c][k] = Tap(data, channels, clipFrames, i - 1 + k, c, voice.loop);
      const float t = float(position - double(i));
      const float left = CatmullRom(y[0][0], y[0][1], y[0][2], y[0][3], t);
      const float right = channels == 1 ? left : CatmullRom(y[1][0], y[1][1], y[1][2], y[1][3], t);
      if (rampLeft > 0) {
        gain += rampStep;
        --rampLeft;
      } else {
        gain = target;
      }
      out[2 * f] += left * gain * kScale<Sample>;
      out[2 * f + 1] += right * gain * kScale<Sample>;
      position += step;
      ++f;
    }
    if (position >= end) {
      if (!voice.loop) {
        Finish(voice, index);
        break;
      }
      // Keeps the overshoot so that loops stay in time: 101.5 in a clip of 100 frames continues at
      // 1.5.
      position = std::fmod(position, end);
    }
  }
  // Right even when the clip ended in mid-glide, since Play sets the gain afresh.
  voice.gain = target;
  voice.position = position;
}

void Mixer::Limit(float* out, int frames) {
  float envelope = limiterEnvelope_;
  for (int f = 0; f < frames; ++f) {
    float& left = out[2 * f];
    float& right = out[2 * f + 1];
    // Must come before the envelope, which would hold on to a NaN or infinity and spoil the blocks
    // that follow.
    if (!std::isfinite(left)) left = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;
    const float peak = std::max(std::fabs(left), std::fabs(right));
    // Rises at once with a peak and falls slowly. A peak of 2 gives gain 0.5, shared by both
    // channels to keep the stereo balance, and SoftKnee then brings the resulting 1.0 to about
    // 0.93.
    envelope = std::max(peak, envelope * limiterRelease_);
    const float gain = envelope > 1.0f ? 1.0f / envelope : 1.0f;
    left = SoftKnee(left * gain);
    right = SoftKnee(right * gain);
  }
  limiterEnvelope_ = envelope;
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  ApplyCommands();
  std::fill_n(out, std::size_t(frames) * kOutputChannels, 0.0f);
  for (int i = 0; i < kMaxVoices; ++i) {
    LiveVoice& voice = live_[std::size_t(i)];
    if (voice.playing) RenderVoice(voice, i, out, frames);
  }
  // Works on the sum, so it has to follow the last voice.
  Limit(out, frames);
}

void Mixer::Skip(int frames) {
  if (frames <= 0) return;
  ApplyCommands();
  for (int i = 0; i < kMaxVoices; ++i) {
    LiveVoice& voice = live_[std::size_t(i)];
    if (voice.playing) AdvanceVoice(voice, i, frames);
  }
}

}  // namespace engine
