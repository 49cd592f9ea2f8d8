/*
 * Checks which code a caller sees after exceptions of several kinds have passed through
 * WithCWExceptions, including classes without a table row of their own.
 */
#include "format/library/cw_exception.h"

#include <stdexcept>

#include "tests/support/format_library.h"

namespace gvf {
namespace {

template <class Thrown>
int CodeFor(const Thrown& thrown) {
  return static_cast<int>(CWErrorOf([&] { WithCWExceptions([&] { throw thrown; }); }).value());
}

TEST(CWException, TakesTheCodeOfTheMostSpecificClass) {
  EXPECT_EQ(CodeFor(Quellmark::OperationFailedException()), 1);
  EXPECT_EQ(CodeFor(CancelException()), 2);
  EXPECT_EQ(CodeFor(Quellmark::SilentException()), 3);
  EXPECT_EQ(CodeFor(std::runtime_error("")), 6);
  EXPECT_EQ(CodeFor(std::bad_alloc()), 7);
  // TooManyFilesException has no row of its own, so the FileException row, the last, gives 10.
  EXPECT_EQ(CodeFor(TooManyFilesException()), 10);
  EXPECT_EQ(CodeFor(ReadOffEndException()), 22);
  EXPECT_EQ(CodeFor(MiscDiskStringException(Quellmark::StringKey())), 24);
  EXPECT_EQ(CodeFor(CWException(CWError::kBadLength)), 28);
}

}  // namespace
}  // namespace gvf
