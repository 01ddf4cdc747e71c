/*
 * Compares benchmark figures with the goals their benches set. A bench stores a goal as a counter
 * of its run; after the usual console rows the reporter picks out counters by name prefix, checks
 * the matching figure and keeps a tally that is printed at the end. The entry point uses this
 * reporter for console output and leaves other formats to the library.
 */
#include "goals.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

namespace bench {

namespace {

constexpr std::string_view kGoalPrefix = "goal";

// The console's report, with each goal of a run under its row and the goals missed at the end.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Of repeated runs the median speaks for them; means and deviations are not figures to meet.
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) continue;
      for (const auto& [name, goal] : run.counters) {
        // substr stops at the end of a name shorter than the prefix, so short counter names simply
        // fail to match.
        if (std::string_view(name).substr(0, kGoalPrefix.size()) != kGoalPrefix) continue;
        if (name.size() == kGoalPrefix.size()) {
          // The adjusted time is that of one iteration in the run's own unit, so a goal of 50
          // means 50 us for a bench registered in microseconds.
          Check(run, run.GetAdjustedRealTime(), goal.value, benchmark::GetTimeUnitString(run.time_unit), "time");
        } else if (name[kGoalPrefix.size()] == '_') {
          const std::string counter = name.substr(kGoalPrefix.size() + 1);
          const auto found = run.counters.find(counter);
          // goal_peak_MB is checked against peak_MB; if the run has no such counter, the goal
          // counts as neither met nor missed.
          if (found != run.counters.end()) Check(run, found->second.value, goal.value, "", counter);
        }
      }
    }
  }

  void Finalize() override {
    if (met_ + missed_.size() == 0) return;
    std::ostream& out = GetOutputStream();
    out << "Goals: " << met_ << " met, " << missed_.size() << " missed\n";
    for (const std::string& line : missed_) out << "  missed: " << line << "\n";
  }

 private:
  void Check(const Run& run, double figure, double most, const char* unit, const std::string& what) {
    char line[512];
    // The text is rounded to four significant digits but the comparison is not: 50.001 against 50
    // prints as 50 and is still missed.
    std::snprintf(line, sizeof line, "%s %s %.4g%s%s, goal at most %.4g%s%s", run.benchmark_name().c_str(),
                  what.c_str(), figure, *unit ? " " : "", unit, most, *unit ? " " : "", unit);
    const bool met = figure <= most;
    GetOutputStream() << "  " << line << ": " << (met ? "met" : "MISSED") << "\n";
    if (met)
      ++met_;
    else
      missed_.emplace_back(line);
  }

  std::size_t met_ = 0;
  std::vector<std::string> missed_;
};

// The value of the last "--name=value" argument, or null.
const char* ArgumentValue(int argc, char** argv, const char* prefix) {
  // The prefix includes the equals sign, so the pointer just past it is the value itself, inside
  // argv and not copied.
  const std::size_t n = std::strlen(prefix);
  const char* value = nullptr;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix, n) == 0) value = argv[i] + n;
  return value;
}

bool Is(const char* value, const char* expected) { return value && std::strcmp(value, expected) == 0; }

}  // namespace

void TimeGoal(benchmark::State& state, double most) { state.counters[std::string(kGoalPrefix)] = most; }

void CounterGoal(benchmark::State& state, const std::string& counter, double most) {
  state.counters[std::string(kGoalPrefix) + "_" + counter] = most;
}

}  // namespace bench

int main(int argc, char** argv) {
  // Another format asked for (json, csv) keeps Google Benchmark's own reporter; the goals stay counters.
  const char* format = bench::ArgumentValue(argc, argv, "--benchmark_format=");
  const bool console = !format || bench::Is(format, "console");
  const char* color = bench::ArgumentValue(argc, argv, "--benchmark_color=");
  int options = benchmark::ConsoleReporter::OO_None;
  if (bench::Is(color, "true") || (!color && isatty(STDOUT_FILENO))) options |= benchmark::ConsoleReporter::OO_Color;
  if (bench::Is(bench::ArgumentValue(argc, argv, "--benchmark_counters_tabular="), "true"))
    options |= benchmark::ConsoleReporter::OO_Tabular;
  // Initialize takes the flags it recognises out of argv, so the lookups above have to come first.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (console) {
    bench::GoalReporter reporter{static_cast<benchmark::ConsoleReporter::OutputOptions>(options)};
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
