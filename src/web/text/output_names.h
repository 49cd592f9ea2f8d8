// Names of output files, made from file-name components: the text of numbering, date and separator
// components, and the generated name of a slice.

#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/unicode_string.h"

namespace gvf {

namespace Dellmot {
class SliceNameHelper;
}

// What a slice's layer reference may hold besides a layer ID.
inline constexpr int32_t kNoLayerReference = -1;
inline constexpr int32_t kLayerNamePlaceholder = -2;

// The running number that a component shows when there is none.
inline constexpr int32_t kNoRunningNumber = -1;

// The text of one numbering, date or separator component, with the local date of the moment. A
// separator right after another gives nothing.
std::u16string FileNameComponentText(uint32_t type, int32_t number, uint32_t previousType);

// The bijective base-26 form: 1 is a, 26 z, 27 aa, 703 aaa. Nothing for numbers below 1.
UnicodeString FormatLetterNumber(char16_t baseLetter, int32_t number);

// The generated name of a slice, from the first six of the helper's components. `layerRef` is the
// slice's layer, kNoLayerReference or kLayerNamePlaceholder. Never empty.
UnicodeString BuildSliceFileName(const UnicodeString& baseName, int32_t sliceNumber,
                                 int32_t sliceType, int32_t layerRef,
                                 Dellmot::SliceNameHelper& helper);

// What stands for a name that came out empty.
UnicodeString DefaultFileNameText();

}  // namespace gvf
