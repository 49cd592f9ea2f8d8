// The failures of the stored forms of the frames.

#pragma once

namespace gvf::Teluvar {

// Also for lengths that are negative or pass the end of what holds them.
[[noreturn]] void ThrowObsoleteFrameInfo();

}  // namespace gvf::Teluvar
