/*
 * Checks both ways of telling a failure: the words of JPEGFailureWords and the number pair of
 * JPEGFailureNumbers. A sweep over the reasons first looks for any that falls back to the general
 * phrase. Two tables then pin the texts: kNoJPEGFiles sets how far the decode had come and
 * compares words and numbers exactly, while kCases looks for a part of the words that shows the
 * parameters.
 */
#include "jpeg/codec/jpeg_failure_words.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

// Every reason that the codec gives has words of its own, with the parameters that say where.
TEST(JPEGFailureWords, EveryReasonIsWordedWithWhatItsParametersSay) {
  // Must equal the general phrase letter for letter, or the inequality checks of the sweep would
  // pass for unworded reasons too. The check of reason 58 proves that it does.
  constexpr char kFallback[] = "the codec cannot go on";
  // A reason added above 57 is swept only once this bound is raised.
  for (int32_t reason = 0; reason <= 57; ++reason) {
    if (reason == 22 || reason == 36 || reason == 46 || reason == 48) continue;  // never raised
    // Class 12 matters here: with the memory class, the words would be the same for every reason
    // and the table would not be consulted.
    EXPECT_NE(JPEGFailureWords(JPEGFailure(12, reason, {})), kFallback) << reason;
  }
  EXPECT_EQ(JPEGFailureWords(JPEGFailure(12, 58, {})), kFallback);
  const struct {
    JPEGFailure failure;
    const char* words;
  } kCases[] = {
      {JPEGFailure(13, 54, {0, 1, 0}),
       "a coefficient is coded by more than 14 scans, the most that a first pass and its "
       "refinements need (the first component, its AC coefficient 1)"},
      {JPEGFailure(13, 54, {2, 0, 0}), "(the third component, its DC coefficient)"},
      {JPEGFailure(12, 55, {1, 0, 0}),
       "a progressive AC scan comes before the DC scan of its component (the second component)"},
      {JPEGFailure(12, 44, {0x26, 0, 0}), "(marker 0x26)"},
      {JPEGFailure(3, 57, {1, 18, 0}),
       "the second scan interleaves components with 18 blocks in a unit (MCU), more than the 10 "
       "that a baseline frame allows"},
      {JPEGFailure(3, 57, {6, 16, 0}), "scan 7 interleaves components with 16 blocks"},
      {JPEGFailure(kJPEGMemoryClass, 0, {4096, 0, 0}), "there is not enough memory"},
  };
  // A decode that found no start-of-image marker is told so, whatever its reason, by the pair
  // whose meaning the words say.
  constexpr char kNoJPEGFile[] =
      "this is not a JPEG file, as no start-of-image marker begins its data";
  constexpr char kNothingMarked[] =
      "this is not a JPEG file, as no start-of-image marker stands in its first 10000 bytes";
  const struct {
    JPEGFailure failure;
    JPEGDataStart start;
    const char* numbers;
    const char* words;
  } kNoJPEGFiles[] = {
      {JPEGFailure(12, 25, {}), JPEGDataStart::kNoData, "(12, 25)", "the file is empty"},
      {JPEGFailure(12, 25, {}), JPEGDataStart::kNotFound, "(12, 58)", kNoJPEGFile},
      {JPEGFailure(12, 44, {0x2a, 0, 0}), JPEGDataStart::kNotFound, "(12, 58)", kNoJPEGFile},
      {JPEGFailure(5, 42, {}), JPEGDataStart::kNotFound, "(12, 58)", kNoJPEGFile},
      {JPEGFailure(10, 13, {}), JPEGDataStart::kNotFound, "(12, 58)", kNoJPEGFile},
      {JPEGFailure(12, 15, {}), JPEGDataStart::kNotFound, "(12, 15)", kNothingMarked},
      {JPEGFailure(12, 17, {}), JPEGDataStart::kNotFound, "(12, 15)", kNothingMarked},
      {JPEGFailure(kJPEGMemoryClass, 0, {}), JPEGDataStart::kNotFound, "(7, 0)",
       "there is not enough memory"},
      // Once the start of image is found, the codec's own.
      {JPEGFailure(12, 15, {}), JPEGDataStart::kFound, "(12, 15)",
       "no marker follows within 10000 bytes"},
      {JPEGFailure(12, 25, {}), JPEGDataStart::kFound, "(12, 25)",
       "the file's APP14 segment stands after its first scan"},
  };
  // Each row is copied, since the table is const and SetDataStart changes the failure.
  for (auto [failure, start, numbers, words] : kNoJPEGFiles) {
    failure.SetDataStart(start);
    SCOPED_TRACE(words);
    EXPECT_EQ(JPEGFailureNumbers(failure), numbers);
    EXPECT_EQ(JPEGFailureWords(failure), words);
  }
  for (const auto& [failure, words] : kCases) {
    // A search rather than an equality, so that a row may give just the tail, such as "(marker
    // 0x26)".
    EXPECT_NE(JPEGFailureWords(failure).find(words), std::string::npos)
        << JPEGFailureWords(failure);
  }
  // A new failure starts as kFound, so its own class and reason are told.
  EXPECT_EQ(JPEGFailureNumbers(JPEGFailure(10, 13, {})), "(10, 13)");
}

}  // namespace
}  // namespace gvf
