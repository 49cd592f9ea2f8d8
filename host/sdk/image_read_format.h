// The interfaces of an image-import service. All of them are on one object, together with a layer
// list and a comp info through which the host makes the user's choice known before it opens a file.

#pragma once

#include <vector>

#include "host/sdk/image_attributes.h"
#include "host/sdk/layer_comp_info.h"
#include "host/sdk/layer_list.h"
#include "host/sdk/stream.h"

namespace gvf {

inline constexpr int32_t kImageReadFormatService = 5889;

// One rectangle of one plane. Planes are numbered colours first, then the transparency if there is
// one, then the extra channels.
struct BandRequest {
  uint8_t* buffer = nullptr;
  int32_t top = 0;
  int32_t left = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;
  int32_t plane = 0;
};

enum class ReadFormatOption : int32_t {
  // In: the resolution wanted, or 0 for just a preview. Out: the image's pixels per inch.
  kResolution = 1,
  // Whether the format can work with the given value; only 0 is sure to be supported.
  kSubsampling = 2,
};

// No operation throws. One that fails answers false and may leave a global error code.
class IImageReadFormat : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1704;

  // The stream must live until Close or the next Open.
  virtual QVBool Open(IQVStream* stream) = 0;
  virtual QVBool GetImageAttributes(IImageAttributes* attributes) = 0;
  // GetLayerList and then, if there are layers, GetLayerComps with the list's own comp info.
  virtual QVBool FillLayerAndCompInfo(ILayerList* list) = 0;
  // Also empties the object's own layer list.
  virtual QVBool Close() = 0;
  // Leaves the stream's position, and any open file, as they were.
  virtual QVBool CanRead(IQVStream* stream) = 0;
  virtual QVBool GetOption(ReadFormatOption option, int32_t& value) = 0;
  virtual QVBool ReadBand(const BandRequest& band) = 0;
  // Both also copy what they find to the object's own list or comp info.
  virtual QVBool GetLayerList(ILayerList* list) = 0;
  virtual QVBool GetLayerComps(IGVFLayerCompInfo* comps) = 0;
};

// Where the host keeps the objects of its document.
class IObjectStore {
 public:
  using Key = uint32_t;

  // Null, or the interface with a reference that the caller must release.
  virtual IQVUnknown* Instantiate(Key key, InterfaceID id) = 0;

 protected:
  ~IObjectStore() = default;
};

class IImageReadFormatInfo : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1703;

  // These four append.
  virtual void GetFileTypes(std::vector<uint32_t>& types) const = 0;
  virtual void GetExtensions(std::vector<QVString>& extensions) const = 0;
  virtual void GetFormatName(QVString& name) const = 0;
  virtual void GetMIMETypes(std::vector<QVString>& types) const = 0;

  virtual QVBool IsFileType(uint32_t type) const = 0;
  virtual QVBool IsExtension(const QVString& extension) const = 0;
  virtual QVBool IsMIMEType(const QVString& type) const = 0;

  // Store and Load move the user's choice between the object's own layer list and the one that the
  // host keeps under `key`. When there is nothing to move, the own list is marked not present.
  virtual void StoreLayerList(IObjectStore* target, IObjectStore::Key key) = 0;
  virtual void GetClassID(HostClassID& id) const = 0;
  virtual void LoadLayerList(IObjectStore* source, IObjectStore::Key key) = 0;
  virtual void ResetPreferences(IObjectStore* store, IObjectStore::Key key) = 0;
};

}  // namespace gvf
