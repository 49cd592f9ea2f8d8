/*
 * Times sides in groups and prints the ratios between them as Markdown. A trial hands its work to
 * Run::Time, and RunOnce moves the result into the side's Measurement, to which callers have held
 * a reference since AddSide. Google Benchmark serves as the scheduler, while the times and the
 * report are kept here. Groups, sides and rows have to be added before Measure, and Print comes
 * after it: it writes each run's times back into the Measurements, so that the rows' functions can
 * compare run by run.
 */
#include "bench/table.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <stdexcept>
#include <utility>

namespace gvf::bench {
namespace {

// The value below which `fraction` of them lie, nearest rank; NaN for none.
double Quantile(std::vector<double> values, double fraction) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  // For 15 runs the lower quarter is 0.25 * 14 + 0.5 = 4, the fifth smallest, and the median has
  // rank 7. An even count takes the upper middle value without averaging: 4 values give rank 2.
  const auto rank = static_cast<ptrdiff_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  // This reorders the vector, which is why it is taken by value: runSeconds has to keep the order
  // of the runs.
  std::nth_element(values.begin(), values.begin() + rank, values.end());
  return values[rank];
}

double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

// Starts `words` with `environment` added to this program's, with `actions` on its descriptors,
// waits for it and answers its resource usage; throws if it fails.
rusage Spawn(std::vector<std::string> words, std::vector<std::string> environment,
             const posix_spawn_file_actions_t* actions, Syncs syncs) {
  // The library that the tests preload to see the syncs skips them.
  if (syncs == Syncs::kSkipped) {
    environment.insert(environment.begin(),
                       {std::string("LD_PRELOAD=") + GVF_SYNC_SHIM_PATH, "GVF_SYNC_SKIPS=1"});
  }
  std::vector<char*> arguments;
  // The pointers lead into the strings of `words`, which must not change from here until the
  // spawn.
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<char*> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) variables.push_back(*variable);
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);

  pid_t child = 0;
  int status = 0;
  rusage usage{};
  // The program is looked up in PATH. wait4 runs only if it started, and fills in the usage of
  // that child; a status other than 0 covers a failing exit and a death by signal alike.
  if (posix_spawnp(&child, arguments[0], actions, nullptr, arguments.data(), variables.data()) !=
          0 ||
      wait4(child, &status, 0, &usage) != child || status != 0) {
    throw std::runtime_error(words[0] + " failed.");
  }
  return usage;
}

}  // namespace

double RunProgram(std::vector<std::string> words, std::vector<std::string> environment,
                  Syncs syncs) {
  // The child's peak memory starts from its parent's: the peak that trials measured in this
  // process have left behind is set back to what it holds now, which is far less.
  if (std::FILE* peak = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", peak);
    // The write is buffered and reaches the kernel by this close, so the close has to come before
    // the spawn.
    std::fclose(peak);
  }
  return Spawn(std::move(words), std::move(environment), nullptr, syncs).ru_maxrss * 1024.0;
}

double RunProgramApart(std::vector<std::string> words, std::vector<std::string> environment) {
  const std::string program = words.at(0);
  // The helper becomes the program started and the real one its first argument; the peak comes
  // back as text through descriptor 3.
  words.insert(words.begin(), GVF_OWN_PEAK_PATH);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("No pipe for " + program + ".");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears the close-on-exec flag of the copy alone.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  std::string kilobytes;
  try {
    // Spawn returns once the child has ended, and nothing is read until then, so the report has to
    // fit in the pipe's buffer.
    Spawn(std::move(words), std::move(environment), &actions, Syncs::kSkipped);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    close(ends[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  // While this end is open, read would wait for more instead of answering 0 at the end.
  close(ends[1]);
  char buffer[32];
  for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) {
    kilobytes.append(buffer, static_cast<size_t>(count));
  }
  close(ends[0]);
  if (kilobytes.empty()) throw std::runtime_error(program + " reported no peak memory.");
  return std::stod(kilobytes) * 1024.0;
}

namespace {

// It reads a file that the system has cached and makes a new one beside it, without waiting for
// the disk unless it syncs.
const Measurement& AddSpawnedSide(Group& group, const std::string& name,
                                  const std::function<double()>& runProgram,
                                  const std::string& output) {
  return group.AddSide(name, [=](Run& run) {
    run.Time([&] { run.NotePeakBytes(runProgram()); });
    // Outside the time, and after the untimed pass too, so that the timed run makes a new file
    // instead of overwriting one.
    if (!output.empty()) std::remove(output.c_str());
  });
}

}  // namespace

const Measurement& AddProgramSide(Group& group, const std::string& name,
                                  const std::vector<std::string>& words,
                                  const std::vector<std::string>& environment,
                                  const std::string& output, Syncs syncs) {
  return AddSpawnedSide(
      group, name, [=] { return RunProgram(words, environment, syncs); }, output);
}

const Measurement& AddProgramMemorySide(Group& group, const std::string& name,
                                        const std::vector<std::string>& words,
                                        const std::string& output) {
  return AddSpawnedSide(
      group, name, [=] { return RunProgramApart(words, {}); }, output);
}

void Run::Time(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timed_ = true;
}

// fmax passes over a NaN, so the first figure replaces the starting value.
void Run::NotePeakBytes(double bytes) { peakBytes_ = std::fmax(peakBytes_, bytes); }

const Measurement& Group::AddSide(const std::string& name, Trial trial) {
  return sides_.emplace_back(Side{name, std::move(trial), {}}).measurement;
}

void Group::AddRow(std::string work, Reach reach, std::function<Comparison()> compare) {
  rows_.push_back({std::move(work), reach, std::move(compare)});
}

void Group::RunOnce() {
  // Indices are shuffled, not the sides, whose measurements callers hold by reference. The seeds
  // start at 1: minstd_rand turns a seed of 0 into 1, so that two runs would share an order.
  std::vector<size_t> order(sides_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The same orders in every run of the benchmark, and a fresh one for each run of the group.
  std::shuffle(order.begin(), order.end(), std::minstd_rand(++draws_));
  for (const size_t index : order) {
    Run untimed;
    sides_[index].trial(untimed);
  }
  for (const size_t index : order) {
    Side& side = sides_[index];
    Run run;
    side.trial(run);
    // A trial that did not call Time would otherwise count as 0 s.
    if (!run.IsTimed()) throw std::logic_error(side.name + " timed nothing.");
    // Each side gains one entry a run, so that an index means the same run in all of them, which
    // Show relies on.
    side.measurement.runSeconds.push_back(run.GetSeconds());
    side.measurement.peakBytes = std::fmax(side.measurement.peakBytes, run.GetPeakBytes());
  }
}

size_t Group::GetRunCount() const {
  return sides_.empty() ? 0 : sides_[0].measurement.runSeconds.size();
}

void Group::Show(std::optional<size_t> index) {
  for (Side& side : sides_) {
    const std::vector<double>& runs = side.measurement.runSeconds;
    side.measurement.seconds = index ? runs.at(*index) : Median(runs);
  }
}

Group& Table::AddGroup(const std::string& name, int runs) {
  Group& group = *groups_.emplace_back(std::make_unique<Group>());
  benchmark::RegisterBenchmark(name.c_str(),
                               [&group](benchmark::State& state) {
                                 // With one iteration a repetition, this calls RunOnce once; left
                                 // to itself, the library would choose the number of iterations by
                                 // time.
                                 for ([[maybe_unused]] auto pass : state) group.RunOnce();
                               })
      ->Iterations(1)
      ->Repetitions(runs);
  return group;
}

void Table::Measure() { benchmark::RunSpecifiedBenchmarks(this); }

bool Table::Print() {
  std::puts("| work | measured | against | ratio | middle half of the runs | reach | verdict |");
  std::puts("|---|--:|--:|--:|--:|---|---|");
  bool allMet = true;
  for (const auto& group : groups_) {
    const size_t runs = group->GetRunCount();
    if (runs == 0) continue;
    for (const auto& [work, reach, compare] : group->rows_) {
      std::vector<double> ratios;
      for (size_t run = 0; run < runs; ++run) {
        group->Show(run);
        const Comparison each = compare();
        ratios.push_back(each.measured / each.yardstick);
      }
      group->Show(std::nullopt);
      const auto [measured, yardstick, unit] = compare();
      // This can differ from the ratio of the printed medians: times of 10, 20 and 30 against 10,
      // 5 and 20 give ratios of 1, 4 and 1.5, whose median is 1.5, while the columns show 20 and
      // 10.
      const double ratio = Median(ratios);
      // A NaN, as from a side that noted no memory, leaves the row out and does not count as a
      // miss.
      if (std::isnan(ratio)) continue;
      const bool met = reach.IsMetBy(ratio);
      std::printf("| %s | %.1f %s | %.1f %s | %.2f | %.2f to %.2f | at %s %.3g | %s |\n",
                  work.c_str(), measured, unit, yardstick, unit, ratio, Quantile(ratios, 0.25),
                  Quantile(ratios, 0.75), reach.side == Reach::kAtMost ? "most" : "least",
                  reach.limit, met ? "met" : "**missed**");
      allMet = allMet && met;
    }
  }
  return allMet;
}

}  // namespace gvf::bench
