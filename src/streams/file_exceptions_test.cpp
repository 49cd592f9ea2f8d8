/*
 * Checks the texts of file failures, with and without a file name, and that they can be caught as
 * operation failures.
 */
#include "streams/file_exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace gvf {
namespace {

std::string Text(const FileException& failure) { return failure.GetKey().Format().UTF8(); }

TEST(FileExceptions, NameTheFileOnlyWhenThereIsOne) {
  EXPECT_STREQ(FileNotFoundException("").GetKey().KeyText(),
               "$$$/Err/Brask/File/Exceptions/FileNotFound=The file was not found.");
  // The ^1 in this name must come out as it is and not be taken for a parameter of the template.
  EXPECT_EQ(Text(FileNotFoundException("a^1.gvf")), "The file was not found. (a^1.gvf)");
  EXPECT_EQ(Text(NameTooLongException()), "The file^}s name is too long.");

  const Quellmark::StringKey message("$$$/Test=Bad sector.");
  EXPECT_EQ(MiscDiskStringException(message).GetKey(), message);
  EXPECT_EQ(Text(MiscDiskStringException(message, "b")), "Bad sector. (b)");
}

TEST(FileExceptions, AreOperationFailures) {
  try {
    const DiskFullException original("a.gvf");
    // Thrown as a copy and caught by the base class, the failure still answers with its own
    // GetKey.
    throw original;
  } catch (const Quellmark::OperationFailedException& failure) {
    EXPECT_STREQ(
        failure.GetFullMessage().Format().UTF8(),
        "Could not complete this operation. There is not enough space on the disk. (a.gvf)");
  }
}

}  // namespace
}  // namespace gvf
