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

// The length of the UTF-8 character at the start of `text`, or 0 when it does not start with one:
// no overlong form, no surrogate and nothing past U+10FFFF.
size_t CharacterLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  const uint8_t second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

std::string Escape(uint8_t byte) {
  switch (byte) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    default: {
      char escape[sizeof "\\xff"];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      return escape;
    }
  }
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string printable;
  while (!text.empty()) {
    const size_t length = CharacterLength(text);
    const auto lead = static_cast<uint8_t>(text[0]);
    // C0 controls, DEL and the C1 controls, which UTF-8 writes as C2 80 to C2 9F.
    const bool control = lead < 0x20 || lead == 0x7F ||
                         (length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0);
    if (length == 0 || control) {
      printable += Escape(lead);
      if (length == 2) printable += Escape(static_cast<uint8_t>(text[1]));
      text.remove_prefix(length == 2 ? 2 : 1);
      continue;
    }
    printable += text.substr(0, length);
    text.remove_prefix(length);
  }
  return printable;
}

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
