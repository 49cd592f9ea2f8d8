#pragma once

#include <cstdint>
#include <memory>

#include "pixels/engine/buffers/edged_plane_ref.h"
#include "pixels/engine/buffers/plane_buffer.h"
#include "pixels/storage/buffer/vm_accessor.h"

namespace gvf {

// A band of a source plane with the margin that a filter reads around it, as plain rows. What
// lies outside the plane is made by the source's edge mode. A request inside one band of the
// source is read once, whole, without a copy into the own buffer; a request that starts inside
// what the own buffer holds keeps those rows and reads only the new ones.
class CInputBuffer : public CPlaneBuffer {
 public:
  // `sourceRect` is all that the owner will ever ask for; reading ahead stops there.
  CInputBuffer(const EdgedPlaneRef& source, const VRect& sourceRect);
  ~CInputBuffer() override;

  // Makes `request` readable through GetAddress.
  void Fill(const VRect& request);
  // Makes `request` readable in the own buffer, for kernels that write into their input.
  void FillOwn(const VRect& request);
  // The request in the own buffer, whatever else holds it; the buffer must be locked.
  uint8_t* GetRowAddress(int32_t v, int32_t h, int32_t& rowBytes);
  uint8_t* GetRowAddress16(int32_t v, int32_t h, int32_t& rowBytes);
  uint8_t* GetRowAddress32(int32_t v, int32_t h, int32_t& rowBytes);
  // The request where it is held; the buffer must be locked.
  const uint8_t* GetAddress(int32_t v, int32_t h, int32_t& rowBytes);
  const uint8_t* GetAddress32(int32_t v, int32_t h, int32_t& rowBytes);
  // Forgets what is loaded, so that the next request is read whole.
  void Reset();
  void EnsureLoaded();
  // Reads `area`, which lies inside the buffer's rect, from the source with edge handling.
  void LoadRect(const VRect& area);
  // The byte that every byte of the request holds, else -1.
  int16_t ConstantValue();

  bool HasAccessor() const { return accessor_ != nullptr; }
  const VRect& GetAccessorRect() const { return accessorRect_; }
  const VRect& GetRequest() const { return request_; }

 private:
  void LoadInside(const VRect& source, const VRect& covered);
  void ExtendEdges(const VRect& area, const VRect& covered);

  VRect sourceRect_;
  int16_t edgeMode_;
  std::unique_ptr<CVMAccessor> accessor_;
  const uint8_t* accessorBase_ = nullptr;
  VRect accessorRect_;
  VRect request_;
};

}  // namespace gvf
