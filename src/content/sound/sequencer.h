#pragma once
// Writes short pieces of music: a tempo, instrument tracks of notes (by pitch name or MIDI
// number, in beats), chords, phrases written as text and drum step patterns, mixed to stereo
// with a shared reverb and echo. The game's four music pieces are composed with it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <deque>
#include <memory>
#include <vector>

namespace content::sound {

// One note as an instrument is asked to play it.
struct NoteEvent {
  int midi = 60;
  float hz = 261.63f;
  float seconds = 0.5f;  // how long the key is held; the instrument may ring on after it
  float velocity = 1.0f;
  std::uint64_t seed = 0;
};

// Renders one note, mono, from its start for as long as it sounds (replacing out's contents).
using Instrument = std::function<void(const NoteEvent&, std::vector<float>& out)>;

struct SequencedNote {
  double beat = 0.0;
  double beats = 1.0;
  int midi = 60;
  float velocity = 1.0f;
};

struct TrackMix {
  float gain = 1.0f;
  float pan = 0.0f;          // -1 left .. 1 right
  float reverbSend = 0.0f;
  float delaySend = 0.0f;
};

class Track {
 public:
  Track(std::string name, Instrument instrument, TrackMix mix);

  Track& Note(double beat, int midi, double beats, float velocity = 1.0f);
  // An unknown pitch name logs one line and adds nothing.
  Track& Note(double beat, std::string_view pitch, double beats, float velocity = 1.0f);
  Track& Chord(double beat, std::initializer_list<std::string_view> pitches, double beats,
               float velocity = 1.0f);
  // Tokens "PITCH:BEATS" one after another from beat; "C4+E4+G4:2" is a chord, "r:1" a rest.
  // Returns the beat after the last token.
  double Phrase(double beat, std::string_view text, float velocity = 1.0f);
  // One character per step of stepBeats: 'x' a full hit, 'o' a soft one, anything else a rest.
  Track& Steps(double beat, double stepBeats, std::string_view pattern, int midi,
               float velocity = 1.0f);

  const std::string& Name() const { return name_; }
  const Instrument& GetInstrument() const { return instrument_; }
  const TrackMix& Mix() const { return mix_; }
  const std::vector<SequencedNote>& Notes() const { return notes_; }

 private:
  std::string name_;
  Instrument instrument_;
  TrackMix mix_;
  std::vector<SequencedNote> notes_;
};

struct SpaceSettings {
  float reverbRoom = 0.6f;
  float reverbDamping = 0.5f;
  float delayBeats = 0.75f;
  float delayFeedback = 0.35f;
};

// While one is open on a thread, a Sequencer rendering there gives up (returning no samples)
// soon after the flag is set: quitting the game does not wait for a piece of music to finish.
class RenderCancelScope {
 public:
  explicit RenderCancelScope(const std::atomic<bool>& cancel);
  ~RenderCancelScope();
  RenderCancelScope(const RenderCancelScope&) = delete;
  RenderCancelScope& operator=(const RenderCancelScope&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

class PieceRender;

class Sequencer {
 public:
  static constexpr double kDefaultScratchSeconds = 16.0;
  static constexpr int kDefaultRenderThreads = 8;

  Sequencer(double bpm, std::uint64_t seed);

  Track& AddTrack(std::string name, Instrument instrument, TrackMix mix);
  double SecondsPerBeat() const { return 60.0 / bpm_; }

  // About how many seconds of notes (mono) are being rendered or waiting to be mixed at once; at
  // least one note is. More keeps the threads busier and holds more scratch memory.
  void ScratchSeconds(double seconds);
  // How many threads render notes, one of them mixing them in turn (at least 1; fewer where the
  // platform has fewer). The samples are the same whatever the threads and the budget.
  void RenderThreads(int count);

  // Interleaved stereo at 48 kHz, lengthBeats long. A looping piece folds everything that rings
  // past its end back onto its start, so playing it round and round is seamless; a piece that
  // does not loop keeps tailSeconds of ring-out. Besides the result it holds only the notes being
  // rendered, the seconds of reverb and echo sends still ringing, and a looping piece's
  // tailSeconds of ring-out until it is folded in. Empty when cancelled (RenderCancelScope).
  std::vector<float> Render(double lengthBeats, bool loop, double tailSeconds,
                            const SpaceSettings& space) const;

 private:
  friend class PieceRender;
  class Mixdown;
  struct Scheduled {
    int track = 0;
    std::size_t note = 0;
    std::size_t startFrame = 0;
    double heldSeconds = 0.0;
  };
  // What a note may ring on after its key is let go, as the scratch budget counts it.
  static constexpr double kRingAllowanceSeconds = 1.0;

  // Every note that starts before frames, in time order.
  std::vector<Scheduled> Schedule(std::size_t frames) const;
  void RenderNote(const Scheduled& scheduled, std::vector<float>& out) const;

  double bpm_;
  std::uint64_t seed_;
  double scratchSeconds_ = kDefaultScratchSeconds;
  int renderThreads_ = kDefaultRenderThreads;
  std::deque<Track> tracks_;  // a deque, so a Track& stays valid as tracks are added
};

// A piece rendered a little at a time on the calling thread, for a caller that has no thread to
// spare and must not stop for long: every Step renders and mixes one note or runs a short stretch
// of the time line through the reverb and echo. The samples are Render's, to the bit.
class PieceRender {
 public:
  PieceRender(Sequencer music, double lengthBeats, bool loop, double tailSeconds, const SpaceSettings& space);
  ~PieceRender();
  PieceRender(const PieceRender&) = delete;
  PieceRender& operator=(const PieceRender&) = delete;

  // One short piece of the work; false once the piece is finished (or was taken).
  bool Step();
  bool Finished() const;
  // The finished piece, as Render returns it.
  std::vector<float> Take();

 private:
  Sequencer music_;
  std::unique_ptr<Sequencer::Mixdown> mixdown_;
  std::size_t next_ = 0;  // the next note to render
};

}  // namespace content::sound
