// The stored forms of patterns.
//
//   record  version 1, mode, height and width in 16 bits, name, identifier as text,
//           a colour table if the mode is indexed, the pixels as a tile array
//   list    for each pattern a length, its record, and zeros up to a multiple of 4
//   file    "8BPT", a 16-bit version, a count, the records
//
// A malformed record or list throws the "unknown format" failure.

#pragma once

#include <cstdint>

#include "streams/descriptors/action_descriptor.h"
#include "style/patterns/pattern.h"

namespace gvf::Teluvar {

// Reads a record and adds its pattern to the list; if the list has one of that identifier, answers
// that one instead. Indexed pixels become RGB. A mode that patterns cannot have gives a null
// handle.
GVPatternRef MakeFullPatternFromStream(SReadStream& stream, GVPatternList& list);
void WritePattern(SWriteStream& stream, const GVPattern& pattern);

// `end` is the stream position at which the list ends.
void ReadPatternList(SReadStream& stream, int64_t end, GVPatternList& list);
void WritePatternList(SWriteStream& stream, const GVPatternList& list);

void ReadPatternFile(SReadStream& stream, GVPatternList& list);

// A pattern's name and identifier as a descriptor. Reading gives a new pattern without pixels.
TActionValue MakePatternReference(const GVPattern& pattern);
GVPatternRef ReadPatternReference(const TActionValue& value);

}  // namespace gvf::Teluvar
