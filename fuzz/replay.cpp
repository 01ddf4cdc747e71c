// Replay files (--replay): a recorded match read back for the headless replayer. Any file gives
// a recording or a message saying why it cannot be played, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/bot/input_recording.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::ScratchDir() + "/recording.json";
  fuzz::WriteFile(path, data, size);
  content::bot::InputRecording recording;
  std::string error;
  const bool read = content::bot::InputRecording::Read(path, recording, error);
  fuzz::Check(read == error.empty(), "a replay was refused without a message, or read with one");
  return 0;
}
