#pragma once
// The bot, its replayer and the verifier name the recording as they always have.

#include "engine/services/input_recording.h"

namespace content::bot {

using engine::InputRecording;
using engine::MatchOutcome;
using engine::Post;
using engine::RecordedEvent;

}  // namespace content::bot
