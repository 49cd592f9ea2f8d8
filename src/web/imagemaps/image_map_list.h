// A document's image maps, in order. The list hands out IDs, keeps each map's order number equal
// to its 1-based position, and is copy-on-write twice over: copies share one record until one
// changes, and a changed record still shares the maps it did not change.

#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "foundation/identity/keyed_index.h"
#include "foundation/memory/auto_ref.h"
#include "web/imagemaps/image_map.h"

namespace gvf {

class ImageResourceSet;

// How Arrange moves the maps it is given.
enum class EImageMapArrangement : int32_t {
  kToFront = -2,
  kBackward = -1,
  kNone = 0,
  kForward = 1,
  kToBack = 2
};

class CImageMapList {
 public:
  struct Rep {
    std::vector<ImageMapRef> maps;

    // Moves the maps with the IDs, last ID first, one move at a time; then renumbers.
    void Arrange(const std::vector<int32_t>& ids, int32_t code);
    // The maps before `from` must already be numbered.
    void Renumber(size_t from = 0);
    int32_t IndexOf(int32_t id) const;

    // Whether a map of the list has the ID, from an index of the IDs that is built again only
    // when a map's ID may have changed since, so that drawing the IDs of many new maps stays
    // linear in their number.
    bool HoldsID(int32_t id) const;
    // After the list has put in a map with an ID drawn against the index, and changed no other
    // ID; `formerID` is the one the map had before.
    void NoteInsertedID(int32_t id, int32_t formerID);
    void ForgetIDs() { idsKnown_ = false; }

   private:
    mutable std::set<int32_t> ids_;
    mutable bool idsKnown_ = false;
    mutable uint64_t idsChangeCount_ = 0;
    mutable size_t idsMapCount_ = 0;
  };

  using const_iterator = std::vector<ImageMapRef>::const_iterator;

  CImageMapList();

  int32_t GetCount() const { return static_cast<int32_t>(rep_->maps.size()); }
  CImageMap* GetMap(int32_t id) const;
  CLayerBasedImageMap* GetLayerBasedMap(int32_t id) const;
  bool HasMap(int32_t id) const { return GetMap(id) != nullptr; }
  const_iterator Begin() const { return rep_->maps.begin(); }
  const_iterator End() const { return rep_->maps.end(); }
  const_iterator begin() const { return Begin(); }
  const_iterator end() const { return End(); }
  const ImageMapRef& GetAt(int32_t index) const { return rep_->maps[index]; }
  // The position of each ID's first map, which is the one that GetMap answers.
  KeyedIndex<int32_t, int32_t> IndexByID() const;

  // The same record, or the same map objects in the same order. Equal copies do not count.
  bool operator==(const CImageMapList& other) const;
  bool operator!=(const CImageMapList& other) const { return !(*this == other); }

  // Each writes the new ID into the map it is given and answers it.
  int32_t Add(CImageMap& map);
  int32_t AddShared(const ImageMapRef& map);
  int32_t AddRectangle(const GRect& rect);
  int32_t AddCircle(const GEllipse& ellipse);
  int32_t AddPolygon(const GPolygon& polygon);
  // The map with the ID must be there, else the assertion exception.
  int32_t InsertBefore(const ImageMapRef& map, int32_t beforeID);

  // The map with the same ID must be there, else the assertion exception. An equal map changes
  // nothing; a different one is stored as a copy.
  void Replace(const CImageMap& map);
  // As Replace of each map in turn, in one pass that numbers the list once. Every map's ID must be
  // there, else the assertion exception and no change.
  void ReplaceEach(std::span<const CImageMap* const> maps);
  // Each (position, URL) in turn, as Replace with a copy of the map there that has the URL would,
  // in one pass. The URLs must outlast the call.
  void SetURLsAt(std::span<const std::pair<int32_t, const UnicodeString*>> urls);
  // The new map's ID, or -1 when the stored map already equals it.
  int32_t ReplaceWith(const CImageMap& oldMap, const CImageMap& newMap);
  // An ID that is not there changes nothing.
  void Remove(int32_t id);
  // As Remove for each ID in turn, each taking the first map that still has its ID, in one pass
  // that numbers the list once.
  void RemoveEach(std::span<const int32_t> ids);
  void Clear();
  // A missing map or target, or a map moved relative to itself, changes nothing.
  void MoveAfter(int32_t id, int32_t targetID);
  void MoveBefore(int32_t id, int32_t targetID);
  void Arrange(const std::vector<int32_t>& ids, EImageMapArrangement code);

  void MakeUnique();

  // --- Stored forms

  // The binary records, then the descriptor.
  void Write(SWriteStream& stream) const;
  // The records, replaced by the descriptor that may follow them before the stream's end.
  void Read(SReadStream& stream);
  void WriteImageMapRecords(SWriteStream& stream) const;
  void ReadImageMapRecords(SReadStream& stream);
  TActionDescriptor ImageMapListToDescriptor() const;
  void ImageMapListFromDescriptor(const TActionDescriptor& descriptor);

 private:
  friend CImageMapList ReadLegacyImageMapResource(SReadStream& stream);

  // The next ID of the generator that all lists share, passing over -1, 0 and every ID that
  // `taken` answers true for.
  static int32_t DrawID(const std::function<bool(int32_t)>& taken);
  // A fresh ID that no map of the list has.
  int32_t NewID() const;
  // The map's ID was just drawn, in place of `formerID`.
  void Insert(size_t position, const ImageMapRef& map, int32_t formerID);
  // The map is taken out and put back in front of the target's position plus `after`.
  void MoveNextTo(int32_t id, int32_t targetID, bool after);

  Quellmark::auto_ref<Rep> rep_;
};

// The plug-in resource 'miml', version 3; writing also removes the first entry of the older form.
void WriteImageMapListResource(ImageResourceSet& resources, const CImageMapList& list);
// Both forms, for a document without image maps, so that the older one is not read back.
void RemoveImageMapListResources(ImageResourceSet& resources);
// 'miml', or else the older 'mimm'; an unknown 'miml' version reads as empty.
CImageMapList ReadImageMapListResource(const ImageResourceSet& resources);
CImageMapList ReadLegacyImageMapResource(SReadStream& stream);
ImageMapRef ReadLegacyImageMap(SReadStream& stream);

}  // namespace gvf
