/*
 * Reads a path file line by line in two stages that share one LineReader. ReadHeader checks the
 * first line and settles the bounding box up to the end of the setup; BodyReader then cuts the
 * remaining lines into objects. Operands go onto the stack, and a drawing operator takes its
 * numbers from there and calls the accumulator, after which the stack is emptied. Strings,
 * containers, groups and the winding rule may reach over several lines, so a single BodyReader
 * must see the whole body in order. FindHeaderMarker walks the header in the same way, but ignores
 * the boxes.
 */
#include "paths/import/postscript_path_reader.h"

#include <array>

#include "paths/import/operand_stack.h"
#include "paths/import/postscript_text.h"

namespace gvf::VLPaths {
namespace {

using Container = OperandStack::Container;

constexpr std::string_view kEndOfSetup = "%%EndSetup";
constexpr std::string_view kEndOfFile = "%%EOF";

// From the weakest to the strongest.
struct BoxComment {
  std::string_view prefix;
  const char* badNumberMessage;
};
constexpr BoxComment kBoxComments[] = {{"%%BoundingBox:", "bad bounding box"},
                                       {"%%HiResBoundingBox:", "bad hi-res bounding box"},
                                       {"%VL3_Cropmarks:", "bad hi-res bounding box"}};

void ReadFirstLine(LineReader& lines, ErrorRoutine error) {
  const std::optional<std::string_view> line = lines.NextLine();
  if (!line) Report(error, "Could not read first line");
  if (!line->starts_with("%!PS")) Report(error, "Bad initial comment");
}

std::string_view ReadHeaderLine(LineReader& lines, ErrorRoutine error) {
  std::optional<std::string_view> line = lines.NextLine();
  if (!line) Report(error, "Incomplete header");
  SkipBlanks(*line);
  return *line;
}

bool IsOnly(std::string_view line, std::string_view comment) {
  // Works on its own copy of the view, so the caller's line stays whole for the next test. Blanks
  // may follow, but "%%EOFx" does not match.
  if (!TakePrefix(line, comment)) return false;
  SkipBlanks(line);
  return line.empty();
}

DoubleRect ReadBox(std::string_view text, const BoxComment& comment, ErrorRoutine error) {
  DoubleRect box;
  for (double* edge : {&box.left, &box.bottom, &box.right, &box.top}) {
    const std::optional<double> number = ReadNumberToken(text);
    if (!number) Report(error, comment.badNumberMessage);
    *edge = *number;
  }
  return box;
}

FileBox ReadHeader(LineReader& lines, ErrorRoutine error) {
  ReadFirstLine(lines, error);
  DoubleRect bounds;
  size_t kindsSettled = 0;  // A box makes all later ones that are no stronger irrelevant.
  for (std::string_view line; !IsOnly(line = ReadHeaderLine(lines, error), kEndOfSetup);) {
    if (IsOnly(line, kEndOfFile)) Report(error, "End of file without body section");
    // Starts past the kinds already settled: after a high-resolution box only crop marks are
    // looked at, and a later plain box is not even parsed, so its bad numbers raise no error.
    for (size_t kind = kindsSettled; kind < std::size(kBoxComments); ++kind) {
      if (!TakePrefix(line, kBoxComments[kind].prefix)) continue;
      bounds = ReadBox(line, kBoxComments[kind], error);
      kindsSettled = kind + 1;
      break;
    }
  }
  if (kindsSettled == 0) Report(error, "no bounding box");
  return {bounds, kindsSettled == std::size(kBoxComments)};
}

// How many operands an operator of one letter must find; nothing when it does not care.
std::optional<size_t> OperandCount(char letter) {
  // Letters that draw nothing, such as k and g, are listed too, so their operands are still
  // counted. The '*' is not, and takes whatever is there.
  constexpr std::pair<std::string_view, size_t> kCounts[] = {
      {"hbfnsBFNSHUWu", 0}, {"ADGJMORgij", 1}, {"mlL", 2}, {"vVyYKk", 4}, {"cCXx", 6}};
  for (const auto& [letters, count] : kCounts) {
    if (letters.find(letter) != letters.npos) return count;
  }
  return std::nullopt;
}

class BodyReader {
 public:
  BodyReader(Accumulator& accumulator, ErrorRoutine error)
      : accumulator_(accumulator), error_(error), stack_(error) {}

  // False when the line ends the body.
  bool ReadLine(std::string_view line) {
    // An unfinished string has to be taken up before anything else, or a % or bracket in it would
    // be read as a comment or container. A string starts only when none is open, so at most one of
    // these two lines applies.
    if (stringNesting_ > 0) ContinueString(line);
    if (inHexString_) ContinueHexString(line);
    for (SkipBlanks(line); !line.empty(); SkipBlanks(line)) {
      if (line.front() == '%') return ReadComment(line);
      // Brackets go first, because ReadObject would take the first half of "<<" as the start of a
      // hex string.
      if (!ReadBracket(line)) ReadObject(line);
    }
    return true;
  }

 private:
  bool ReadComment(std::string_view comment) {
    if (TakePrefix(comment, "%VL3_Note:")) {
      accumulator_.Note(comment);
      return true;
    }
    return !comment.starts_with("%&EOF") && !comment.starts_with("%&Trailer") &&
           !comment.starts_with("%&PageTrailer");
  }

  bool ReadBracket(std::string_view& line) {
    struct Brackets {
      std::string_view opening;
      std::string_view closing;
      Container container;
    };
    constexpr Brackets kBrackets[] = {{"[", "]", Container::kArray},
                                      {"{", "}", Container::kProcedure},
                                      {"<<", ">>", Container::kDictionary}};
    for (const auto& [opening, closing, container] : kBrackets) {
      if (TakePrefix(line, opening)) {
        stack_.Open(container);
        return true;
      }
      if (TakePrefix(line, closing)) {
        stack_.Close(container);
        return true;
      }
    }
    return false;
  }

  void ReadObject(std::string_view& line) {
    if (TakePrefix(line, "(")) {
      stringNesting_ = 1;
      ContinueString(line);
    } else if (TakePrefix(line, "<")) {
      ContinueHexString(line);
    } else if (line.front() == ')' || line.front() == '>') {
      Report(error_, "unexpected string terminator");
    } else if (TakePrefix(line, "//") || TakePrefix(line, "/")) {
      // The token may be empty. Two slashes are tried before one, so "//a" is one entry and not
      // two.
      TakeToken(line);
      stack_.PushOpaque();
    } else if (const std::string_view token = TakeToken(line); token.empty()) {
      // An empty token means that no token can begin here, so one character is dropped to keep
      // ReadLine's loop moving.
      SkipCharacter(line);
    } else if (!stack_.IsOpen(Container::kProcedure)) {
      // Inside a procedure no token runs, so "{1 2 m}" draws nothing and counts as one entry. In
      // an array or dictionary tokens do run: numbers are ignored by the stack, and an operator is
      // reported at the latest when RunToken clears it.
      RunToken(token);
    }
  }

  void ContinueString(std::string_view& line) {
    ScanString(line, stringNesting_);
    if (stringNesting_ == 0) stack_.PushOpaque();
  }

  void ContinueHexString(std::string_view& line) {
    const HexScan result = ScanHexString(line);
    if (result == HexScan::kBad) Report(error_, "bad hex string");
    inHexString_ = result == HexScan::kOpen;
    if (!inHexString_) stack_.PushOpaque();
  }

  void RunToken(std::string_view token) {
    if (token == "true" || token == "false") {
      // As operators these words would clear the operands before them.
      stack_.PushOpaque();
    } else if (const std::optional<double> number = ParseNumber(token)) {
      stack_.PushNumber(*number);
    } else {
      RunOperator(token);
      // Unknown operators clear too, so the operand of "1 def" cannot reach the next one.
      stack_.Clear();
    }
  }

  void RunOperator(std::string_view token) {
    constexpr double kEvenOddThreshold = 0.005;
    if (token.size() == 1) {
      RunLetter(token.front());
      // Checked after the call: with too few operands NumberAt has already reported an underflow,
      // so for a drawing letter this finds surplus ones, when the accumulator has already got the
      // call.
      if (const auto count = OperandCount(token.front())) stack_.RequireDepth(*count);
    } else if (token == "*u") {
      ++groupDepth_;
    } else if (token == "*U") {
      if (--groupDepth_ < 0) Report(error_, "group underflow");
      // The depth has fallen by now, so the outermost *U ends the component and inner ones do not.
      EndComponentOutsideGroups();
    } else if (token == "XR") {
      evenOdd_ = stack_.NumberAt(0) > kEvenOddThreshold;
    }
  }

  void RunLetter(char letter) {
    switch (letter) {
      case 'm': {
        const auto [x, y] = Operands<2>();
        return accumulator_.MoveTo(x, y);
      }
      case 'l':
      case 'L': {
        const auto [x, y] = Operands<2>();
        return accumulator_.LineTo(x, y);
      }
      case 'c':
      case 'C': {
        const auto [x1, y1, x2, y2, x3, y3] = Operands<6>();
        // Lower case marks the curve as linked; the same holds for v, while y passes no such flag.
        return accumulator_.CurveTo(x1, y1, x2, y2, x3, y3, letter == 'c');
      }
      case 'v':
      case 'V': {
        const auto [x2, y2, x3, y3] = Operands<4>();
        return accumulator_.CurveToFromCurrent(x2, y2, x3, y3, letter == 'v');
      }
      case 'y':
      case 'Y': {
        const auto [x1, y1, x3, y3] = Operands<4>();
        return accumulator_.CurveToEnd(x1, y1, x3, y3);
      }
      case 'h':
        return accumulator_.ClosePath();
      case 'b':
      case 'f':
      case 'n':
      case 's':
        accumulator_.ClosePath();
        return EndComponentOutsideGroups();
      case 'B':
      case 'F':
      case 'N':
      case 'S':
        return EndComponentOutsideGroups();
      case '*':
        return accumulator_.EndComponent(evenOdd_);
      case '`':
      case '~':
        Report(error_, "cannot handle inclusions");
    }
  }

  // In the order in which they were written.
  template <size_t kCount>
  std::array<double, kCount> Operands() const {
    std::array<double, kCount> numbers;
    // The last operand lies on top: for "1 2 m", NumberAt(0) gives 2 for the second place and
    // NumberAt(1) gives 1 for the first.
    for (size_t i = 0; i < kCount; ++i) numbers[kCount - 1 - i] = stack_.NumberAt(i);
    return numbers;
  }

  // The paths of a group make one component.
  void EndComponentOutsideGroups() {
    if (groupDepth_ == 0) accumulator_.EndComponent(evenOdd_);
  }

  Accumulator& accumulator_;
  ErrorRoutine error_;
  OperandStack stack_;
  int64_t stringNesting_ = 0;  // Strings of both kinds may run on into the next line.
  bool inHexString_ = false;
  int64_t groupDepth_ = 0;
  bool evenOdd_ = false;
};

}  // namespace

FileBox ReadPostScriptPath(DataSource& source, Accumulator& accumulator, ErrorRoutine error) {
  LineReader lines(source, error);
  const FileBox box = ReadHeader(lines, error);
  BodyReader body(accumulator, error);
  while (!accumulator.ShouldStop()) {
    const std::optional<std::string_view> line = lines.NextLine();
    if (!line || !body.ReadLine(*line)) break;
  }
  return box;
}

bool FindHeaderMarker(DataSource& source, std::string_view marker, ErrorRoutine error) {
  LineReader lines(source, error);
  // The first line is only checked, and not compared with the marker.
  ReadFirstLine(lines, error);
  for (bool setupEnded = false;;) {
    const std::string_view line = ReadHeaderLine(lines, error);
    if (IsOnly(line, kEndOfSetup)) {
      setupEnded = true;
    } else if (IsOnly(line, kEndOfFile)) {
      return false;
    } else if (line.starts_with(marker)) {
      return true;
    } else if (setupEnded) {
      return false;
    }
  }
}

}  // namespace gvf::VLPaths
