#include "bench/table.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace gvf::bench {

const Measurement& Table::AddTrial(const std::string& name, int runs,
                                   std::function<void(benchmark::State&)> trial) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(trial))->Iterations(1)->Repetitions(runs);
  return measurements_[name];
}

void Table::AddRow(std::string work, Reach reach, std::function<Comparison()> compare) {
  rows_.push_back({std::move(work), reach, std::move(compare)});
}

void Table::Measure() { benchmark::RunSpecifiedBenchmarks(this); }

void Table::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    Measurement& measurement = measurements_.at(run.run_name.function_name);
    measurement.seconds = std::fmin(measurement.seconds, run.real_accumulated_time);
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
