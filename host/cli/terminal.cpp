#include "host/cli/terminal.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace gvf::host {
namespace {

constexpr std::chrono::milliseconds kQuietTime(300);
constexpr std::chrono::milliseconds kDrawingInterval(100);

volatile std::sig_atomic_t interrupted = 0;

}  // namespace

void CatchInterrupts() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(signal, [](int) { interrupted = 1; });
  }
  // A file-size limit is to fail the write, so that the partial file is removed.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool WasInterrupted() { return interrupted != 0; }

ProgressLine::ProgressLine()
    : onTerminal_(isatty(STDERR_FILENO) != 0), nextDrawing_(Clock::now() + kQuietTime) {}

ProgressLine::~ProgressLine() {
  if (drawn_) std::fputs("\r\033[K", stderr);
}

void ProgressLine::SetFraction(double fraction) {
  fraction_ = fraction;
  Refresh();
}

void ProgressLine::Refresh() {
  if (!onTerminal_ || Clock::now() < nextDrawing_) return;
  std::fprintf(stderr, "\rPlacing: %3.0f%%", fraction_ * 100);
  nextDrawing_ = Clock::now() + kDrawingInterval;
  drawn_ = true;
}

}  // namespace gvf::host
