#include "host/cli/terminal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <tuple>

namespace gvf::host {
namespace {

constexpr std::chrono::milliseconds kQuietTime(300);
constexpr std::chrono::milliseconds kDrawingInterval(100);
constexpr unsigned kSecondsToCancel = 1;
constexpr char kWipeLine[] = "\r\033[K";

// All that the signal handlers touch.
std::atomic<bool> interrupted = false;
std::atomic<const char*> unfinishedFile = nullptr;
std::string forcedEndText;
int forcedEndStatus = 0;

void Interrupt(int) {
  if (!interrupted.exchange(true)) alarm(kSecondsToCancel);
}

void EndByForce(int) {
  if (const char* path = unfinishedFile) unlink(path);
  std::ignore = write(STDERR_FILENO, forcedEndText.data(), forcedEndText.size());
  _exit(forcedEndStatus);
}

}  // namespace

void CatchInterrupts(std::string lastWords, int exitStatus) {
  forcedEndText = (isatty(STDERR_FILENO) ? kWipeLine : "") + std::move(lastWords);
  forcedEndStatus = exitStatus;
  std::signal(SIGALRM, EndByForce);
  std::signal(SIGINT, Interrupt);
  std::signal(SIGTERM, Interrupt);
  // Under nohup the work is meant to outlast the terminal.
  if (std::signal(SIGHUP, SIG_IGN) != SIG_IGN) std::signal(SIGHUP, Interrupt);
  // A file-size limit is to fail the write, so that the partial file is removed.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool WasInterrupted() { return interrupted; }

void SetUnfinishedFile(const char* path) { unfinishedFile = path; }

void HoldInterrupts() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) std::signal(signal, SIG_IGN);
}

ProgressLine::ProgressLine()
    : onTerminal_(isatty(STDERR_FILENO) != 0), nextDrawing_(Clock::now() + kQuietTime) {}

ProgressLine::~ProgressLine() {
  if (drawn_) std::fputs(kWipeLine, stderr);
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
