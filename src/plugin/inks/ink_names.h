#pragma once

#include <array>

#include "plugin/inks/duotone_info.h"

namespace gvf {

// By process-ink number; 0 stands for any other ink.
inline constexpr std::array<PStr255, 5> kProcessInkNames = {
    PStr255(), PStr255("Cyan"), PStr255("Magenta"), PStr255("Yellow"), PStr255("Black")};

// Case is ignored. `number` becomes the ink's place in kProcessInkNames.
bool IsProcessInkName(const DuotoneInfo& inks, int32_t index, int32_t& number);

// The ink's name; that of a process ink in its usual spelling, after a slash if that is asked for.
PStr255 InkDisplayName(const DuotoneInfo& inks, int32_t index, bool withSlash);

// The same for a page description, in which any other ink is an escaped string in parentheses.
PStr255 InkNameToken(const DuotoneInfo& inks, int32_t index, bool withSlash);

}  // namespace gvf
