#include "jpeg/codec/jpeg_failure_words.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {
namespace {

// The codec's reasons; the failure class tells decoding from encoding where both share one.
struct Meaning {
  int32_t reason;
  std::string_view words;
};

constexpr std::array kMeanings = std::to_array<Meaning>({
    {0, "there is not enough memory"},
    {1, "an AC code of the entropy-coded data stands for no coefficient"},
    {2, "a DC code of the entropy-coded data stands for no difference"},
    {3, "the text of the file's APP14 marker is too long"},
    {4, "a sampling factor lies outside 1 to 4"},
    {5, "the sampling factors put more than 10 blocks in a unit (MCU)"},
    {6, "the colour transform is none that the codec knows"},
    {7, "a Huffman table has more codes of one length than fit"},
    {8, "a Huffman table has more values than it may"},
    {9, "a progressive refinement runs past the end of its scan's band"},
    {10, "a restart marker stands where entropy-coded data is needed"},
    {11, "a marker stands where entropy-coded data is needed"},
    {12, "the entropy-coded data holds a code that no Huffman table has"},
    {13, "the data ends early"},
    {14, "bytes stand before a restart marker"},
    {15, "no marker follows within 10000 bytes"},
    {16, "no marker follows within 10000 bytes"},
    {17, "no marker follows within 10000 bytes"},
    {18, "the samples are not 8-bit"},
    {19, "the picture is 0 pixels wide"},
    {20, "the picture is 0 pixels high"},
    {21, "the picture has fewer than 1 or more than 4 components"},
    {23, "a quantisation table number lies above 3"},
    {24, "a quantisation table holds a 0"},
    // Before the start of image, the data is told as no JPEG file; the reason is left for this.
    {25, "the file's APP14 segment stands after its first scan"},
    {26, "a record of the APP14 marker is longer than its segment"},
    {27, "the APP14 marker indexes more than 32 scans"},
    {28, "a Huffman table has a class or number that the frame cannot have"},
    {29, "a scan has no components, or more than the frame"},
    {30, "a scan names a component that the frame lacks"},
    {31, "a scan's component uses a quantisation table that was never defined"},
    {32, "a progressive AC scan has more than one component"},
    {33, "a scan's spectral or approximation values do not fit the coding process"},
    {34, "a scan's component has no DC table"},
    {35, "a scan's component has no AC table"},
    {37, "a quantisation table follows the first scan of a progressive image"},
    {38, "a scan comes before the frame, a quantisation table or a Huffman table"},
    {39, "a later scan covers fewer components than the frame in an image read scan by scan"},
    {40, "the frame is lossless, which the codec does not read"},
    {41, "the file is arithmetic-coded, which the codec does not read"},
    {42, "the frame is differential, which the codec does not read"},
    {43, "the file holds a reserved JPG marker"},
    {44, "a marker stands where none may be, or one that the codec does not know"},
    {45, "a marker segment is shorter than its fixed part"},
    {47, "the file has a second start of image or a second frame"},
    {49, "a code of length 0 was to be written"},
    {50, "a Huffman symbol is too frequent to be counted"},
    {51, "the coded data cannot be written"},
    {52, "the coded data cannot be gone back over to complete its scan index"},
    {53, "tables for each component need a process with extended limits"},
    // The number is kJPEGMostScansOfACoefficient.
    {54,
     "a coefficient is coded by more than 14 scans, the most that a first pass and its "
     "refinements need"},
    {55, "a progressive AC scan comes before the DC scan of its component"},
    {56, "there is no progressive scan script for the picture's number of components"},
    // The number is kJPEGMostBlocksInAUnit.
    {57,
     "a scan interleaves components with more than the 10 blocks in a unit (MCU) that a "
     "baseline frame allows"},
});

// Data that fails before any start-of-image marker is found is no JPEG file, whatever the codec's
// class and reason, and is told by a pair whose meaning says so: an empty file by (12, 25), the end
// of the data before the start of image; one whose first 10000 bytes hold no start-of-image marker
// by (12, 15), more than that skipped looking for a marker; and any other by a reason of its own.
constexpr int32_t kNoJPEGFileClass = 12;
constexpr int32_t kEmptyReason = 25;
constexpr int32_t kNothingMarkedReason = 15;
constexpr int32_t kNoJPEGFileReason = 58;

// The reasons of more than 10000 bytes skipped looking for a marker.
bool IsNothingMarked(const JPEGFailure& failure) {
  return failure.FailureClass() == 12 && failure.Reason() >= 15 && failure.Reason() <= 17;
}

// The reason by which a failure is told: its own, or one of those above.
int32_t ToldReason(const JPEGFailure& failure) {
  if (failure.FailureClass() == kJPEGMemoryClass) return failure.Reason();
  switch (failure.DataStart()) {
    case JPEGDataStart::kFound:
      return failure.Reason();
    case JPEGDataStart::kNoData:
      return kEmptyReason;
    case JPEGDataStart::kNotFound:
      return IsNothingMarked(failure) ? kNothingMarkedReason : kNoJPEGFileReason;
  }
  return failure.Reason();
}

static_assert(kJPEGMostScansOfACoefficient == 14, "the words of reason 54 give the bound");
static_assert(kJPEGMostBlocksInAUnit == 10, "the words of reason 57 give the bound");

std::string Hex(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%02llx", static_cast<unsigned long long>(value & 0xFFFF));
  return text;
}

// A component of the frame or a scan of the file by its place, counted from 0.
std::string Ordinal(int64_t index, std::string_view noun) {
  constexpr std::array<std::string_view, 4> kOrdinals = {"first", "second", "third", "fourth"};
  if (index < 0 || index >= std::ssize(kOrdinals))
    return std::string(noun) + " " + std::to_string(index + 1);
  return "the " + std::string(kOrdinals[static_cast<size_t>(index)]) + " " + std::string(noun);
}

std::string Component(int64_t index) { return Ordinal(index, "component"); }

// A coefficient of a block by its place in zig-zag order.
std::string Coefficient(int64_t index) {
  return index == 0 ? "its DC coefficient" : "its AC coefficient " + std::to_string(index);
}

}  // namespace

std::string JPEGFailureWords(const JPEGFailure& failure) {
  if (failure.FailureClass() == kJPEGMemoryClass) return "there is not enough memory";
  if (failure.DataStart() == JPEGDataStart::kNoData) return "the file is empty";
  if (failure.DataStart() == JPEGDataStart::kNotFound) {
    return IsNothingMarked(failure)
               ? "this is not a JPEG file, as no start-of-image marker stands in its first 10000 "
                 "bytes"
               : "this is not a JPEG file, as no start-of-image marker begins its data";
  }
  const auto found = std::ranges::find(kMeanings, failure.Reason(), &Meaning::reason);
  if (found == kMeanings.end()) return "the codec cannot go on";
  std::string words(found->words);
  switch (failure.Reason()) {
    case 43:
    case 44:
    case 45:
      words += " (marker " + Hex(failure.Parameter(0)) + ")";
      break;
    case 6:
    case 56:
      words += " (" + std::to_string(failure.Parameter(0)) + ")";
      break;
    case 54:
      words +=
          " (" + Component(failure.Parameter(0)) + ", " + Coefficient(failure.Parameter(1)) + ")";
      break;
    case 55:
      words += " (" + Component(failure.Parameter(0)) + ")";
      break;
    case 57:
      words = Ordinal(failure.Parameter(0), "scan") + " interleaves components with " +
              std::to_string(failure.Parameter(1)) +
              " blocks in a unit (MCU), more than the 10 that a baseline frame allows";
      break;
    default:
      break;
  }
  return words;
}

std::string JPEGFailureNumbers(const JPEGFailure& failure) {
  const bool noJPEGFile =
      failure.FailureClass() != kJPEGMemoryClass && failure.DataStart() != JPEGDataStart::kFound;
  const int32_t failureClass = noJPEGFile ? kNoJPEGFileClass : failure.FailureClass();
  return "(" + std::to_string(failureClass) + ", " + std::to_string(ToldReason(failure)) + ")";
}

}  // namespace gvf
