// Runs a program as a child of its own and writes the child's peak resident memory, in kilobytes,
// to descriptor 3; exits as the child did.
//
// A program started straight from the benchmark begins its peak at the benchmark's memory, which
// the pictures of the trials before it can make far larger than the program's own. Started from
// this small process, it begins at this process's few pages.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("Usage: bench-own-peak PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  // The program has no business with the report.
  if (fcntl(3, F_SETFD, FD_CLOEXEC) != 0) return 127;
  pid_t child = 0;
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 127;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 127;
  const std::string kilobytes = std::to_string(usage.ru_maxrss) + "\n";
  if (write(3, kilobytes.data(), kilobytes.size()) != static_cast<ssize_t>(kilobytes.size())) {
    return 127;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
