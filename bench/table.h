// A table of ratios, each between two things that were measured in the same run.

#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace gvf::bench {

// The counter in which a trial may report its memory.
inline constexpr char kPeakBytesCounter[] = "peakBytes";

// The median time of a trial's runs, which a stray slow run does not move, and their greatest
// memory. Both are NaN for a trial that has not run.
struct Measurement {
  double seconds = std::numeric_limits<double>::quiet_NaN();
  double peakBytes = std::numeric_limits<double>::quiet_NaN();
};

struct Comparison {
  double measured;
  double yardstick;
  const char* unit;
};

inline Comparison CompareTimes(const Measurement& measured, const Measurement& yardstick) {
  return {measured.seconds * 1e3, yardstick.seconds * 1e3, "ms"};
}

// The ratio that a row should not pass.
struct Reach {
  enum Side { kAtMost, kAtLeast };

  bool IsMetBy(double ratio) const { return side == kAtMost ? ratio <= limit : ratio >= limit; }

  Side side;
  double limit;
};

class Table final : private benchmark::BenchmarkReporter {
 public:
  // Each run makes one pass of the trial's loop. Measure fills in the result.
  const Measurement& AddTrial(const std::string& name, int runs,
                              std::function<void(benchmark::State&)> trial);
  // `compare` is called once all is measured.
  void AddRow(std::string work, Reach reach, std::function<Comparison()> compare);

  void Measure();
  // As Markdown, without the rows whose trials were filtered out. False if a row misses its reach.
  bool Print() const;

 private:
  struct Row {
    std::string work;
    Reach reach;
    std::function<Comparison()> compare;
  };

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override;

  std::map<std::string, Measurement> measurements_;
  std::map<std::string, std::vector<double>> runTimes_;
  std::vector<Row> rows_;
};

// Runs `words` with `environment` added to this program's (NAME=value each) and answers its peak
// resident memory in bytes; throws if it fails.
double RunProgram(std::vector<std::string> words, std::vector<std::string> environment);

// How often a program trial runs; the median run counts.
inline constexpr int kProgramRuns = 15;

// Times each pass of `work` straight after an untimed pass of it, and runs `tidy` untimed after
// both. The virtual machines that run the benchmark hand memory that has lain free for a second or
// two back to their host, and memory taken back costs system time again when it is next touched:
// work that fills much fresh memory would be timed at several times its own time after a long
// trial, and as itself after a short one or after itself.
void TimeAfterItself(
    benchmark::State& state, const std::function<void()>& work,
    const std::function<void()>& tidy = [] {});

// What a program trial's timed run follows.
enum class ProgramStart {
  // Whatever trial ran before it.
  kAsFound,
  // An untimed run of the same program, straight before it (see TimeAfterItself).
  kAfterItself,
};

// A whole program, from its start to its end, as a trial: `words` with `environment` added to
// this one's (NAME=value each). `output`, when given, is removed after the trial (and after the
// untimed run). The trial reports the program's peak memory.
const Measurement& AddProgramTrial(Table& table, const std::string& name,
                                   const std::vector<std::string>& words,
                                   const std::vector<std::string>& environment = {},
                                   const std::string& output = {},
                                   ProgramStart start = ProgramStart::kAsFound);

// Placing reads the files of documents.h from the current folder, and writes there.
void AddPlacingRows(Table& table);
void AddLayerCountRow(Table& table);
// These two need the core started.
void AddBlendingRows(Table& table);
void AddDropShadowRow(Table& table);
// Decoding and encoding the photograph of documents.h, against the JPEG tools.
void AddJPEGRows(Table& table);
// The Gaussian blur and the scaling, against libvips; the right-angle turn; slices. The first
// three need the core started.
void AddBlurRows(Table& table);
void AddTransformRows(Table& table);
void AddSliceRow(Table& table);

}  // namespace gvf::bench
