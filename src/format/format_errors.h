// The refusals of the layered format's readers. Each throws Quellmark::OperationFailedException
// with its own message key. The most common one, ThrowUnknownStoredFormat, is shared with the pixel
// storage.

#pragma once

#include "pixels/storage/channel/stored_rows.h"

namespace gvf {

[[noreturn]] void ThrowBadGalvorineType();
[[noreturn]] void ThrowBadGalvorineFile();
[[noreturn]] void ThrowObsoleteGalvorine();
[[noreturn]] void ThrowNoMultidisk();

}  // namespace gvf
