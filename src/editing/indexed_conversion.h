#pragma once

namespace gvf {

class CImage;
class LProgressScope;

// Replaces each indexed layer by a pixel layer that looks the same and has the same ID.
void ConvertIndexedLayers(CImage& image, LProgressScope& progress);

}  // namespace gvf
