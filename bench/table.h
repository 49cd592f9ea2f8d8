// A table of ratios, each between things that were measured side by side in the same run.

#pragma once

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gvf::bench {

// The median time of a side's runs, which a stray slow run does not move, and the greatest memory
// that it reported. Both are NaN for a side that has not run.
struct Measurement {
  double seconds = std::numeric_limits<double>::quiet_NaN();
  double peakBytes = std::numeric_limits<double>::quiet_NaN();
  // Each run's time, in the order of the group's runs.
  std::vector<double> runSeconds;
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

// One run of a side. Only what it hands to Time is timed; all else that the side does, making
// what it works on or tidying after it, is not.
class Run {
 public:
  void Time(const std::function<void()>& work);
  void NotePeakBytes(double bytes);

  double GetSeconds() const { return seconds_; }
  double GetPeakBytes() const { return peakBytes_; }
  bool IsTimed() const { return timed_; }

 private:
  double seconds_ = 0;
  double peakBytes_ = std::numeric_limits<double>::quiet_NaN();
  bool timed_ = false;
};

using Trial = std::function<void(Run&)>;

// Sides that are measured together. Each of the group's runs runs every side, one straight after
// another in an order drawn afresh, so that all of them meet the machine as it is at that moment:
// its speed drifts by as much as half over a whole run of the benchmark. The runs of all groups are
// interleaved at random.
//
// A run makes an untimed pass over the sides and then, in the same order, the timed one. The
// virtual machines that run the benchmark hand memory that has lain free for a second or two back
// to their host, and memory taken back costs system time again when it is next touched: work that
// fills much fresh memory would be timed at several times its own time after a long side of
// another group, and as itself after a short one or after the group's untimed pass. A side is not
// timed straight after itself, which would find its own data still in the processor's caches: the
// smaller of two sides would gain the more.
class Group {
 public:
  const Measurement& AddSide(const std::string& name, Trial trial);
  // A row between sides of this group. Its ratio is the median of the ratios that `compare` gives
  // for each run, on that run's times; its two columns are `compare` on the median times. It is
  // called once all is measured.
  void AddRow(std::string work, Reach reach, std::function<Comparison()> compare);

 private:
  friend class Table;

  struct Side {
    std::string name;
    Trial trial;
    Measurement measurement;
  };
  struct Row {
    std::string work;
    Reach reach;
    std::function<Comparison()> compare;
  };

  void RunOnce();
  // Sets every side's time to that of run `index`, or to its median for none.
  void Show(std::optional<size_t> index);
  size_t GetRunCount() const;

  uint32_t draws_ = 0;
  // Deque, so that the measurements handed out stay where they are.
  std::deque<Side> sides_;
  std::vector<Row> rows_;
};

class Table final : private benchmark::BenchmarkReporter {
 public:
  // A group of `runs` runs, each of which makes one pass over every side.
  Group& AddGroup(const std::string& name, int runs);

  void Measure();
  // As Markdown, group by group, without the rows of groups that were filtered out.
  // False if a row misses its reach.
  bool Print();

 private:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<BenchmarkReporter::Run>&) override {}

  std::vector<std::unique_ptr<Group>> groups_;
};

// Whether a program run puts the files it writes on the disk. The programs of the benchmark write
// files that are removed straight after; a run that waited for the disk would time the disk, which
// every other writer on the machine slows at will. So the syncs that the tools ask for return at
// once, unsynced, but in the row that times them.
enum class Syncs { kSkipped, kDone };

// Runs `words` with `environment` added to this program's (NAME=value each) and answers its peak
// resident memory in bytes; throws if it fails.
double RunProgram(std::vector<std::string> words, std::vector<std::string> environment,
                  Syncs syncs = Syncs::kSkipped);

// The same, started from a small process of its own, so that none of this program's memory counts
// in the peak, which would otherwise start from all that this one holds. It adds that process's
// start to the time: for a program's memory, not for its time.
double RunProgramApart(std::vector<std::string> words, std::vector<std::string> environment);

// How often a group of programs runs; the median counts.
inline constexpr int kProgramRuns = 15;
// How often a group runs whose rows are peak memories, which hardly vary from run to run.
inline constexpr int kMemoryRuns = 3;

// A whole program, from its start to its end, as a side: `words` with `environment` added to this
// one's (NAME=value each). `output`, when given, is removed after each run. The side reports the
// program's peak memory.
const Measurement& AddProgramSide(Group& group, const std::string& name,
                                  const std::vector<std::string>& words,
                                  const std::vector<std::string>& environment = {},
                                  const std::string& output = {}, Syncs syncs = Syncs::kSkipped);
// The same, through RunProgramApart: for a side whose peak memory is what counts.
const Measurement& AddProgramMemorySide(Group& group, const std::string& name,
                                        const std::vector<std::string>& words,
                                        const std::string& output = {});

// Placing reads the files of documents.h from the current folder, and writes there.
void AddPlacingRows(Table& table);
void AddLayerCountRow(Table& table);
// Placing a layer whose vector mask has many knots, and one whose mask has few.
void AddVectorMaskRows(Table& table);
// These two need the core started.
void AddBlendingRows(Table& table);
void AddDropShadowRow(Table& table);
// Decoding and encoding the photograph of documents.h, against the JPEG tools.
void AddJPEGRows(Table& table);
// The peak memory of gvf-edit's JPEG and PNG outputs of that photograph on a large canvas, and
// the time of its PNG output with a profile of sRGB against that without a profile; gathering
// linked layers, at eight times the layers against once, which needs the core started.
void AddEditingRows(Table& table);
// The Gaussian blur and the scaling, against libvips; the right-angle turn; slices. The first
// three need the core started.
void AddBlurRows(Table& table);
void AddTransformRows(Table& table);
void AddSliceRow(Table& table);
// Restating EXIF data's resolution, against plain EXIF data of the same size.
void AddEXIFRow(Table& table);
// gvf-edit's picture of the image maps: many vertices and many maps. They write their documents.
void AddMapSheetRows(Table& table);
// Needs the core started.
void AddImageMapRow(Table& table);
// gvf-edit's layered output of patterns that store no pixels, and the peak memory of that of fill
// layers; these need the core started.
void AddWritingRows(Table& table);
// Reading web data whose entries name their owners by ID, at eight times the entries against once.
void AddWebReadingRows(Table& table);
// Frames over layers, named slice selections, image maps of a missing layer and comps, read at
// eight times the entries against once. The comps' files are written to the current folder.
void AddReadingRows(Table& table);

}  // namespace gvf::bench
