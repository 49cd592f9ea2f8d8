/*
 * Answers queries made of a creator and a selector, both four-character codes. One creator reaches
 * constants and the shared tables, the other the records of routine suites. Each looks through
 * what is built in first and then through a registry that PublishSuite or PublishSharedTable
 * fills. Answers are plain integers, often addresses, so the objects behind them have to stay
 * where they are.
 */
#include "pixels/routines/environment/gestalt.h"

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {
namespace {

// The entries of the suites that exist only so that a query for them succeeds.
constexpr void (*kNoRoutines[66])() = {};

// The suites cut from kPixelRoutines name their type, so that the record counts and addresses just
// that part of it. The last six share one array of null pointers, which is as long as the largest
// count, 66.
constexpr BottleneckSuite kBuiltInSuites[] = {
    SuiteOf(FourCC("core"), 2, kCoreSuite),
    SuiteOf<routines::MemorySuite>(FourCC("memo"), 3, kPixelRoutines),
    SuiteOf<routines::ConversionSuite>(FourCC("conv"), 11, kPixelRoutines),
    SuiteOf<routines::FileSuite>(FourCC("file"), 4, kPixelRoutines),
    {FourCC("prss"), 3, 19, kNoRoutines},
    {FourCC("vide"), 1, 16, kNoRoutines},
    {FourCC("vm  "), 5, 66, kNoRoutines},
    {FourCC("prnt"), 1, 5, kNoRoutines},
    {FourCC("curs"), 1, 7, kNoRoutines},
    {FourCC("strm"), 2, 17, kNoRoutines},
};

struct SharedTable {
  uint32_t code;
  const void* address;
};

// Record may be const, which lets the fixed array and the registries share this search. The first
// match wins.
template <class Record>
Record* FindByCode(Record* begin, Record* end, uint32_t code) {
  Record* found = std::find_if(begin, end, [code](Record& record) { return record.code == code; });
  return found == end ? nullptr : found;
}

// Records never move, because Gestalt hands out their addresses.
template <class Record>
class Registry {
 public:
  Record* Find(uint32_t code) {
    // Only the filled records are searched; the zeroed ones behind them would otherwise match a
    // code of 0.
    return FindByCode(records_.data(), records_.data() + count_, code);
  }

  void Publish(const Record& record) {
    Record* place = Find(record.code);
    // A full registry still accepts a code that it already holds; only a 17th distinct code fails.
    Require(place || count_ < records_.size());
    *(place ? place : &records_[count_++]) = record;
  }

 private:
  std::array<Record, 16> records_{};
  size_t count_ = 0;
};

// Initialised at compile time, so they are ready before any constructor of a global object runs.
constinit Registry<BottleneckSuite> publishedSuites;
constinit Registry<SharedTable> publishedTables;

uintptr_t AddressOf(const void* object) { return reinterpret_cast<uintptr_t>(object); }

std::optional<uintptr_t> AnswerAboutEnvironment(uint32_t selector) {
  switch (selector) {
    case FourCC("vers"):
      return 0x90000;
    case FourCC("prev"):
      return 512;
    case FourCC("opdg"):
      return 1700;
    case FourCC("dgff"):
      return 1400;
    case FourCC("kref"):
      return 25;
    case FourCC("mema"):
      return 16;
    case FourCC("FBGV"):
      return 1024;
    case FourCC("CBMS"):
      return 0x400000;
    case FourCC("arch"):
      return FourCC("wx86");
    case FourCC("vmcp"):
    case FourCC("pidy"):
      return 1;
    // Zero is an answer here: the query succeeds, unlike one for an unknown selector.
    case FourCC("BPDF"):
    case FourCC("PPDF"):
    case FourCC("ExMN"):
    case FourCC("glut"):
    case FourCC("mul1"):
    case FourCC("mul2"):
      return 0;
    case FourCC("div1"):
      return AddressOf(DivisionTable());
    case FourCC("hpot"):
      return AddressOf(HypotenuseTable().data());
    case FourCC("nsln"):
      // The noise answers are read at the time of the query, so a client that keeps them misses a
      // later SetNoiseTable.
      return SharedNoise().size;
    case FourCC("nsed"):
      return AddressOf(SharedNoise().base);
    case FourCC("nsew"):
      return SharedNoise().cycle;
    case FourCC("nsel"):
      return AddressOf(SharedNoise().end);
    case FourCC("nsep"):
      return AddressOf(&SharedNoise().cursor);
  }
  // Reached only by selectors not listed above, so a table published under one of those codes is
  // never found.
  if (const SharedTable* table = publishedTables.Find(selector)) return AddressOf(table->address);
  return std::nullopt;
}

std::optional<uintptr_t> AnswerAboutSuite(uint32_t code) {
  const auto* suite = FindByCode(std::begin(kBuiltInSuites), std::end(kBuiltInSuites), code);
  if (!suite) suite = publishedSuites.Find(code);
  // The address is that of the record, not of its routines. Publishing the code again overwrites
  // the record in place, so holders of the address see the new version.
  return suite ? std::optional(AddressOf(suite)) : std::nullopt;
}

}  // namespace

bool Gestalt(uint32_t creator, uint32_t selector, uintptr_t* answer) {
  std::optional<uintptr_t> found;
  if (creator == FourCC("8BIM")) found = AnswerAboutEnvironment(selector);
  if (creator == FourCC("8BXM")) found = AnswerAboutSuite(selector);
  // Written only on success, so a caller may preset a default.
  if (found) *answer = *found;
  return found.has_value();
}

void PublishSuite(const BottleneckSuite& suite) { publishedSuites.Publish(suite); }

void PublishSharedTable(uint32_t selector, const void* table) {
  publishedTables.Publish({selector, table});
}

}  // namespace gvf
