#pragma once
// Encoding of sound as a WAV file (RIFF), used by the file-writer device and to write the game's
// synthesised sounds out for listening.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

enum class WavSampleFormat { Pcm16, Float32 };

// interleaved holds frames * channels samples; values outside -1..1 are clamped for Pcm16.
std::vector<std::uint8_t> EncodeWav(const float* interleaved, std::size_t frames, int channels,
                                    int sampleRate, WavSampleFormat format);

// Writes the file; a file that cannot be written logs one line and returns false.
bool WriteWavFile(const std::string& path, const float* interleaved, std::size_t frames,
                  int channels, int sampleRate, WavSampleFormat format);
bool WriteClipAsWav(const AudioClip& clip, const std::string& path,
                    WavSampleFormat format = WavSampleFormat::Pcm16);

}  // namespace engine
