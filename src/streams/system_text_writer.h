#pragma once

#include <string>
#include <string_view>

#include "foundation/text/system_text.h"
#include "streams/write_stream.h"

namespace gvf {

// The text in the system code page, without length or terminator.
inline void WriteSystemText(std::u16string_view text, SWriteStream& stream) {
  const std::string bytes = WideToMultiByte(text);
  stream.Write(std::ssize(bytes), bytes.data());
}

}  // namespace gvf
