// The two spellings of a key. Many words ("opacity") also have a four-character code ('Opct'), and
// files hold the code. Its code form is an underscore and the code, with underscores for spaces.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "streams/descriptors/action_key.h"

namespace gvf {

// 0 for a word without a code. Case matters.
uint32_t CodeForName(std::string_view name);
bool HasCodeForName(std::string_view name);

// The code form, as a transient key. It ends early at a zero byte of the code.
ActionKey KeyFromCode(uint32_t code);

// The code form of a word that has a code; any other name, or key, as it is.
ActionKey KeyFromName(const char* name);
ActionKey NormalizeActionKey(ActionKey key);

// Whether the keys are spellings of one another.
bool SameActionKey(ActionKey a, ActionKey b);

// The transient key of a stored name, in which '|' may stand for the first underscore of a code
// form. Words are not normalised.
ActionKey MakeKeyFromName(std::string name);

// Whether a name is an underscore and four characters, and the code that such a name stands for.
bool IsCodeForm(std::string_view name);
uint32_t CodeOfCodeForm(std::string_view name);

// Looks only at the low byte, and keeps the others.
constexpr uint32_t SpaceToUnderscore(uint32_t character) {
  return (character & 0xFF) == ' ' ? (character & ~0xFFu) | '_' : character;
}

}  // namespace gvf
