#pragma once

#include <functional>
#include <span>

#include "host/runtime/host.h"
#include "host/runtime/image_description.h"
#include "host/sdk/image_read_format.h"

namespace gvf::host {

// Some whole rows of one plane, unpadded. The bytes last until the next band is read.
struct PlaneBand {
  int32_t plane = 0;
  int32_t top = 0;
  int32_t rows = 0;
  std::span<const uint8_t> bytes;
};

// The placing of one file, driven as the host drives it:
//
//   Placing placing(host, stream);
//   placing.Open();
//   placing.FetchLayers();              // These three only for a view other than
//   placing.SetLayerVisible(2, false);  // the one that the file was saved with.
//   placing.Open();                     //
//   placing.ReadBands(sink);
//
// Whatever the plug-in refuses is thrown as a HostError with the host's message and code.
class Placing final : private IObjectStore {
 public:
  // Tall enough for a computed composite to be made in whole tiles, and small enough to stay in the
  // processor's cache on its way to the sink.
  static constexpr int32_t kDefaultBandRows = 128;

  // Both must outlive the placing.
  Placing(Host& host, IQVStream& stream);
  Placing(const Placing&) = delete;
  Placing& operator=(const Placing&) = delete;
  ~Placing();

  // Closes what is open, makes the user's choice known, and then goes through can-read, open and
  // attributes.
  const ImageDescription& Open();
  void Close();

  // Those of the last Open that succeeded.
  const ImageDescription& GetImage() const { return image_; }
  IImageAttributes& GetAttributes() const { return *attributes_; }

  // Reads the layers and comps of the open file, in place of any earlier choice.
  void FetchLayers();
  const ILayerList& GetLayers() const { return *chosenLayers_; }
  const IGVFLayerCompInfo& GetComps() const { return *chosenComps_; }

  // These record a choice for the next Open. False for a layer or comp that was not fetched.
  bool SetLayerVisible(int32_t layerIndex, bool visible);
  bool ChooseComp(int32_t id);

  void ReadBand(const BandRequest& band);
  // Band after band from the top, and within a band plane after plane, which is the order that
  // costs the plug-in least. Planes from `planeLimit` on are left out.
  void ReadBands(const std::function<void(const PlaneBand&)>& sink,
                 int32_t bandRows = kDefaultBandRows, int32_t planeLimit = INT32_MAX);
  // The whole image, a vector for each plane.
  std::vector<std::vector<uint8_t>> ReadPlanes(int32_t bandRows = kDefaultBandRows);

  // For going some other way than the host's.
  IImageReadFormat& GetReadFormat() const { return *format_; }

 private:
  IQVUnknown* Instantiate(Key key, InterfaceID id) override;

  void RestoreChoice();
  void ReadAttributes();
  // Runs one operation of the plug-in, and throws when it answers false.
  template <class Operation>
  void Call(Operation operation);

  Host& host_;
  IQVStream& stream_;
  const InterfacePtr<IImageReadFormat> format_;
  // The user's choice is kept on an object of its own, since closing wipes the read format's.
  const InterfacePtr<ILayerList> chosenLayers_;
  const InterfacePtr<IGVFLayerCompInfo> chosenComps_;
  InterfacePtr<IImageAttributes> attributes_;
  ImageDescription image_;
};

}  // namespace gvf::host
