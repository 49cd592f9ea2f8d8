/*
 * Reads the input as path records or as a path file, and passes a path that results to UsePath,
 * which takes its coverage, simplifies it and writes the pieces as records. Nothing is compared;
 * refusals are caught while reading and taking the coverage, but not while simplifying or writing.
 */
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "paths/import/path_file.h"
#include "paths/records/path_records.h"
#include "paths/resolution/path_simplifier.h"
#include "paths/segments/segment_stream_combination.h"
#include "tests/support/byte_streams.h"
#include "tests/support/test_paths.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

constexpr VRect kFrame(0, 0, 48, 64);

// All that placing does with a path: as a vector mask, and as a clipping path for the host.
void UsePath(const GVPath& path) {
  Attempt<Refusal>([&] {
    path.GetReferencePoint();
    CoverageOf(path, kFrame);
  });
  // Instrumented, the plug-in's whole budget would take minutes.
  const StCombinationBudget budget(kPathResolutionBudget / 50);
  for (const GVPathRef& resolved : GVPathSimplifier(path).Simplify()) {
    WrittenBytes([&](SWriteStream& out) { WritePathRecords(*resolved, kFrame, out); });
  }
}

template <class Read>
void ReadAndUse(Input input, const Read& read) {
  ByteSource source({input.begin(), input.end()});
  GVPathRef path;
  Attempt<Refusal>([&] { path = read(source.stream); });
  // The path is still null after a refusal.
  if (path) UsePath(*path);
}

}  // namespace

void ReadRecordedPath(Input input) {
  const int64_t end = std::ssize(input);
  ReadAndUse(input, [&](SReadStream& in) { return ReadPathRecords({}, kFrame, in, end); });
  // The clipboard form is only read; what comes of it does not go on to UsePath.
  Attempt<Refusal>([&] {
    ReadClipboardPath(ByteSource({input.begin(), input.end()}).Stream(), end);
  });
}

void ImportPath(Input input) {
  // The answer is not consulted, so ReadPathFile also gets input that IsPathFile turns down.
  Attempt<Refusal>([&] { IsPathFile(ByteSource({input.begin(), input.end()}).Stream()); });
  ReadAndUse(input, [](SReadStream& in) { return ReadPathFile(in).path; });
}

}  // namespace gvf::fuzz
