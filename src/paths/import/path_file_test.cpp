/*
 * Tests the PostScript reader alone and then the path file functions built on it. The reader tests
 * run through Transcript, which feeds it a string and writes its drawing calls and notes down as
 * text, so that a case is just an input and its expected transcript. The path file tests read from
 * byte streams or plain notes and look at the finished path, the parsed values or the answer about
 * the marker.
 */
#include "paths/import/path_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "foundation/errors/exceptions.h"
#include "paths/import/postscript_path_reader.h"
#include "paths/model/path.h"
#include "tests/support/byte_streams.h"

namespace gvf {
namespace {

// The body tests append their text to this: it has a box 100 wide and 50 high and ends the setup,
// so that what follows is read as body.
const std::string kHeader = "%!PS\n%%BoundingBox: 0 0 100 50\n%%EndSetup\n";

// Gives the reader a text, and writes down what it answers.
class Transcript final : public VLPaths::DataSource, public VLPaths::Accumulator {
 public:
  explicit Transcript(std::string text) : text_(std::move(text)) {
    try {
      // The object is source and accumulator at once, and the whole read happens here in the
      // constructor. The lambda must capture nothing to convert to the plain function pointer, so
      // it throws the message itself.
      box = ReadPostScriptPath(*this, *this, [](const char* message) { throw message; });
    } catch (const char* message) {
      error = message;
    }
  }

  int64_t Size() const override { return std::ssize(text_); }
  void Read(char* buffer, int64_t offset, int64_t count) override {
    ASSERT_EQ(text_.copy(buffer, count, offset), static_cast<size_t>(count));
  }
  void EndComponent(bool evenOdd) override { Log("end", evenOdd); }
  void MoveTo(double x, double y) override { Log("move", x, y); }
  void LineTo(double x, double y) override { Log("line", x, y); }
  void CurveTo(double a, double b, double c, double d, double e, double f, bool linked) override {
    Log("curve", a, b, c, d, e, f, linked);
  }
  void CurveToFromCurrent(double a, double b, double c, double d, bool linked) override {
    Log("from", a, b, c, d, linked);
  }
  void CurveToEnd(double a, double b, double c, double d) override { Log("to", a, b, c, d); }
  void ClosePath() override { Log("close"); }
  void Note(std::string_view text) override { Log("note", text); }
  bool ShouldStop() const override { return false; }

  VLPaths::FileBox box;
  std::ostringstream calls;
  std::string error;

 private:
  void Log(const char* name, auto... arguments) {
    // Numbers appear with the stream's default six significant digits, and flags as 0 or 1.
    calls << name;
    ((calls << ' ' << arguments), ...);
    calls << ';';
  }

  std::string text_;
};

ByteSource FileOf(const std::string& text) { return ByteSource({text.begin(), text.end()}); }

TEST(PostScriptPathReader, TurnsOperatorsIntoCalls) {
  // In the fourth case the group depth goes 1, 2, 1, 0, so only the last *U ends a component. The
  // note text keeps the space after its colon, hence the two in "note  hi". The literal after \xFF
  // is split, as the escape would otherwise take in the digit 0. In the last case each line fits
  // the reader's buffer, but the two together do not.
  const std::pair<std::string, std::string> cases[] = {
      {"1 2 m\r\n3\r4 L", "move 1 2;line 3 4;"},
      {"1 2 3 4 5 6 c 1 2 3 4 V 4 3 2 1 y", "curve 1 2 3 4 5 6 1;from 1 2 3 4 0;to 4 3 2 1;"},
      {"f 1 XR S 0 XR 7 *", "close;end 0;end 1;end 0;"},
      {"*u *u f *U F *U", "close;end 0;"},
      {"{1 2 m} def [1 <</a 2>>] 0 d (a(b\\)) \\\n c) <0f\n A> x2 /n g h", "close;"},
      {"1e5 + -.5 +12345678901234567890.9 m", "move -0.5 1.23457e+19;"},
      {"\x01\xFF"
       "0.12345678901234 5. m",
       "move 0.123457 5;"},
      {"h %VL3_Note: hi\n% h\n%%EOF\nh %&Trailer\nh", "close;note  hi;close;"},
      {std::string(8000, ' ') + "h\n" + std::string(8000, ' ') + "h", "close;close;"}};
  for (const auto& [body, calls] : cases) {
    const Transcript transcript(kHeader + body);
    EXPECT_EQ(transcript.calls.str() + transcript.error, calls) << body;
  }
}

TEST(PostScriptPathReader, ReportsWhatIsMalformed) {
  // A procedure takes one place, so "{} 1 2 m" leaves three entries where m wants two. Each pair
  // of slashes makes one name, so 202 of them push 101 entries onto a stack of 100.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Could not read first line"},
      {"hello", "Bad initial comment"},
      {"%!PS\n", "Incomplete header"},
      {"%!PS\n %%EOF \n", "End of file without body section"},
      {"%!PS\n%%EndSetup\n", "no bounding box"},
      {"%!PS\n%%BoundingBox: (atend)\n", "bad bounding box"},
      {"%!PS\n%VL3_Cropmarks: 1 2 3\n", "bad hi-res bounding box"},
      {kHeader + std::string(8192, ' ') + "\n", "overran buffer"},
      {kHeader + "1 m", "stack underflow"},
      {kHeader + "{} 1 2 m", "unexpected stack depth"},
      {kHeader + "1 2 3 k", "unexpected stack depth"},
      {kHeader + "1 true m", "bad type on stack"},
      {kHeader + "1 2 [ m", "still building array"},
      {kHeader + "<< word", "still building dictionary"},
      {kHeader + "]", "no array in progress"},
      {kHeader + "}", "no procedure in progress"},
      {kHeader + ">>", "no dictionary in progress"},
      {kHeader + "<0\nx>", "bad hex string"},
      {kHeader + ")", "unexpected string terminator"},
      {kHeader + std::string(202, '/'), "stack overflow"},
      {kHeader + "*U", "group underflow"},
      {kHeader + "~", "cannot handle inclusions"}};
  for (const auto& [text, error] : cases) EXPECT_EQ(Transcript(text).error, error) << text;
}

TEST(PostScriptPathReader, TakesTheFirstBoxOfTheStrongestKind) {
  // The plain box cannot be read, yet goes unreported, as a stronger one has come before.
  const std::string boxes = "%!PS\n%%HiResBoundingBox: 1 2 3 4.5\n%%BoundingBox: x\n";
  const Transcript hiRes(boxes + "%%HiResBoundingBox: 0 0 9 9\n%%EndSetup");
  // DoubleRect takes top, left, bottom, right.
  EXPECT_EQ(hiRes.box.bounds, DoubleRect(4.5, 1, 2, 3));
  EXPECT_FALSE(hiRes.box.hasCropMarks);
  const Transcript cropped(boxes + "%VL3_Cropmarks: 5 6 7 8\n%%EndSetup");
  EXPECT_EQ(cropped.box.bounds, DoubleRect(8, 5, 6, 7));
  EXPECT_TRUE(cropped.box.hasCropMarks);
}

TEST(PathFile, IsTurnedRightSideUpAndFollowsItsNotes) {
  const ImportedPath file =
      ReadPathFile(FileOf(kHeader + "10 40 m 90 40 l 90 10 l h f\n"
                                    "%VL3_Note: << /operation /subtract /defaultFill true >>\n"
                                    "1 XR 0 0 m 5 5 l S")
                       .Stream());
  EXPECT_EQ(file.bounds, DoubleRect(0, 0, 50, 100));
  EXPECT_TRUE(file.path->GetInitialFill());
  ASSERT_EQ(file.path->GetComponentCount(), 2);
  const GVSubPathRef triangle = file.path->GetSubPath({0, 0});
  ASSERT_EQ(triangle->GetSegmentCount(), 3);
  // Anchors are given as v, h: the file's x 10, y 40 becomes v 10, h 10 in a box 50 high.
  EXPECT_EQ(triangle->GetKnot(0).Anchor(), DoublePoint(10, 10));
  EXPECT_EQ(triangle->GetKnot(2).Anchor(), DoublePoint(40, 90));
  EXPECT_EQ(file.path->GetComponent(0)->GetOperation(), PathOperation::kUnion);
  EXPECT_TRUE(file.path->GetComponent(0)->IsNonZeroWinding());
  EXPECT_EQ(file.path->GetComponent(1)->GetOperation(), PathOperation::kSubtract);
  EXPECT_FALSE(file.path->GetComponent(1)->IsNonZeroWinding());

  // The reader itself passes on a line that has no move before it; the refusal comes from the path
  // side.
  EXPECT_THROW(ReadPathFile(FileOf(kHeader + "1 2 l").Stream()),
               Quellmark::AssertionFailedException);
}

TEST(PathFile, ReadsNotesLeniently) {
  using enum PathOperation;
  const std::tuple<std::string, PathOperation, bool> cases[] = {
      {"/operation /union", kSubtract, false},
      {" <</operation/unionize", kUnion, false},
      {"<< /other /xor /operation /intersect /defaultFill true>>", kIntersect, true},
      {"<< /operation /none /defaultFill true >> /operation /xor", kSubtract, true},
      {"<< /operation", kSubtract, false},
      {"<< x", kSubtract, false}};
  for (const auto& [note, expectedOperation, expectedFill] : cases) {
    // Starts as kSubtract, so a case that expects it back shows that the note left the operation
    // alone.
    PathOperation operation = kSubtract;
    bool fill = false;
    ParseNoteDictionary(note, operation, fill);
    EXPECT_EQ(operation, expectedOperation) << note;
    EXPECT_EQ(fill, expectedFill) << note;
  }
}

TEST(PathFile, IsKnownByAMarkerNoLaterThanTheLineAfterTheHeader) {
  const std::string marker = "%Orvik_Galvorine_Path_Begin:x\n";
  EXPECT_TRUE(IsPathFile(FileOf("%!PS\n" + marker).Stream()));
  // The line right after the setup still counts, the one after that no longer does.
  EXPECT_TRUE(IsPathFile(FileOf(kHeader + marker).Stream()));
  EXPECT_FALSE(IsPathFile(FileOf(kHeader + "h\n" + marker).Stream()));
  EXPECT_FALSE(IsPathFile(FileOf("%!PS\n%%EOF\n" + marker).Stream()));
  EXPECT_THROW(IsPathFile(FileOf("hello").Stream()), Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
