#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/identity/guid.h"
#include "foundation/image_mode.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "style/patterns/pattern_tiles.h"

namespace gvf::Teluvar {

// A small image that fills and effects repeat over an area. Their settings name it by identifier:
// they hold an empty pattern until it has been looked up in the document's list.
class GVPattern {
 public:
  // Empty, unnamed, with the null identifier; in RGB without a space.
  explicit GVPattern(const ColorSpace* space = nullptr);

  // That of the pixels' space, except that a multichannel pattern is held in gray.
  ImageMode GetMode() const { return mode_; }
  void SetMode(ImageMode mode) { mode_ = mode; }

  const SGuid& GetID() const { return id_; }
  void SetID(const SGuid& id) { id_ = id; }

  // Both setters give a pattern that has the null identifier a fresh one.
  const UnicodeString& GetName() const { return name_; }
  void SetName(const UnicodeString& name);
  const PatternTiles& GetTileArray() const { return tiles_; }
  void SetTiles(const PatternTiles& tiles);

  bool IsEmpty() const { return tiles_.IsEmpty(); }

  // Identifier, name, mode and emptiness; the pixels are not looked at.
  bool operator==(const GVPattern& other) const;
  // Whether both paint alike. Equal identifiers are taken to mean equal pixels.
  bool SamePixels(const GVPattern& other) const;

 private:
  void EnsureID();

  PatternTiles tiles_;
  ImageMode mode_;
  SGuid id_ = kNullGuid;
  UnicodeString name_;
};

// All handles see a change to their pattern.
using GVPatternRef = Quellmark::auto_ref<GVPattern>;

// The patterns of a document: none is empty, and each has an identifier of its own, which must
// not change while it is listed.
class GVPatternList {
 public:
  // A null handle when there is none.
  GVPatternRef FindByID(const SGuid& id) const;
  // Answers whether the pattern was added. Null handles and empty patterns never are.
  bool AddIfAbsent(const GVPatternRef& pattern);
  void Clear() { *this = GVPatternList(); }

  int32_t GetCount() const { return static_cast<int32_t>(patterns_.size()); }
  auto begin() const { return patterns_.begin(); }
  auto end() const { return patterns_.end(); }

 private:
  using Index = std::map<SGuid, GVPatternRef>;

  std::vector<GVPatternRef> patterns_;  // In the order of their addition.
  Index index_;                         // Every record read is looked up, and a file may hold many.
};

}  // namespace gvf::Teluvar
