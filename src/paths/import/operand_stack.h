#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "paths/import/postscript_path_reader.h"

namespace gvf::VLPaths {

// The operands that wait for the next operator. The operators read only numbers, so every other
// object is just an entry that takes up a place. Misuse goes to the error routine.
class OperandStack {
 public:
  enum class Container { kArray, kProcedure, kDictionary };

  explicit OperandStack(ErrorRoutine error) : error_(error) {}

  // Both do nothing while a container is open.
  void PushNumber(double number) { Push(number); }
  void PushOpaque() { Push(std::nullopt); }

  // The outermost container becomes one entry when it closes.
  void Open(Container container) { ++nesting_[Index(container)]; }
  void Close(Container container);
  bool IsOpen(Container container) const { return nesting_[Index(container)] > 0; }

  // The number that lies under `above` other entries.
  double NumberAt(size_t above) const;
  void RequireDepth(size_t depth) const;
  void Clear();

 private:
  static constexpr size_t Index(Container container) { return static_cast<size_t>(container); }

  void Push(std::optional<double> entry);
  void RequireNothingOpen() const;

  std::array<std::optional<double>, 100> entries_;
  size_t depth_ = 0;
  ErrorRoutine error_;
  std::array<int64_t, 3> nesting_ = {};
};

}  // namespace gvf::VLPaths
