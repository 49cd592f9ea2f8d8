// The user at the terminal: Ctrl-C and the progress line.

#pragma once

#include <chrono>

namespace gvf::host {

// From now on Ctrl-C, a hang-up or a request to terminate no longer ends the program, but makes
// WasInterrupted true.
void CatchInterrupts();
bool WasInterrupted();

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
