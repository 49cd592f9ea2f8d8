// Volume roots: 'X:\' for a drive, '\\server\' for a share's server; the empty text is none.

#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/text/unicode_string.h"
#include "streams/memory/mem_block.h"

namespace gvf {

int32_t CountVolumes();
// The bit number of the n-th set bit from 0, or -1.
int32_t IndexOfNthSetBit(int32_t n, uint32_t mask);
UnicodeString VolumeRootByIndex(int32_t n);
// "C", "C:" and 'C:\' all give 'C:\'; a longer name, or one after "\\", is a server.
UnicodeString VolumeRootFromName(std::u16string_view name);
bool IsVolumeRootText(std::u16string_view text);
void NormalizeVolumeRoot(UnicodeString& root, const UnicodeString& text);
// Throws FileNotFoundException, with the name, when no volume matches.
UnicodeString FindVolumeRoot(const UnicodeString& name);
bool IsEjectableVolume(const UnicodeString& root);

MemBlock VolumeRootToMemBlock(const UnicodeString& root);
UnicodeString VolumeRootFromMemBlock(const MemBlock& block);

}  // namespace gvf
