// Preloaded into a program (LD_PRELOAD), this library sees every sync and rename that the program
// asks of the system, and can make the syncs fail or skip them. It reads its environment:
//
//   GVF_SYNC_LOG    a file to which each call is appended as a line, once the call is done:
//                   "sync PATH" (fsync and fdatasync alike) or "rename FROM TO"
//   GVF_SYNC_FAILS  "file" or "folder": each sync of a regular file, or of a folder, fails with
//                   EIO and puts nothing on the disk
//   GVF_SYNC_SKIPS  when set, each sync succeeds at once without putting anything on the disk
//
// A sync that fails or is skipped is logged all the same, as "failed sync PATH" or "skipped sync
// PATH".

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Log(const std::string& line) {
  const char* const log = std::getenv("GVF_SYNC_LOG");
  if (log == nullptr) return;
  const int saved = errno;
  const int descriptor = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor >= 0) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(descriptor, text.data(), text.size());
    close(descriptor);
  }
  errno = saved;
}

std::string PathOf(int descriptor) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
  return length < 0 ? "?" : std::string(path, static_cast<size_t>(length));
}

// What the shim makes of a sync of `descriptor`: nothing for one to be done.
const char* Intercept(int descriptor) {
  struct stat status;
  const bool folder = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
  const char* const fails = std::getenv("GVF_SYNC_FAILS");
  if (fails != nullptr && std::strcmp(fails, folder ? "folder" : "file") == 0) return "failed ";
  if (std::getenv("GVF_SYNC_SKIPS") != nullptr) return "skipped ";
  return nullptr;
}

using SyncFunction = int (*)(int);

int Sync(SyncFunction next, int descriptor) {
  const std::string path = PathOf(descriptor);
  if (const char* const answer = Intercept(descriptor)) {
    Log(answer + std::string("sync ") + path);
    if (answer[0] == 'f') {
      errno = EIO;
      return -1;
    }
    return 0;
  }
  const int result = next(descriptor);
  if (result == 0) Log("sync " + path);
  return result;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int fsync(int descriptor) {
  static const auto next = Next<SyncFunction>("fsync");
  return Sync(next, descriptor);
}

__attribute__((visibility("default"))) int fdatasync(int descriptor) {
  static const auto next = Next<SyncFunction>("fdatasync");
  return Sync(next, descriptor);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  const int result = next(from, to);
  if (result == 0) Log(std::string("rename ") + from + " " + to);
  return result;
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder,
                                                     const char* to, unsigned int flags) {
  static const auto next =
      Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int result = next(fromFolder, from, toFolder, to, flags);
  if (result == 0) Log(std::string("rename ") + from + " " + to);
  return result;
}

}  // extern "C"
