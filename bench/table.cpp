#include "bench/table.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace gvf::bench {

double RunProgram(std::vector<std::string> words, std::vector<std::string> environment) {
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<char*> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) variables.push_back(*variable);
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);

  // The child's peak memory starts from its parent's: the peak that trials measured in this
  // process have left behind is set back to what it holds now, which is far less.
  if (std::FILE* peak = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", peak);
    std::fclose(peak);
  }
  pid_t child = 0;
  int status = 0;
  rusage usage{};
  if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), variables.data()) !=
          0 ||
      wait4(child, &status, 0, &usage) != child || status != 0) {
    throw std::runtime_error(words[0] + " failed.");
  }
  return usage.ru_maxrss * 1024.0;
}

// It reads a file that the system has cached and makes a new one beside it, without waiting for
// the disk.
const Measurement& AddProgramTrial(Table& table, const std::string& name,
                                   const std::vector<std::string>& words,
                                   const std::vector<std::string>& environment,
                                   const std::string& output, ProgramStart start) {
  return table.AddTrial(name, kProgramRuns, [=](benchmark::State& state) {
    const auto run = [&] { state.counters[kPeakBytesCounter] = RunProgram(words, environment); };
    const auto tidy = [&] {
      if (!output.empty()) std::remove(output.c_str());
    };
    if (start == ProgramStart::kAfterItself) return TimeAfterItself(state, run, tidy);
    for ([[maybe_unused]] auto pass : state) run();
    tidy();
  });
}

void TimeAfterItself(benchmark::State& state, const std::function<void()>& work,
                     const std::function<void()>& tidy) {
  for ([[maybe_unused]] auto pass : state) {
    state.PauseTiming();
    work();
    tidy();
    state.ResumeTiming();
    work();
    state.PauseTiming();
    tidy();
    state.ResumeTiming();
  }
}

const Measurement& Table::AddTrial(const std::string& name, int runs,
                                   std::function<void(benchmark::State&)> trial) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(trial))->Iterations(1)->Repetitions(runs);
  return measurements_[name];
}

void Table::AddRow(std::string work, Reach reach, std::function<Comparison()> compare) {
  rows_.push_back({std::move(work), reach, std::move(compare)});
}

void Table::Measure() {
  benchmark::RunSpecifiedBenchmarks(this);
  for (auto& [name, times] : runTimes_) {
    const auto middle = times.begin() + static_cast<ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    measurements_.at(name).seconds = *middle;
  }
}

void Table::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    Measurement& measurement = measurements_.at(run.run_name.function_name);
    runTimes_[run.run_name.function_name].push_back(run.real_accumulated_time);
    if (const auto peak = run.counters.find(kPeakBytesCounter); peak != run.counters.end()) {
      measurement.peakBytes = std::fmax(measurement.peakBytes, peak->second.value);
    }
  }
}

bool Table::Print() const {
  std::puts("| work | measured | against | ratio | reach | verdict |");
  std::puts("|---|--:|--:|--:|---|---|");
  bool allMet = true;
  for (const auto& [work, reach, compare] : rows_) {
    const auto [measured, yardstick, unit] = compare();
    const double ratio = measured / yardstick;
    if (std::isnan(ratio)) continue;
    const bool met = reach.IsMetBy(ratio);
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | at %s %.3g | %s |\n", work.c_str(), measured,
                unit, yardstick, unit, ratio, reach.side == Reach::kAtMost ? "most" : "least",
                reach.limit, met ? "met" : "**missed**");
    allMet = allMet && met;
  }
  return allMet;
}

}  // namespace gvf::bench
