/*
 * Lays out interleaved float samples as a complete WAV image in memory, then writes it to disk in
 * one go. EncodeWav does all the layout, WriteWavFile adds the file handling, and WriteClipAsWav
 * brings either clip format to the float input the encoder takes. Integers go out byte by byte,
 * lowest first, so the result does not depend on the host's byte order.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v & 0xff));
  out.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t((v >> shift) & 0xff));
}

// Takes exactly four characters, so a shorter name needs padding, as in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const float* interleaved, std::size_t frames, int channels,
                                    int sampleRate, WavSampleFormat format) {
  const bool isFloat = format == WavSampleFormat::Float32;
  const std::uint32_t bytesPerSample = isFloat ? 4 : 2;
  const std::size_t samples = frames * std::size_t(channels);
  const std::uint32_t dataBytes = std::uint32_t(samples * bytesPerSample);
  // Float files carry the extended format chunk and a fact chunk, as the format asks of non-PCM data.
  const std::uint32_t fmtBytes = isFloat ? 18 : 16;
  const std::uint32_t factBytes = isFloat ? 12 : 0;

  std::vector<std::uint8_t> out;
  out.reserve(44 + factBytes + dataBytes + 2);
  PutTag(out, "RIFF");
  // Counts everything after this field. For 100 stereo Pcm16 frames that is 4 + 24 + 0 + 408 =
  // 436, in a file of 444 bytes. Samples take 2 or 4 bytes, so the data size is even and needs no
  // pad byte.
  PutU32(out, 4 + (8 + fmtBytes) + factBytes + (8 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, fmtBytes);
  PutU16(out, isFloat ? kFormatFloat : kFormatPcm);
  PutU16(out, std::uint16_t(channels));
  PutU32(out, std::uint32_t(sampleRate));
  PutU32(out, std::uint32_t(sampleRate) * std::uint32_t(channels) * bytesPerSample);
  PutU16(out, std::uint16_t(std::uint32_t(channels) * bytesPerSample));
  PutU16(out, std::uint16_t(bytesPerSample * 8));
  if (isFloat) {
    // Size of the format extension, none here; these two bytes make the chunk 18 long instead of
    // 16.
    PutU16(out, 0);
    PutTag(out, "fact");
    PutU32(out, 4);
    PutU32(out, std::uint32_t(frames));
  }
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::size_t i = 0; i < samples; ++i) {
    const float s = std::isfinite(interleaved[i]) ? interleaved[i] : 0.0f;
    if (isFloat) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &s, sizeof bits);
      PutU32(out, bits);
    } else {
      const float clamped = std::clamp(s, -1.0f, 1.0f);
      // Going through the signed type keeps the two's complement bits: -1 becomes -32767, or
      // 0x8001, stored as 01 80.
      PutU16(out, std::uint16_t(std::int16_t(std::lround(clamped * 32767.0f))));
    }
  }
  return out;
}

bool WriteWavFile(const std::string& path, const float* interleaved, std::size_t frames,
                  int channels, int sampleRate, WavSampleFormat format) {
  const std::vector<std::uint8_t> bytes =
      EncodeWav(interleaved, frames, channels, sampleRate, format);
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) {
    DefaultLog().Warning("Audio: cannot write " + path);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closed even after a short write, and the result counts, since buffered bytes may only go out,
  // and fail, here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) DefaultLog().Warning("Audio: writing " + path + " failed");
  return written && closed;
}

bool WriteClipAsWav(const AudioClip& clip, const std::string& path, WavSampleFormat format) {
  if (clip.Format() == SampleFormat::Float32)
    return WriteWavFile(path, clip.Samples().data(), std::size_t(clip.Frames()), clip.Channels(),
                        clip.SampleRate(), format);
  // The encoder takes only floats, so 16-bit samples are widened first. Pcm16 output multiplies by
  // the same 32767 and rounds, so a step of 16384 comes back as 16384.
  std::vector<float> samples(clip.Pcm16().size());
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = clip.Sample(i);
  return WriteWavFile(path, samples.data(), std::size_t(clip.Frames()), clip.Channels(),
                      clip.SampleRate(), format);
}

}  // namespace engine
