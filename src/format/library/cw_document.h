#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "document/layers/layer_types.h"
#include "format/library/library_formats.h"
#include "foundation/geometry/rect.h"
#include "foundation/text/string_pair.h"

namespace gvf {

class LayerComps;
class SharedColor;

// The format library's document, which is loaded from its file no further than it is needed.
//
// Every operation fails only with CWException. A load that fails forgets all that was loaded,
// so that references into it end and the next operation starts afresh.
class CWDocument {
 public:
  // The port and the set, which receives the file's resources, must outlive the document.
  CWDocument(FilePort& port, ImageResourceSet& resources);
  // An empty document to be written. An unknown mode is refused.
  CWDocument(int32_t columns, int32_t rows, ImageResourceSet& resources, ImageMode mode,
             int16_t depth);
  ~CWDocument();

  // --- Loading. Each level includes those before it.

  // With the image resources.
  void EnsureHeader();
  // The layers, without pixels, vector masks and unique IDs.
  void EnsureLayers();
  void EnsureDocument(LProgressScope& progress);

  // --- With the header

  VMBuffer GetResource(ResourceID id);
  void SetResource(ResourceID id, std::span<const uint8_t> data);
  bool ReadResource(ResourceID id, void* buffer, uint32_t& size);
  int32_t GetResourceSize(ResourceID id);
  void GetResolution(int32_t& horizontal, int32_t& vertical);
  void SetResolution(int32_t horizontal, int32_t vertical);

  // --- With the layers

  // Not to be changed: it may still be waiting for its pixels.
  const CImage& GetLayerStructure();
  int32_t GetLayerCount();

  // --- With the whole document

  CImage& GetImage();
  Carrowdeane::LGalvorineFormat& GetResourceAccess();
  LayerComps& GetComps();
  void SetLayerVisible(int32_t position, bool visible, bool notify);

  // `matte` may be null.
  void EnsureFlattened(const SharedColor* matte);
  // `planes` are the colours and then perhaps the transparency. `flatten` lays them over white.
  void CompositeInto(const GRect& area, std::span<uint8_t* const> planes, ptrdiff_t planeRowBytes,
                     bool withTransparency, bool flatten);

  // Both put the layer on top. Only pixel layers, fill layers and section dividers can be made.
  LayerID AddLayer(const GRect& rect, const SStringPair& name, LayerType type);
  void AppendLayer(std::unique_ptr<CLayer> layer);
  // The planes follow each other, the transparency last; an indexed layer takes one of indexes.
  void WriteLayerPixels(int32_t position, const GRect& area, uint8_t* buffer, ptrdiff_t rowBytes,
                        bool withTransparency);
  void ApplyProfileResource(const ImageResourceSet& resources);
  void WriteDocument(LProgressScope& progress, FilePort& port);

 private:
  enum class Level { kNothing, kHeader, kLayers, kWhole };

  void Load(Level level, LProgressScope& progress);
  void Load(Level level);
  void ReadUpTo(Level level, LProgressScope& progress);
  void Forget();

  FilePort* port_ = nullptr;  // Null for a document that is to be written.
  ImageResourceSet& resources_;
  Level level_ = Level::kNothing;

  std::optional<SReadStream> stream_;
  std::optional<Carrowdeane::LGalvorineFormat> access_;
  std::unique_ptr<CImage> image_;
  std::unique_ptr<LayerComps> comps_;
};

}  // namespace gvf
