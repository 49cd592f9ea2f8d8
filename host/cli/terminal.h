// The user at the terminal: Ctrl-C and the progress line.

#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "host/runtime/host_error.h"

namespace gvf::host {

// From now on Ctrl-C, a hang-up or a request to terminate makes WasInterrupted true. Some work of
// the plug-in cannot be cancelled, so a program that is still running a second later is ended by
// force, with `lastWords` on standard error and that exit status.
void CatchInterrupts(std::string lastWords, int exitStatus);
bool WasInterrupted();
// Names the file that a forced end removes, or null for none. The text is not copied.
void SetUnfinishedFile(const char* path);
// Names a folder of the program's own that a forced end removes after that file, which is all that
// it may hold; null for none. The text is not copied.
void SetUnfinishedFolder(const char* path);
// For work that must not be left half done: there will be no further interrupt or forced end.
void HoldInterrupts();

// A failure to write to standard output, which concerns no file and carries no code of the host's.
class StandardOutputError : public HostError {
 public:
  using HostError::HostError;
};

// Writes `text` to standard output, to be seen at once. Throws a StandardOutputError that names
// `what` ("the help") when it cannot be written, as on a full disk.
void WriteToStandardOutput(std::string_view text, std::string_view what);

// `text` as a terminal can show it: valid UTF-8 without control characters. A byte that begins no
// valid character, and each byte of a control character, is written as \xNN instead; so a name
// that the user typed is shown as typed wherever it can be.
std::string PrintableText(std::string_view text);

// One line on standard error that is redrawn in place and wiped at the end. It shows only on a
// terminal, and only once the work has lasted a moment.
class ProgressLine {
 public:
  ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine();

  void SetFraction(double fraction);
  // Cheap enough to be called at every step of the work.
  void Refresh();

 private:
  using Clock = std::chrono::steady_clock;

  const bool onTerminal_;
  Clock::time_point nextDrawing_;
  double fraction_ = 0;
  bool drawn_ = false;
};

}  // namespace gvf::host
