#include "engine/backends/desktop/sdl_audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kCallbackFrames = 512;

// ALSA's library writes its own errors to stderr while SDL probes for a device (eight lines on a
// machine without one). SDL's error string says the same in one line, so those are dropped. SDL
// loads ALSA itself; it is reached here the same way, so the game does not link it.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&DropAlsaMessage);
    return true;  // the library stays loaded for SDL, with the handler in place
  }();
  (void)done;
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() : AudioDevice(Mixer::kDefaultSampleRate),
                                   silentCounter_(Mixer::kDefaultSampleRate) {}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (IsOpen()) return true;
  QuietAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      DefaultLog().Warning(std::string("No sound device; the game plays silent (") + SDL_GetError() + ")");
      return false;
    }
    initialisedSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = GetMixer().SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kOutputChannels;
  want.samples = kCallbackFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware format, so the mixer always runs at 48 kHz.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    DefaultLog().Warning(std::string("No sound device; the game plays silent (") + SDL_GetError() + ")");
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudioDevice::Advance(double unscaledSeconds) {
  if (!IsOpen()) GetMixer().Skip(silentCounter_.Take(unscaledSeconds));
  GetMixer().CollectRetiredClips();
}

void SdlAudioDevice::OnDeviceRemoved(std::uint32_t which) {
  if (which != device_ || device_ == 0) return;
  Close();
  Open();
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  const int frames = bytes / int(sizeof(float) * Mixer::kOutputChannels);
  static_cast<SdlAudioDevice*>(self)->GetMixer().Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
