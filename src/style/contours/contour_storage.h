// The stored forms of a contour that keep its corners.
//
//   body    version 2 in 16 bits, the plain form, a byte for each point (1 smooth, 0 corner)
//   record  32-bit version, name, the plain form (version 1) or the body (2), two unused words
//
// A bad version, count or value throws the support error kSupportFileNotCompatible, except that the
// plain form of a version 1 record fails as Contour::ReadBinary does.

#pragma once

#include <cstdint>

#include "streams/descriptors/action_descriptor.h"
#include "style/contours/contour.h"

namespace gvf {

int32_t GetContourBodySize(const Contour& contour);
void WriteContourBody(SWriteStream& stream, const Contour& contour);
Contour ReadContourBody(SReadStream& stream);

int32_t GetContourSize(const Contour& contour);
void WriteContour(SWriteStream& stream, const Contour& contour);
Contour ReadContour(SReadStream& stream);

// The descriptor form. What is missing stays as in the identity. An item of the wrong kind, or a
// number of points that a contour cannot have, throws the assertion exception.
TActionValue MakeContourDescriptor(const Contour& contour);
Contour ReadContourDescriptor(const TActionValue& value);

}  // namespace gvf
