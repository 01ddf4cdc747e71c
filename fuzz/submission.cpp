// Match submissions (POST /v1/submissions on the game-services server) and display names: any
// body gives a submission or a reason it was refused, never a crash; any name text is taken or
// refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/display_name.h"
#include "server/submission.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  server::SubmissionLimits limits;
  limits.maxReplayBytes = std::size_t(1) << 20;
  server::Submission submission;
  const server::SubmissionRead read = server::ReadSubmission(text, limits, fuzz::ScratchDir(), submission);
  fuzz::Check(read.ok() == read.message.empty(), "a submission was refused without a reason, or taken with one");
  if (read.ok()) {
    fuzz::Check(server::IsArenaName(submission.arena), "a submission was taken for an unknown arena");
    fuzz::Check(submission.claimed.frames <= submission.recording.frames, "a claim longer than its replay was taken");
  }
  const server::NameCheck name = server::CheckDisplayName(text.substr(0, 64));
  fuzz::Check(name.ok() == !name.name.empty(), "a display name was taken empty or refused with a name");
  return 0;
}
