/*
 * Looks after a command-line tool's terminal: its output, its progress line and its end when
 * interrupted. The first interrupt sets a flag, which the program reads through WasInterrupted,
 * and starts an alarm. If the program still runs when the alarm goes off, its handler removes the
 * registered unfinished file and folder, writes the last words and exits.
 */
#include "host/cli/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "host/runtime/host_error.h"

namespace gvf::host {
namespace {

constexpr std::chrono::milliseconds kQuietTime(300);
constexpr std::chrono::milliseconds kDrawingInterval(100);
constexpr unsigned kSecondsToCancel = 1;
constexpr char kWipeLine[] = "\r\033[K";

// All that the signal handlers touch.
std::atomic<bool> interrupted = false;
// Just the pointers are kept, so the text must stay alive and unchanged until another path or null
// is set.
std::atomic<const char*> unfinishedFile = nullptr;
std::atomic<const char*> unfinishedFolder = nullptr;
std::string forcedEndText;
int forcedEndStatus = 0;

void Interrupt(int) {
  // Only the first signal starts the alarm; later ones would otherwise put the forced end off
  // again.
  if (!interrupted.exchange(true)) alarm(kSecondsToCancel);
}

void EndByForce(int) {
  // A signal handler may make only async-signal-safe calls, such as these four. The file goes
  // before the folder, as rmdir needs an empty one.
  if (const char* path = unfinishedFile) unlink(path);
  if (const char* path = unfinishedFolder) rmdir(path);
  std::ignore = write(STDERR_FILENO, forcedEndText.data(), forcedEndText.size());
  _exit(forcedEndStatus);
}

// The length of the valid UTF-8 character at the start of `text`, or 0. Overlong forms, surrogates
// and values past U+10FFFF are not valid.
size_t CharacterLength(std::string_view text, char32_t& value) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs at least one byte of text.
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    value = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  // E0 80 AF decodes to 0x2F, below the least value for three bytes, and is refused as overlong;
  // F4 90 80 80 decodes to 0x110000, past the end.
  return value < least || surrogate || value > 0x10FFFF ? 0 : length;
}

// 0x80 to 0x9F count too, as some terminals obey them: 0x9B starts a control sequence.
bool IsControl(char32_t value) { return value < 0x20 || (value >= 0x7F && value <= 0x9F); }

}  // namespace

void WriteToStandardOutput(std::string_view text, std::string_view what) {
  // Flushed at once, so that a full disk is reported here and not lost at exit.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw StandardOutputError("Cannot write " + std::string(what) +
                              " to standard output: " + std::strerror(errno) + ".");
  }
}

std::string PrintableText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    char32_t value = 0;
    const size_t length = CharacterLength(text, value);
    if (length > 0 && !IsControl(value)) {
      shown += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    // A valid control character is escaped whole, so U+009B becomes \xC2\x9B; of an invalid
    // sequence one byte is escaped, and reading resumes at the next.
    for (const char byte : text.substr(0, std::max<size_t>(length, 1))) {
      char escaped[sizeof "\\xFF"];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
      shown += escaped;
    }
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return shown;
}

void CatchInterrupts(std::string lastWords, int exitStatus) {
  // Set before any handler is installed, since one may run at once.
  forcedEndText = (isatty(STDERR_FILENO) ? kWipeLine : "") + std::move(lastWords);
  forcedEndStatus = exitStatus;
  // Comes before Interrupt is installed: an alarm without a handler would end the program with
  // nothing removed.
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

void SetUnfinishedFolder(const char* path) { unfinishedFolder = path; }

void HoldInterrupts() {
  // SIGALRM is among them so that an alarm already started cannot force the end either.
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
  // The fraction is kept even when nothing is drawn, so a later Refresh shows the newest.
  if (!onTerminal_ || Clock::now() < nextDrawing_) return;
  // The fixed width lets each drawing cover the last.
  std::fprintf(stderr, "\rPlacing: %3.0f%%", fraction_ * 100);
  nextDrawing_ = Clock::now() + kDrawingInterval;
  drawn_ = true;
}

}  // namespace gvf::host
