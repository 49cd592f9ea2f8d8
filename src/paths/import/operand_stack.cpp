/*
 * Keeps operands in a fixed array and reports misuse through the error routine, which must not
 * return, since the code after each check relies on it.
 */
#include "paths/import/operand_stack.h"

#include "paths/import/postscript_text.h"

namespace gvf::VLPaths {
namespace {

// In the order of OperandStack::Container.
constexpr const char* kNotOpenMessages[] = {"no array in progress", "no procedure in progress",
                                            "no dictionary in progress"};
constexpr const char* kStillOpenMessages[] = {"still building array", "still building procedure",
                                              "still building dictionary"};

}  // namespace

void OperandStack::Push(std::optional<double> entry) {
  if (nesting_ != decltype(nesting_){}) return;
  if (depth_ == entries_.size()) Report(error_, "stack overflow");
  entries_[depth_++] = entry;
}

void OperandStack::Close(Container container) {
  if (!IsOpen(container)) Report(error_, kNotOpenMessages[Index(container)]);
  // The count must drop first: Push ignores entries while a container is open, so an inner
  // container leaves none and the outermost leaves its one.
  --nesting_[Index(container)];
  PushOpaque();
}

double OperandStack::NumberAt(size_t above) const {
  // The depth is checked before open containers, so "[ m" reports an underflow while "1 2 [ m"
  // reports the array.
  if (above >= depth_) Report(error_, "stack underflow");
  RequireNothingOpen();
  const std::optional<double>& entry = entries_[depth_ - 1 - above];
  if (!entry) Report(error_, "bad type on stack");
  return *entry;
}

void OperandStack::RequireDepth(size_t depth) const {
  if (depth_ != depth) Report(error_, "unexpected stack depth");
}

void OperandStack::Clear() {
  RequireNothingOpen();
  depth_ = 0;
}

void OperandStack::RequireNothingOpen() const {
  for (size_t i = 0; i < nesting_.size(); ++i) {
    if (nesting_[i] > 0) Report(error_, kStillOpenMessages[i]);
  }
}

}  // namespace gvf::VLPaths
