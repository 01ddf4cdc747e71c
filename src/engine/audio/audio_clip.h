#pragma once
// A sound as PCM data, interleaved when stereo: float samples in -1..1, or 16-bit ones (half the
// memory, for long music). Clips are made once and shared read-only by every voice that plays
// them.
//
// A clip can also be made pending: it exists, with its name, channels and rate, before its
// samples, which a worker thread gives it later with Fill. Until then it reads as empty and
// voices asked to play it wait at its start (see Mixer). Fill publishes the samples with a
// release store that every reader pairs with an acquire load, so a thread sees either no
// samples or all of them; no reader ever waits or locks.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat { Float32, Pcm16 };

// Full scale of a 16-bit sample: 32767 reads as 1.
constexpr float kPcm16FullScale = 32767.0f;

// Rounded to the nearest step and held within -1..1; what is not a number becomes silence.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
// The same for `count` samples from `from`, appended to `out` (for work spread over time).
void AppendPcm16(const float* from, std::size_t count, std::vector<std::int16_t>& out);

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 48000;

  // channels must be 1 or 2 and sampleRate positive; anything else is mended with one log line
  // (mono, 48 kHz). A trailing partial frame of a stereo clip is dropped.
  AudioClip(std::string name, std::vector<float> samples, int channels = 1,
            int sampleRate = kDefaultSampleRate);
  // A pending clip: no samples until Fill.
  AudioClip(std::string name, int channels, int sampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples,
                                               int channels = 1,
                                               int sampleRate = kDefaultSampleRate);
  static std::shared_ptr<const AudioClip> MakePcm16(std::string name,
                                                    std::vector<std::int16_t> samples,
                                                    int channels = 1,
                                                    int sampleRate = kDefaultSampleRate);
  // The maker keeps the writable pointer for Fill and hands out the clip as a ClipRef.
  static std::shared_ptr<AudioClip> MakePending(std::string name, int channels = 1,
                                                int sampleRate = kDefaultSampleRate);

  // Gives a pending clip its samples; any thread, once. False (and nothing changes) when the
  // clip already has samples or is being filled by another thread. A trailing partial frame of
  // a stereo clip is dropped.
  bool Fill(std::vector<float> samples);
  bool FillPcm16(std::vector<std::int16_t> samples);
  // Any thread.
  bool IsReady() const { return ready_.load(std::memory_order_acquire); }

  // The calls below are safe on any thread; a pending clip reads as empty (no samples, 0 frames).
  const std::string& Name() const { return name_; }
  SampleFormat Format() const { return IsReady() ? format_ : SampleFormat::Float32; }
  // The samples of a float clip; empty for a 16-bit one.
  const std::vector<float>& Samples() const;
  // The samples of a 16-bit clip; empty for a float one.
  const std::vector<std::int16_t>& Pcm16() const;
  // Sample i of the interleaved data in -1..1, whatever the format.
  float Sample(std::size_t i) const;
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::int64_t Frames() const;
  // Seconds of playback at pitch 1.
  double Length() const { return double(Frames()) / sampleRate_; }
  // Memory the samples take.
  std::size_t Bytes() const;

 private:
  void CheckFormat();
  template <class T>
  bool Publish(std::vector<T> samples, std::vector<T>& into, SampleFormat format);

  std::string name_;
  std::vector<float> samples_;
  std::vector<std::int16_t> pcm16_;
  SampleFormat format_ = SampleFormat::Float32;
  int channels_ = 1;
  int sampleRate_ = kDefaultSampleRate;
  std::atomic<bool> filling_{false};
  std::atomic<bool> ready_{false};
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
