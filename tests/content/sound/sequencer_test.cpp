/*
 * Builds small pieces from tracks of notes placed in beats, renders them to interleaved stereo
 * floats and checks the samples. Marker gives each pitch its own constant level, so one sample
 * tells which note sounds at that moment, while Band uses real instruments to compare whole
 * renders bit for bit. A render that does not loop is the piece's length plus a tail; a looping
 * one keeps the piece's length and adds the tail onto its start. The same piece is also rendered
 * on several threads, on another thread and in single steps, and must come out identical.
 */
#include "content/sound/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "content/sound/instruments.h"
#include "engine/synth/synth_math.h"
#include "engine/core/log.h"

namespace content::sound {

using namespace engine::synth;
namespace {

// An instrument that writes its MIDI number as a constant level for exactly the held time.
Instrument Marker() {
  // The level is the MIDI number over 1000, so A4, number 69, reads 0.069. The note's velocity is
  // ignored, and assign replaces whatever the buffer held before.
  return [](const NoteEvent& note, std::vector<float>& out) {
    out.assign(std::size_t(note.seconds * kSampleRate), float(note.midi) / 1000.0f);
  };
}

// The time is cut to a whole frame before doubling, so the index is even and lands on a left
// sample. There is no bounds check: the time must lie inside the render.
float LeftAt(const std::vector<float>& stereo, double seconds) {
  return stereo[2 * std::size_t(seconds * kSampleRate)];
}

TEST(SequencerTest, NotesSoundAtTheirBeatForTheirLength) {
  // At 120 beats a minute a beat lasts half a second, so a one-beat note at beat 2 sounds from 1.0
  // s to 1.5 s and the 8 beats last 4 s. The probes sit 10 ms either side of both edges.
  Sequencer music(120.0, 1);
  music.AddTrack("t", Marker(), {1.0f, 0.0f, 0.0f, 0.0f}).Note(2.0, "A4", 1.0);
  const std::vector<float> out = music.Render(8.0, false, 0.0, {});
  ASSERT_EQ(out.size(), std::size_t(4 * kSampleRate) * 2);
  EXPECT_EQ(LeftAt(out, 0.99), 0.0f);
  EXPECT_NEAR(LeftAt(out, 1.01), 0.069f, 1e-6f);
  EXPECT_NEAR(LeftAt(out, 1.49), 0.069f, 1e-6f);
  EXPECT_EQ(LeftAt(out, 1.51), 0.0f);
}

// Quitting mid-piece: the render stops before the next note and hands back nothing, and only
// on the thread whose scope holds the flag.
TEST(SequencerTest, ACancelledRenderGivesUpAtTheNextNoteAndReturnsNothing) {
  std::atomic<bool> cancel{false};
  int rendered = 0;
  Sequencer music(120.0, 1);
  // With one render thread the notes are made one after another, so exactly three have been made
  // when the flag is seen. The plain int counter relies on this as well.
  music.RenderThreads(1);
  Instrument cancelling = [&](const NoteEvent& note, std::vector<float>& out) {
    ++rendered;
    if (note.midi == 64) cancel = true;  // E4, the third note
    out.assign(std::size_t(note.seconds * kSampleRate), 0.1f);
  };
  music.AddTrack("t", cancelling, {1.0f, 0.0f, 0.0f, 0.0f}).Phrase(0.0, "C4 D4 E4 F4 G4 A4", 1.0f);
  {
    // The scope ties the flag to this thread until the closing brace. The flag itself is never
    // lowered again in this test.
    const RenderCancelScope scope(cancel);
    EXPECT_TRUE(music.Render(8.0, false, 0.0, {}).empty());
  }
  EXPECT_EQ(rendered, 3);

  // cancel is still true here, so the full render of six notes shows that a raised flag does
  // nothing without an open scope.
  rendered = 0;
  EXPECT_EQ(music.Render(8.0, false, 0.0, {}).size(), std::size_t(4 * kSampleRate) * 2) << "no scope open";
  EXPECT_EQ(rendered, 6);
  std::vector<float> elsewhere;
  const RenderCancelScope scope(cancel);
  // The render runs on a thread that has no scope while this one has, and the join comes before
  // the result is read.
  std::thread([&] { elsewhere = music.Render(8.0, false, 0.0, {}); }).join();
  EXPECT_FALSE(elsewhere.empty()) << "another thread's scope";
}

TEST(SequencerTest, PhrasesChordsRestsAndSteps) {
  Track track("t", Marker(), {});
  // The beat runs on from 1.0: C4 takes 0.5 to 1.5, the rest 1 to 2.5, the chord 2 to 4.5, and A4,
  // with no length written, takes 1 to 5.5, which is returned. The rest moves the beat but adds no
  // note.
  const double end = track.Phrase(1.0, "C4:0.5 r:1 E4+G4:2 A4", 0.5f);
  EXPECT_DOUBLE_EQ(end, 5.5);
  // Each character is a quarter beat: "x" at 8.0 plays at full velocity, "o" at 8.5 at 0.55 of it,
  // and a dot is silent.
  track.Steps(8.0, 0.25, "x.o.", 36, 1.0f);
  const std::vector<SequencedNote>& notes = track.Notes();
  ASSERT_EQ(notes.size(), 6u);
  struct Expect { double beat; double beats; int midi; float velocity; };
  const Expect expected[] = {{1.0, 0.5, 60, 0.5f}, {2.5, 2.0, 64, 0.5f}, {2.5, 2.0, 67, 0.5f},
                             {4.5, 1.0, 69, 0.5f}, {8.0, 0.25, 36, 1.0f}, {8.5, 0.25, 36, 0.55f}};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat) << i;
    EXPECT_DOUBLE_EQ(notes[i].beats, expected[i].beats) << i;
    EXPECT_EQ(notes[i].midi, expected[i].midi) << i;
    EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity) << i;
  }
}

TEST(SequencerTest, UnknownPitchLogsOneLineAndAddsNothing) {
  engine::Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  engine::SetDefaultLog(&log);
  Track track("melody", Marker(), {});
  track.Phrase(0.0, "C4:1 X9:1 D4:1");
  // The default log points at a local object, so it has to be unset before that object goes away.
  engine::SetDefaultLog(nullptr);
  EXPECT_EQ(track.Notes().size(), 2u);
  ASSERT_EQ(log.Captured().size(), 1u);
  EXPECT_NE(log.Captured()[0].text.find("X9"), std::string::npos);
}

TEST(SequencerTest, LoopingPieceFoldsWhatRingsPastTheEndOntoTheStart) {
  // At 60 beats a minute a beat is a second, so the positions below can be read as either. The
  // note lasts from 3 to 5; the part from 4 to 5 lands on 0 to 1, which is why 0.5 sounds and 1.5
  // is silent.
  Sequencer music(60.0, 1);
  // Held from beat 3 for 2 beats in a 4-beat loop: its second half sounds at the top.
  music.AddTrack("t", Marker(), {1.0f, 0.0f, 0.0f, 0.0f}).Note(3.0, 60, 2.0);
  const std::vector<float> looped = music.Render(4.0, true, 2.0, {});
  ASSERT_EQ(looped.size(), std::size_t(4 * kSampleRate) * 2);
  EXPECT_NEAR(LeftAt(looped, 0.5), 0.060f, 1e-6f);
  EXPECT_EQ(LeftAt(looped, 1.5), 0.0f);
  EXPECT_NEAR(LeftAt(looped, 3.5), 0.060f, 1e-6f);
  // Round the loop point the level carries straight on.
  EXPECT_FLOAT_EQ(looped.front(), looped[looped.size() - 2]);

  // Without looping the same note is left where it falls: the output is 4 s plus 2 s of tail, and
  // the part past the end is found at 4.5 s.
  const std::vector<float> once = music.Render(4.0, false, 2.0, {});
  EXPECT_EQ(once.size(), std::size_t(6 * kSampleRate) * 2);
  EXPECT_EQ(LeftAt(once, 0.5), 0.0f);
  EXPECT_NEAR(LeftAt(once, 4.5), 0.060f, 1e-6f);
}

// A few bars of real instruments, with reverb and echo, ringing past the loop point.
Sequencer Band(std::uint64_t seed) {
  Sequencer music(140.0, seed);
  music.AddTrack("pad", WarmPad(0.4f), {0.3f, -0.3f, 0.5f, 0.0f}).Phrase(0.0, "D4+F4+A4:4 C4+E4+G4:4 D4+F4+A4:8");
  music.AddTrack("harp", Harp(0.6f), {0.3f, 0.4f, 0.3f, 0.3f}).Phrase(0.0, "D5:0.5 F5:0.5 A5:1 G5:2 E5:4 D5:8");
  // This reference points into music, and no further track is added while it is in use.
  Track& drums = music.AddTrack("drums", DrumKit(), {0.5f, 0.0f, 0.2f, 0.0f});
  // Sixteen characters of a quarter beat make one bar of 4 beats, so four rounds fill the 16 beats
  // rendered below.
  for (int bar = 0; bar < 4; ++bar) drums.Steps(bar * 4.0, 0.25, "x...o...x.x.o...", drum::kKick);
  drums.Note(15.0, drum::kCrash, 1.0);
  return music;
}

TEST(SequencerTest, TheSamplesDoNotDependOnTheThreadsOrHowManyNotesAreRenderedAtOnce) {
  const std::vector<float> reference = Band(7).Render(16.0, true, 2.0, {});
  // 16 beats at 140 a minute last about 6.857 s, so the length is rounded to the nearest frame
  // before it is doubled for stereo.
  ASSERT_EQ(reference.size(), std::size_t(std::llround(16.0 * 60.0 / 140.0 * kSampleRate)) * 2);
  struct Case { int threads; double seconds; };
  // The comparison is exact, and float sums depend on the order of adding, so notes must be mixed
  // in the same order whatever the threads. A scratch of 0 s and one of 1000 s, far longer than
  // the piece, are the two extremes.
  for (const Case c : {Case{1, 0.0}, Case{1, 1000.0}, Case{3, 3.0}, Case{8, 0.0}, Case{8, 1000.0}}) {
    Sequencer music = Band(7);
    music.RenderThreads(c.threads);
    music.ScratchSeconds(c.seconds);
    EXPECT_EQ(music.Render(16.0, true, 2.0, {}), reference) << c.threads << " threads, " << c.seconds << " s at once";
  }
  std::vector<float> onAnotherThread;
  std::thread([&] { onAnotherThread = Band(7).Render(16.0, true, 2.0, {}); }).join();
  EXPECT_EQ(onAnotherThread, reference);
  // A note or a tenth of a second of effects per step, on this thread.
  for (const bool loop : {true, false}) {
    PieceRender piece(Band(7), 16.0, loop, 2.0, {});
    int steps = 0;
    while (piece.Step()) ++steps;
    EXPECT_TRUE(piece.Finished());
    EXPECT_GT(steps, 40) << "in many small steps";
    EXPECT_EQ(piece.Take(), Band(7).Render(16.0, loop, 2.0, {})) << (loop ? "looping" : "once");
    EXPECT_FALSE(piece.Step()) << "nothing left once taken";
  }
  EXPECT_NE(Band(8).Render(16.0, true, 2.0, {}), reference) << "the seed still matters";
}

// What the reverb and the echo make of the last notes rings on over the top of a loop.
TEST(SequencerTest, ALoopFoldsTheRingOfItsEffectsOntoItsStartToo) {
  auto piece = [](bool loop) {
    Sequencer music(60.0, 1);
    // The note ends at beat 4, exactly on the loop point, so whatever sounds after it comes from
    // the effects alone.
    music.AddTrack("t", Marker(), {1.0f, 0.0f, 1.0f, 1.0f}).Note(3.5, 60, 0.5);
    return music.Render(4.0, loop, 2.0, {0.8f, 0.3f, 0.5f, 0.5f});
  };
  const std::vector<float> once = piece(false);
  const std::vector<float> looped = piece(true);
  const std::size_t length = std::size_t(4 * kSampleRate) * 2;
  ASSERT_EQ(looped.size(), length);
  ASSERT_EQ(once.size(), std::size_t(6 * kSampleRate) * 2);
  float tail = 0.0f;
  // The first 2 s of the loop must be the plain render plus its 2 s of tail, sample by sample. The
  // loudest tail sample is kept as well, since a silent tail would pass this sum without proving
  // anything.
  for (std::size_t i = 0; i < once.size() - length; ++i) {
    EXPECT_NEAR(looped[i], once[i] + once[length + i], 1e-6f) << i;
    tail = std::max(tail, std::fabs(once[length + i]));
  }
  EXPECT_GT(tail, 0.001f) << "the effects ring past the end";
  for (std::size_t i = once.size() - length; i < length; ++i) ASSERT_FLOAT_EQ(looped[i], once[i]) << i;
}

TEST(SequencerTest, PanSendsTheTrackToOneSide) {
  Sequencer music(60.0, 1);
  music.AddTrack("left", Marker(), {1.0f, -1.0f, 0.0f, 0.0f}).Note(0.0, 100, 1.0);
  const std::vector<float> out = music.Render(1.0, false, 0.0, {});
  // Samples 1000 and 1001 are the left and right of frame 500. Marker gives note 100 a level of
  // 0.1, so a hard left pan has to come out louder than the instrument's own level, with the right
  // side silent.
  EXPECT_GT(out[1000], 0.1f);
  EXPECT_NEAR(out[1001], 0.0f, 1e-6f);
}

}  // namespace
}  // namespace content::sound
