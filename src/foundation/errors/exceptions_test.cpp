/*
 * Checks how thrown failures turn into user-visible text and into 16-bit support codes, and back
 * again. MessageOf runs a piece of work and returns the formatted message of the operation failure
 * it threw. RunAsStep sits inside it where a test needs some other exception first rewritten as
 * the failure of a named step. The expected strings therefore cover the whole path, from the throw
 * through the rewrite to the joined operation and reason.
 */
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "foundation/errors/support_codes.h"

namespace gvf {
namespace {

using Quellmark::OperationFailedException;
using Quellmark::StringKey;

// Catches OperationFailedException alone, so a std::bad_alloc or a cancel escapes to the test.
// Work that returns normally yields "no failure", which matches none of the expected texts.
std::string MessageOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const OperationFailedException& failure) {
    return FullMessageOf(failure).Format().UTF8();
  }
  return "no failure";
}

void RunAsStep(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    // Must run inside the handler, because it works on the exception currently being handled.
    RethrowCurrentWithDetail(StringKey("$$$/Step=Step failed."));
  }
}

TEST(Exceptions, FullMessageFillsInWhatIsMissing) {
  EXPECT_EQ(MessageOf([] { throw OperationFailedException(); }),
            "Could not complete this operation. an unknown error has occurred");
  // An empty key counts as a missing reason, but its fallback is a full sentence, unlike the
  // lower-case one of the default constructor.
  EXPECT_EQ(MessageOf([] { ThrowOperationFailedKey(StringKey()); }),
            "Could not complete this operation. An unknown error has occurred.");

  OperationFailedException failure(StringKey("$$$/A=Why."));
  // The first call fills the empty operation; the second finds it set and must leave "First." in
  // place.
  failure.SetOperationKeyIfEmpty(StringKey("$$$/B=First."));
  failure.SetOperationKeyIfEmpty(StringKey("$$$/C=Second."));
  EXPECT_STREQ(failure.GetFullMessage().Format().UTF8(), "First. Why.");
}

TEST(Exceptions, AnyFailureOfAStepBecomesItsOperationFailure) {
  // Sets an operation of its own and supplies its reason through the virtual GetKey. The row
  // passes only if the rewrite replaces "Inner step failed." and still asks the thrown object for
  // its reason.
  struct LateReason : OperationFailedException {
    LateReason() { SetOperationKeyIfEmpty(StringKey("$$$/Inner=Inner step failed.")); }
    StringKey GetKey() const override { return StringKey("$$$/Late=Built when asked."); }
  };
  const std::pair<void (*)(), std::string> cases[] = {
      {[] { throw LateReason(); }, "Built when asked."},
      {ThrowNullPointer, "A program error has occurred."},
      {ThrowFailure, "an assertion has failed"},
      {[] { throw Quellmark::UnknownException(); }, "An unknown programming error occurred."},
      {ThrowBadAlloc, "There was not enough memory available."},
      {[] { throw std::bad_cast(); }, "A programming error has occurred."},
      {[] { throw std::runtime_error("lost"); }, "An unknown error has occurred."},
      {[] { throw Quellmark::BaseException(); }, "An unknown error has occurred."},
      {[] { throw "bare text"; }, "An unknown error has occurred."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(MessageOf([&] { RunAsStep(row.first); }), "Step failed. " + row.second);
  }
}

TEST(Exceptions, ACancelledStepEndsSilentlyButNoLongerAsACancel) {
  try {
    RunAsStep(ThrowCancel);
    FAIL();
  } catch (const Quellmark::BaseException& caught) {
    // typeid compares the exact dynamic type, so a class derived from SilentException would fail
    // here too.
    EXPECT_EQ(typeid(caught), typeid(Quellmark::SilentException));
  }
}

TEST(SupportCodes, ThrowingShowsAMessageOrTheNumber) {
  // The last two rows are the codes for "canceled" and "no error": thrown as errors, they get the
  // numbered text like a code without a message.
  const std::pair<int16_t, std::string> cases[] = {
      {-25050, "The file is not compatible with this version of Galvorine."},
      {-25110, "It does not work with Bitmap images."},
      {-25470, "An invalid extension module is installed."},
      {-25580, "The result would be too big."},
      {-25620, "The settings in the file are invalid."},
      {-25670, "The source rectangle is empty."},
      {-25960, "The resulting shape is too big."},
      {-25970, "The required transformation isn^}t supported."},
      {-128, "An error of type -128 occurred."},
      {0, "An error of type 0 occurred."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(MessageOf([&] { ThrowSupportError(row.first); }),
              "Could not complete this operation. " + row.second);
  }
  // Kept out of the table because MessageOf would let std::bad_alloc through.
  EXPECT_THROW(ThrowSupportError(-108), std::bad_alloc);
  EXPECT_THROW(ThrowSupportError(-25060), std::bad_alloc);
}

TEST(SupportCodes, CheckingKnowsOnlyMemoryAndCancel) {
  EXPECT_NO_THROW(CheckSupportResult(0));
  EXPECT_THROW(CheckSupportResult(-108), std::bad_alloc);
  EXPECT_THROW(CheckSupportResult(-128), CancelException);
  // The second memory code is not recognized here, although ThrowSupportError turns it into
  // std::bad_alloc.
  EXPECT_THROW(CheckSupportResult(-25060), Quellmark::AssertionFailedException);
}

TEST(SupportCodes, FailuresBecomeCodesAndBack) {
  EXPECT_EQ(SupportCodeOf([] {}), 0);
  EXPECT_EQ(SupportCodeOf([] { ThrowCancel(); }), -128);
  EXPECT_EQ(SupportCodeOf([] { ThrowBadAlloc(); }), -108);
  EXPECT_EQ(SupportCodeOf([] { ThrowAssertionFailed(); }), -1);
  EXPECT_EQ(SupportCodeOf([] { throw 7; }), -1);
  // Just these two failure codes survive the round trip. By contrast, -25060 fails the check as an
  // assertion and would come back as -1.
  for (const int16_t code : {int16_t{-128}, int16_t{-108}}) {
    EXPECT_EQ(SupportCodeOf([code] { CheckSupportResult(code); }), code);
  }
}

}  // namespace
}  // namespace gvf
