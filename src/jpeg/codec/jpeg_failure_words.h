#pragma once

// What a failure of the codec means, in words for the person who gave it the file.

#include <string>

#include "jpeg/codec/jpeg_error.h"

namespace gvf {

// A phrase without a capital or a full stop, as in "the data ends early", with the failure's
// parameters where they say more. A decode that failed before it found a start-of-image marker
// is told as data that is no JPEG file, or as an empty file, whatever the reason.
std::string JPEGFailureWords(const JPEGFailure& failure);

// "(class, reason)", as in "(10, 13)", by which the failure is known: the pair whose meaning the
// words say. Data that is no JPEG file is told as (12, 25) when empty, as (12, 15) when its first
// 10000 bytes hold no start-of-image marker, and otherwise as (12, 58), which the codec does not
// raise.
std::string JPEGFailureNumbers(const JPEGFailure& failure);

}  // namespace gvf
