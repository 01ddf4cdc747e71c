#pragma once
// A benchmark's goal, printed beside its figure. A bench names its goal once in its body; the
// benchmarks' main (goals.cpp) prints every run as usual and, under it, each goal of the run with
// the figure and "met" or "missed", then a summary of the goals missed.
//
//   bench::TimeGoal(state, 50);                 // at most 50 of the bench's time unit an iteration
//   bench::CounterGoal(state, "peak_MB", 150);  // the counter "peak_MB" at most 150
//
// The goal travels as a counter of the run ("goal" for the time, "goal_<counter>" for a counter),
// so it also shows in the table and in JSON output.

#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// The wall time an iteration takes, in the unit the benchmark reports in, is at most `most`.
void TimeGoal(benchmark::State& state, double most);
// The counter `counter`, as the run reports it, is at most `most`.
void CounterGoal(benchmark::State& state, const std::string& counter, double most);

}  // namespace bench
