// The port through which the core writes a layered file straight into its output file, so that the
// file is never held in memory, and reads it back before the file takes its name.

#pragma once

#include <cstdint>
#include <exception>

#include "host/cli/output_file.h"
#include "streams/ports/file_port.h"

namespace gvf::edit {

class OutputFilePort final : public FilePort {
 public:
  explicit OutputFilePort(host::OutputFile& file) : FilePort(/*writable=*/true), file_(file) {}

  void SetSize(uint32_t size) override;
  uint32_t GetSize() const override { return size_; }
  // A read past the end throws ReadOffEndException.
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;

  // The core tells every failure of a write in its own codes: this gives the file's own words
  // back, when the file failed.
  void RethrowFileFailure() const;

 private:
  template <class Work>
  void Remembering(Work work);

  host::OutputFile& file_;
  uint32_t size_ = 0;
  std::exception_ptr failure_;
};

}  // namespace gvf::edit
