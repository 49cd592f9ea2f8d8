/*
 * Turns a PostScript path file into a document path and its bounds. ReadPathFile puts a data
 * source over the stream and an adapter over a path builder; the PostScript reader pulls text from
 * the first and sends its drawing calls to the second. Notes on the way change the operation and
 * the initial fill set in the builder. Once the reader returns, the path is mirrored, because the
 * file's y grows upward. IsPathFile uses the same data source, but only looks for a marker and
 * builds no path.
 */
#include "paths/import/path_file.h"

#include <span>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/affine_matrix.h"
#include "paths/import/postscript_path_reader.h"
#include "paths/import/postscript_text.h"
#include "paths/model/path.h"
#include "paths/model/path_builder.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

using VLPaths::TakePrefix;

[[noreturn]] void PathFileError(const char* message) { ThrowAssertionFailed(message); }

class ReadStreamDataSource final : public VLPaths::DataSource {
 public:
  explicit ReadStreamDataSource(SReadStream& in) : in_(in) {}

  int64_t Size() const override { return in_.GetPortSize(); }

  void Read(char* buffer, int64_t offset, int64_t count) override {
    Require(offset >= 0 && offset + count <= Size());
    // Set before each read, so the result does not depend on where the stream was left.
    in_.SetPosition(offset);
    in_.Read(count, buffer);
  }

 private:
  SReadStream& in_;
};

class VLPathsAccumulatorAdapter final : public VLPaths::Accumulator {
 public:
  explicit VLPathsAccumulatorAdapter(GVPathBuilder& builder) : builder_(builder) {
    // Components that come before any note are united.
    builder_.SetOperation(operation_);
  }

  void EndComponent(bool evenOdd) override {
    // Set as late as this because XR may change the rule up to the operator that ends the
    // component.
    builder_.SetNonZeroWinding(!evenOdd);
    builder_.EndComponent();
  }
  void MoveTo(double x, double y) override { builder_.MoveTo(x, y); }
  void LineTo(double x, double y) override { builder_.LineTo(x, y); }
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3,
               bool linked) override {
    builder_.CurveTo(x1, y1, x2, y2, x3, y3, linked);
  }
  void CurveToFromCurrent(double x2, double y2, double x3, double y3, bool linked) override {
    builder_.CurveToFromCurrent(x2, y2, x3, y3, linked);
  }
  void CurveToEnd(double x1, double y1, double x3, double y3) override {
    builder_.CurveToEnd(x1, y1, x3, y3);
  }
  // Files close a path and then fill it, which closes it once more.
  void ClosePath() override {
    if (builder_.HasKnots()) builder_.ClosePath();
  }
  void Note(std::string_view text) override {
    // Both fields keep their values between notes, so a note that names only one key hands the
    // builder the earlier value of the other again.
    ParseNoteDictionary(text, operation_, defaultFill_);
    builder_.SetOperation(operation_);
    builder_.SetInitialFill(defaultFill_);
  }
  bool ShouldStop() const override { return builder_.HasFailed(); }

 private:
  GVPathBuilder& builder_;
  PathOperation operation_ = PathOperation::kUnion;
  bool defaultFill_ = false;
};

void SkipSpaces(std::string_view& note) {
  VLPaths::TakeWhile(note, [](char character) { return character == ' '; });
}

// Angle brackets do not end a word here, unlike in the body of a file.
void SkipWord(std::string_view& note) {
  // Taken whatever it is, so a word that begins with a delimiter such as "/" still moves the text
  // forward.
  VLPaths::SkipCharacter(note);
  VLPaths::TakeWhile(note, [](char character) {
    constexpr std::string_view kDelimiters = "%/()[]{}";
    return VLPaths::IsVisible(character) && kDelimiters.find(character) == kDelimiters.npos;
  });
}

template <class Value>
using Keyword = std::pair<std::string_view, Value>;

constexpr Keyword<PathOperation> kOperationKeywords[] = {{"/union", PathOperation::kUnion},
                                                         {"/intersect", PathOperation::kIntersect},
                                                         {"/xor", PathOperation::kExclusiveOr},
                                                         {"/subtract", PathOperation::kSubtract}};
constexpr Keyword<bool> kBooleanKeywords[] = {{"true", true}, {"false", false}};

template <class Value>
void ReadValue(std::string_view& note, std::span<const Keyword<Value>> keywords, Value& value) {
  SkipSpaces(note);
  for (const auto& [word, meaning] : keywords) {
    if (!TakePrefix(note, word)) continue;
    value = meaning;
    return;
  }
  // An unknown value such as "/none" is passed over and leaves the old value in place.
  SkipWord(note);
}

}  // namespace

void ParseNoteDictionary(std::string_view note, PathOperation& operation, bool& defaultFill) {
  SkipSpaces(note);
  if (!TakePrefix(note, "<<")) return;
  for (SkipSpaces(note); !note.empty() && !note.starts_with(">>"); SkipSpaces(note)) {
    if (TakePrefix(note, "/operation")) {
      ReadValue<PathOperation>(note, kOperationKeywords, operation);
    } else if (TakePrefix(note, "/defaultFill")) {
      ReadValue<bool>(note, kBooleanKeywords, defaultFill);
    } else {
      // An unknown key goes together with its value: in "/other /xor" the second word must not be
      // read as a key.
      SkipWord(note);
      SkipSpaces(note);
      SkipWord(note);
    }
  }
}

ImportedPath ReadPathFile(SReadStream& in) {
  ReadStreamDataSource source(in);
  GVPathBuilder builder(true);
  VLPathsAccumulatorAdapter adapter(builder);
  const VLPaths::FileBox box = VLPaths::ReadPostScriptPath(source, adapter, PathFileError);
  const GVPathRef upsideDown = builder.GetPath();

  DoubleRect bounds = box.bounds;
  bounds.Normalize();
  const GVPathRef path = upsideDown->Clone(true);
  // With the box 0 0 100 50, top 50 and bottom 0 become 0 and 50, so y 40 turns into 10 while x
  // stays.
  path->Transform(*upsideDown, PathScope::kAll, AffineMatrix::RectToRect(box.bounds, bounds));
  return {path, bounds, box.hasCropMarks};
}

bool IsPathFile(SReadStream& in) {
  ReadStreamDataSource source(in);
  return VLPaths::FindHeaderMarker(source, "%Orvik_Galvorine_Path_Begin", PathFileError);
}

}  // namespace gvf
