// Some frames of one frame set of a document, by position: what frames are copied from and pasted
// to. With a private copy, the reference keeps the document as it was when the reference was made,
// and a paste into it changes only that copy.

#pragma once

#include <cstdint>
#include <memory>
#include <set>

namespace gvf {

class CImage;

class CImageFramesRef {
 public:
  CImageFramesRef(CImage& document, int32_t frameSet, std::set<int32_t> positions,
                  bool privateCopy);
  virtual ~CImageFramesRef();
  CImageFramesRef(const CImageFramesRef&) = delete;
  CImageFramesRef& operator=(const CImageFramesRef&) = delete;

  // The private copy, if there is one.
  CImage& GetImage() const;
  CImage& GetSourceImage() const { return *document_; }
  int32_t GetFrameSet() const { return frameSet_; }
  const std::set<int32_t>& GetPositions() const { return positions_; }

  // Whether both name the same document.
  bool operator==(const CImageFramesRef& other) const { return document_ == other.document_; }

 private:
  CImage* document_;
  std::unique_ptr<CImage> copy_;
  int32_t frameSet_;
  std::set<int32_t> positions_;
};

// Where PasteFrames puts the source frames.
enum class FramePlacement : int32_t {
  kOnto = 0,     // Onto the destination frames, then new ones after the last.
  kBefore = 1,   // New frames from the first destination position.
  kAfter = 2,    // New frames after the last destination position.
  kReplace = 3,  // Onto the destination frames, which first lose their states; extra ones go.
};

}  // namespace gvf
