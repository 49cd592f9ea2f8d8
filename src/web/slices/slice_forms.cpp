// The stored forms of slices and slice lists: the descriptors, which keep the keys that they do
// not know, and the binary records of resource versions 5 and 6.

#include <algorithm>
#include <utility>
#include <vector>

#include "color/tables/color_table.h"
#include "foundation/errors/exceptions.h"
#include "foundation/scoped_value.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_list_rep.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

namespace key {
// These names are part of the stored form. If one changed, the value under the old name would no
// longer be read and would end up among the preserved keys.
const ActionKey kSliceID("sliceID");
const ActionKey kGroupID("groupID");
const ActionKey kOrigin("origin");
const ActionKey kAssociatedLayer("associatedLayer");
const ActionKey kName("name");
const ActionKey kType("type");
const ActionKey kBounds("bounds");
const ActionKey kURL("url");
const ActionKey kTarget("target");
const ActionKey kMessage("message");
const ActionKey kAltTag("altTag");
const ActionKey kCellTextIsHTML("cellTextIsHTML");
const ActionKey kCellText("cellText");
const ActionKey kHorzAlign("horzAlign");
const ActionKey kVertAlign("vertAlign");
const ActionKey kBGColorType("bgColorType");
const ActionKey kBGColor("bgColor");
const ActionKey kLeftOutset("leftOutset");
const ActionKey kTopOutset("topOutset");
const ActionKey kRightOutset("rightOutset");
const ActionKey kBottomOutset("bottomOutset");
const ActionKey kVisible("visible");
const ActionKey kLockType("lockType");
const ActionKey kPercentWidthOn("percentWidthOn");
const ActionKey kPercentWidthValue("percentWidthValue");
const ActionKey kPercentHeightOn("percentHeightOn");
const ActionKey kPercentHeightValue("percentHeightValue");
const ActionKey kNestedSlices("nestedSlices");
const ActionKey kAutoSnap("autoSnap");
const ActionKey kDontPreserve("dontPreserve");
const ActionKey kBaseName("baseName");
const ActionKey kListID("listID");
const ActionKey kAutoSliceMethod("autoSliceMethod");
const ActionKey kTableBorder("tableBorder");
const ActionKey kTablePadding("tablePadding");
const ActionKey kTableSpacing("tableSpacing");
const ActionKey kListName("listName");
const ActionKey kSlices("slices");
const ActionKey kNestedSliceLists("nestedSliceLists");
}  // namespace key

// How many lists are being read within one another. A list deeper than the stored form can hold is
// not read, nor is a table or set whose list would lie so deep: the list that holds it loses its
// slices, as for any slice that cannot be read.
int32_t readingDepth = 0;

}  // namespace

// True while at least one StReadingLevel is alive. The outermost list has left its level by the
// time it calls UpdateRead, but a nested list makes that call inside the level of the list around
// it, and so still sees true.
bool SliceUpdatesDeferred() { return readingDepth > 0; }

namespace {

[[noreturn]] void RefuseDeeperLists() { ThrowAssertionFailed("slice lists nested too deeply"); }

// Counts one list for as long as its descriptor is being read. The count belongs to the whole
// program and not to one list, so each list read must hold its own level, and the level must end
// when an exception leaves the scope.
class StReadingLevel {
 public:
  StReadingLevel() {
    if (++readingDepth > kMaxSliceNesting + 1) {
      // The destructor does not run for an object whose constructor throws, so the count is put
      // back here. Without this, every refused list would leave the depth one too high for all
      // later reads.
      --readingDepth;
      RefuseDeeperLists();
    }
  }
  StReadingLevel(const StReadingLevel&) = delete;
  StReadingLevel& operator=(const StReadingLevel&) = delete;
  ~StReadingLevel() { --readingDepth; }
};

// The list ID that SliceList::ReadFields takes from a list descriptor.
int32_t StoredListID(const TActionDescriptor& list) {
  return TablesEnabled() && list.HasKey(key::kListID) ? list.GetInteger(key::kListID) : 0;
}

// Whether a list with these bounds keeps a slice that it reads: one that lies wholly outside them
// shows nothing and is dropped. An edit can leave such a slice in a list, as when a table shrinks
// away from its members, so the writer drops it too, and what is written is what is read back.
bool KeepsSlice(const GRect& listBounds, const Slice& slice) {
  return ListBoundsHoldSlice(listBounds, slice.GetBounds());
}

// A copy of the preserved keys, or a new descriptor when there are none.
TActionDescriptor StartFrom(const TActionDescriptor& preserved) {
  return preserved.GetCount() > 0 ? preserved : TActionDescriptor();
}

// The typed value under `key`, which is then removed; `read` runs only when the key is there.
template <class Read>
void Take(TActionDescriptor& descriptor, ActionKey key, Read read) {
  if (!descriptor.HasKey(key)) return;
  read();
  // The erase comes after the read because the callbacks fetch the value from this same
  // descriptor. What is still in the descriptor when the reader ends is what it did not know, and
  // that is kept as the preserved keys.
  descriptor.EraseKey(key);
}

template <class Enum>
Enum EnumAt(const TActionDescriptor& descriptor, ActionKey key, const EnumTable& table) {
  return static_cast<Enum>(GetSliceEnum(descriptor, key, table));
}

template <class Enum>
void PutEnum(TActionDescriptor& descriptor, ActionKey key, const EnumTable& table, Enum value) {
  PutSliceEnum(descriptor, key, table, static_cast<int32_t>(value));
}

// The background of a binary record: alpha, red, green, blue.
constexpr uint32_t kBinaryNoBackground = 0x00000000;
// Both markers have a zero alpha byte, while WriteBinary stores a colour with 0xFF there. White
// therefore goes out as 0xFFFFFFFF and is not taken for the matte marker 0x00FFFFFF.
constexpr uint32_t kBinaryMatteBackground = 0x00FFFFFF;
constexpr NativeQuad kOpaqueWhite = NativeQuad::FromRGB(255, 255, 255, 255);

// The stored origin after which a binary record holds a layer ID. ReadBinary has to consume that
// extra integer, or all fields after it would be read from the wrong place.
constexpr int32_t kLayerOrigin = 1;

}  // namespace

// --- Slice descriptor

TActionDescriptor Slice::MakeDescriptor(int32_t version) const {
  // The preserved keys go in first and the known fields are put over them, so a key that this code
  // writes wins over a preserved one of the same name.
  TActionDescriptor d = StartFrom(GetPreservedKeys());
  d.PutInteger(key::kSliceID, GetID());
  d.PutInteger(key::kGroupID, GetGroupID());
  PutEnum(d, key::kOrigin, SliceOriginTable(), GetOrigin());
  if (IsLayerBased()) d.PutInteger(key::kAssociatedLayer, GetAssociatedLayer());
  if (HasName()) d.PutString(key::kName, GetName());
  // With tables off, a demoted slice has another current type, but it is written as a table so
  // that the stored type is not lost by opening and saving.
  const bool demoted = !TablesEnabled() && IsTableDemoted();
  PutEnum(d, key::kType, SliceTypeTable(), demoted ? ESliceType::kTable : GetType());
  d.PutRect16(key::kBounds, GetBounds());
  d.PutString(key::kURL, GetURL());
  d.PutString(key::kTarget, GetTarget());
  d.PutString(key::kMessage, GetMessage());
  d.PutString(key::kAltTag, GetAltTag());
  d.PutBoolean(key::kCellTextIsHTML, GetCellTextIsHTML());
  d.PutString(key::kCellText, GetCellText());
  PutEnum(d, key::kHorzAlign, SliceHorzAlignTable(), GetHorzAlign());
  PutEnum(d, key::kVertAlign, SliceVertAlignTable(), GetVertAlign());
  PutEnum(d, key::kBGColorType, SliceBGColorTypeTable(), GetBGColorType());
  // No colour is stored for the none and matte backgrounds, as the type alone says what they are.
  // On reading, the missing key leaves the slice's colour as it was.
  if (GetBGColorType() != ESliceBGColorType::kNone &&
      GetBGColorType() != ESliceBGColorType::kMatte) {
    d.PutDescriptor(key::kBGColor, NativeQuadToDescriptor(GetBGColor()));
  }
  d.PutInteger(key::kLeftOutset, GetLeftOutset());
  d.PutInteger(key::kTopOutset, GetTopOutset());
  d.PutInteger(key::kRightOutset, GetRightOutset());
  d.PutInteger(key::kBottomOutset, GetBottomOutset());
  // Older versions end with the outsets. Visibility and lock type need the full version, and the
  // percent sizes and the nested list need tables to be on as well.
  if (version >= kSliceFullVersion) {
    d.PutBoolean(key::kVisible, IsVisible());
    PutEnum(d, key::kLockType, SliceLockTable(), GetLockType());
    if (TablesEnabled()) {
      d.PutBoolean(key::kPercentWidthOn, GetPercentWidthOn());
      d.PutInteger(key::kPercentWidthValue, GetPercentWidthValue());
      d.PutBoolean(key::kPercentHeightOn, GetPercentHeightOn());
      d.PutInteger(key::kPercentHeightValue, GetPercentHeightValue());
      if (IsTableOrSet() && HasNestedList()) {
        // The nested list is written at its own fixed version and not at `version`. This call and
        // SliceList::MakeDescriptor call each other, one round for each level of nesting.
        d.PutDescriptor(key::kNestedSlices, GetNestedList().MakeDescriptor(kSliceNestedVersion));
      }
    }
  }
  return d;
}

void Slice::ReadDescriptor(const TActionDescriptor& descriptor) {
  // The fields are taken out of a copy, so the caller's descriptor stays whole and the remainder
  // can be stored as the preserved keys. The slice ID is the one field read without first testing
  // for its key; every other known field may be missing and then keeps its current value.
  TActionDescriptor d = descriptor;
  MakeUnique();
  SetID(d.GetInteger(key::kSliceID));
  d.EraseKey(key::kSliceID);
  Take(d, key::kGroupID, [&] { SetGroupID(d.GetInteger(key::kGroupID)); });
  Take(d, key::kOrigin,
       [&] { SetOrigin(EnumAt<ESliceOrigin>(d, key::kOrigin, SliceOriginTable())); });
  Take(d, key::kAssociatedLayer, [&] { SetAssociatedLayer(d.GetInteger(key::kAssociatedLayer)); });
  Take(d, key::kName, [&] { SetName(d.GetString(key::kName)); });
  Take(d, key::kType, [&] { SetType(EnumAt<ESliceType>(d, key::kType, SliceTypeTable())); });
  Take(d, key::kBounds, [&] { SetBounds(d.GetRect16(key::kBounds)); });
  Take(d, key::kURL, [&] { SetURL(d.GetString(key::kURL)); });
  Take(d, key::kTarget, [&] { SetTarget(d.GetString(key::kTarget)); });
  Take(d, key::kMessage, [&] { SetMessage(d.GetString(key::kMessage)); });
  Take(d, key::kAltTag, [&] { SetAltTag(d.GetString(key::kAltTag)); });
  Take(d, key::kCellTextIsHTML, [&] { SetCellTextIsHTML(d.GetBoolean(key::kCellTextIsHTML)); });
  Take(d, key::kCellText, [&] { SetCellText(d.GetString(key::kCellText)); });
  Take(d, key::kHorzAlign,
       [&] { SetHorzAlign(EnumAt<ESliceHorzAlign>(d, key::kHorzAlign, SliceHorzAlignTable())); });
  Take(d, key::kVertAlign,
       [&] { SetVertAlign(EnumAt<ESliceVertAlign>(d, key::kVertAlign, SliceVertAlignTable())); });
  Take(d, key::kBGColorType, [&] {
    SetBGColorType(EnumAt<ESliceBGColorType>(d, key::kBGColorType, SliceBGColorTypeTable()));
  });
  Take(d, key::kBGColor,
       [&] { SetBGColor(NativeQuadFromDescriptor(d.GetDescriptor(key::kBGColor))); });
  // The four sides start from the current values and are set in one call, so a missing key leaves
  // its side alone. With current outsets 1, 2, 3, 4 and just a top outset of 5 in the descriptor,
  // the result is 1, 5, 3, 4.
  int32_t outsets[4] = {GetLeftOutset(), GetTopOutset(), GetRightOutset(), GetBottomOutset()};
  const ActionKey outsetKeys[4] = {key::kLeftOutset, key::kTopOutset, key::kRightOutset,
                                   key::kBottomOutset};
  for (int side = 0; side < 4; ++side) {
    Take(d, outsetKeys[side], [&] { outsets[side] = d.GetInteger(outsetKeys[side]); });
  }
  SetOutsets(outsets[0], outsets[1], outsets[2], outsets[3]);
  Take(d, key::kAutoSnap, [&] { SetAutoSnap(d.GetBoolean(key::kAutoSnap)); });
  Take(d, key::kVisible, [&] { SetVisible(d.GetBoolean(key::kVisible)); });
  Take(d, key::kLockType,
       [&] { SetLockType(EnumAt<ESliceLock>(d, key::kLockType, SliceLockTable())); });
  // With tables off these keys are not taken, so they stay in `d` and pass into the preserved
  // keys. MakeDescriptor then writes them back unchanged.
  if (TablesEnabled()) {
    // One setter takes both the switch and the value, so each of these reads passes the other half
    // back as it stands. Either key can then be absent, and the order of the two does not matter.
    Take(d, key::kPercentWidthOn,
         [&] { SetPercentWidth(d.GetBoolean(key::kPercentWidthOn), GetPercentWidthValue()); });
    Take(d, key::kPercentWidthValue,
         [&] { SetPercentWidth(GetPercentWidthOn(), d.GetInteger(key::kPercentWidthValue)); });
    Take(d, key::kPercentHeightOn,
         [&] { SetPercentHeight(d.GetBoolean(key::kPercentHeightOn), GetPercentHeightValue()); });
    Take(d, key::kPercentHeightValue,
         [&] { SetPercentHeight(GetPercentHeightOn(), d.GetInteger(key::kPercentHeightValue)); });
    Take(d, key::kNestedSlices, [&] {
      // The type and the bounds must have been read by now: the type decides whether a nested list
      // is accepted, and the bounds become those of that list. For any other type the return
      // leaves just the callback, so Take still erases the key and the list is dropped, not
      // preserved.
      if (!IsTableOrSet()) return;
      SliceList nested;
      nested.ReadDescriptor(d.GetDescriptor(key::kNestedSlices), GetBounds());
      SetNestedList(nested);
    });
  }
  // This key is neither read nor kept; without the erase it would be stored among the preserved
  // keys and written out again.
  d.EraseKey(key::kDontPreserve);
  SetPreservedKeys(d);
}

// --- Slice binary record

void Slice::WriteBinary(SWriteStream& stream) const {
  // A binary record has no keys, so the order and width of these writes are the format, and
  // ReadBinary must match them step by step. The edges go left, top, right, bottom here, unlike in
  // the list's record. Outsets, visibility, lock type, percent sizes and nested lists have no
  // place in this form.
  stream.WriteInt32(GetID());
  stream.WriteInt32(GetGroupID());
  stream.WriteInt32(static_cast<int32_t>(GetOrigin()));
  if (IsLayerBased()) stream.WriteInt32(GetAssociatedLayer());
  stream.WriteUnicodeString(GetName());
  stream.WriteInt32(static_cast<int32_t>(GetType()));
  const GRect& bounds = GetBounds();
  for (const int32_t edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
    stream.WriteInt32(edge);
  }
  for (const UnicodeString* text : {&GetURL(), &GetTarget(), &GetMessage(), &GetAltTag()}) {
    stream.WriteUnicodeString(*text);
  }
  stream.WriteBool(GetCellTextIsHTML());
  stream.WriteUnicodeString(GetCellText());
  stream.WriteInt32(static_cast<int32_t>(GetHorzAlign()));
  stream.WriteInt32(static_cast<int32_t>(GetVertAlign()));
  const NativeQuad color = GetBGColor();
  switch (GetBGColorType()) {
    case ESliceBGColorType::kNone:
      stream.WriteInt32(static_cast<int32_t>(kBinaryNoBackground));
      break;
    case ESliceBGColorType::kMatte:
      stream.WriteInt32(static_cast<int32_t>(kBinaryMatteBackground));
      break;
    default:
      // Written byte by byte in the order in which ReadBinary puts them together. The colour 10,
      // 20, 30 becomes FF 0A 14 1E and is read back as 0xFF0A141E. The alpha byte is fixed, so the
      // colour's own alpha is not stored.
      for (const uint8_t byte : {uint8_t{0xFF}, color.red, color.green, color.blue}) {
        stream.WriteByte(byte);
      }
      break;
  }
}

void Slice::ReadBinary(SReadStream& stream, int32_t version) {
  MakeUnique();
  SetID(stream.ReadInt32());
  SetGroupID(stream.ReadInt32());
  // From this version on the origin is a 32-bit value, and a layer origin brings its layer ID with
  // it. Earlier records hold a single byte that can tell user slices from automatic ones and
  // nothing more.
  if (version >= kSliceBinaryVersion) {
    const int32_t origin = stream.ReadInt32();
    if (origin == kLayerOrigin) {
      SetAssociatedLayer(stream.ReadInt32());
    } else {
      SetOrigin(static_cast<ESliceOrigin>(origin));
    }
  } else {
    SetOrigin(stream.ReadByte() != 0 ? ESliceOrigin::kUserGenerated : ESliceOrigin::kAutoGenerated);
  }
  SetName(stream.ReadUnicodeString());
  SetType(static_cast<ESliceType>(stream.ReadInt32()));
  GRect bounds;
  bounds.left = stream.ReadInt32();
  bounds.top = stream.ReadInt32();
  bounds.right = stream.ReadInt32();
  bounds.bottom = stream.ReadInt32();
  SetBounds(bounds);
  SetURL(stream.ReadUnicodeString());
  SetTarget(stream.ReadUnicodeString());
  SetMessage(stream.ReadUnicodeString());
  SetAltTag(stream.ReadUnicodeString());
  stream.ReadByte();
  SetCellTextIsHTML(true);
  SetCellText(stream.ReadUnicodeString());
  SetHorzAlign(static_cast<ESliceHorzAlign>(stream.ReadInt32()));
  SetVertAlign(static_cast<ESliceVertAlign>(stream.ReadInt32()));
  const uint8_t alpha = stream.ReadByte();
  const uint8_t red = stream.ReadByte();
  const uint8_t green = stream.ReadByte();
  const uint8_t blue = stream.ReadByte();
  const uint32_t background =
      uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
  // The markers are compared as whole 32-bit values, so black with alpha 0xFF is a colour and not
  // the missing background. Neither marker carries a colour, which is why opaque white is set for
  // both.
  if (background == kBinaryNoBackground || background == kBinaryMatteBackground) {
    SetBGColorType(background == kBinaryNoBackground ? ESliceBGColorType::kNone
                                                     : ESliceBGColorType::kMatte);
    SetBGColor(kOpaqueWhite);
  } else {
    SetBGColorType(ESliceBGColorType::kColor);
    SetBGColor(NativeQuad::FromRGB(red, green, blue, alpha));
  }
}

// --- List descriptor

int32_t SliceList::RequiredVersion() const {
  // Each setting tested here is one that WriteFields leaves out below the full version, so a value
  // other than the default would be lost in an older form. The percent values are not tested:
  // without their switches they do not raise the version.
  const Rep& r = rep();
  if (r.listID != 0 || r.autoSliceMethod != EAutoSliceMethod::kFavorNeither || r.percentWidthOn ||
      r.percentHeightOn || r.tableBorder != 0 || r.tablePadding != 0 || r.tableSpacing != 0 ||
      r.listName.NotEmpty()) {
    return kSliceFullVersion;
  }
  int32_t version = kSliceBinaryVersion;
  SliceTreeWalker walker(*this, SliceDescend::kSetsAndTables, slice_filter::kEverySlice);
  // The walk goes into sets and tables, so one slice deep inside can raise the version of the
  // whole list. It stops as soon as the full version is reached, since no slice can change the
  // answer after that.
  while (version < kSliceFullVersion && walker.Next()) {
    version = std::max(version, walker.Current().RequiredVersion());
  }
  return version;
}

void SliceList::WriteFields(TActionDescriptor& d, int32_t version) const {
  d.PutRect16(key::kBounds, GetBounds());
  d.PutString(key::kBaseName, GetBaseName());
  if (version < kSliceFullVersion) return;
  // An ID of 0 is left out, which agrees with StoredListID, where a missing key counts as 0.
  if (GetListID() != 0) d.PutInteger(key::kListID, GetListID());
  PutEnum(d, key::kAutoSliceMethod, AutoSliceMethodTable(), GetAutoSliceMethod());
  d.PutBoolean(key::kPercentWidthOn, GetPercentWidthOn());
  d.PutInteger(key::kPercentWidthValue, GetPercentWidthValue());
  d.PutBoolean(key::kPercentHeightOn, GetPercentHeightOn());
  d.PutInteger(key::kPercentHeightValue, GetPercentHeightValue());
  d.PutInteger(key::kTableBorder, GetTableBorder());
  d.PutInteger(key::kTablePadding, GetTablePadding());
  d.PutInteger(key::kTableSpacing, GetTableSpacing());
  d.PutString(key::kListName, GetListName());
}

void SliceList::ReadFields(TActionDescriptor& d) {
  Rep& r = mutableRep();
  // The bounds are fetched without a test for their key, unlike the fields below, which keep their
  // values when absent.
  r.bounds = d.GetRect16(key::kBounds);
  d.EraseKey(key::kBounds);
  Take(d, key::kBaseName, [&] { r.baseName = d.GetString(key::kBaseName); });
  // With tables off the remaining list keys stay in `d`, and ReadLevel stores them with the
  // preserved keys.
  if (!TablesEnabled()) return;
  Take(d, key::kListID, [&] { r.listID = d.GetInteger(key::kListID); });
  Take(d, key::kAutoSliceMethod, [&] {
    r.autoSliceMethod = EnumAt<EAutoSliceMethod>(d, key::kAutoSliceMethod, AutoSliceMethodTable());
  });
  Take(d, key::kPercentWidthOn, [&] { r.percentWidthOn = d.GetBoolean(key::kPercentWidthOn); });
  Take(d, key::kPercentWidthValue,
       [&] { r.percentWidthValue = d.GetInteger(key::kPercentWidthValue); });
  Take(d, key::kPercentHeightOn, [&] { r.percentHeightOn = d.GetBoolean(key::kPercentHeightOn); });
  Take(d, key::kPercentHeightValue,
       [&] { r.percentHeightValue = d.GetInteger(key::kPercentHeightValue); });
  Take(d, key::kTableBorder, [&] { r.tableBorder = d.GetInteger(key::kTableBorder); });
  Take(d, key::kTablePadding, [&] { r.tablePadding = d.GetInteger(key::kTablePadding); });
  Take(d, key::kTableSpacing, [&] { r.tableSpacing = d.GetInteger(key::kTableSpacing); });
  Take(d, key::kListName, [&] { r.listName = d.GetString(key::kListName); });
}

// Nested lists are not gathered here: each table or set writes its own inside its slice
// descriptor. The separate array of nested lists that ReadLevel also accepts is not produced by
// this method.
TActionDescriptor SliceList::MakeDescriptor(int32_t version) const {
  TActionDescriptor d = StartFrom(GetPreservedKeys());
  WriteFields(d, version);
  TActionList slices;
  for (const Slice& slice : GetSlices()) {
    if (KeepsSlice(GetBounds(), slice)) slices.AppendDescriptor(slice.MakeDescriptor(version));
  }
  d.PutList(key::kSlices, slices);
  return d;
}

void SliceList::ReadDescriptor(const TActionDescriptor& descriptor) {
  {
    // The block ends the level before the default slice is ensured and the list is updated. If the
    // level lasted to the end of the method, SliceUpdatesDeferred would still be true for the
    // outermost list when it calls UpdateRead.
    const StReadingLevel level;
    ReadLevel(descriptor, nullptr);
  }
  EnsureDefaultSlice();
  UpdateRead();
}

void SliceList::ReadDescriptor(const TActionDescriptor& descriptor, const GRect& ownerBounds) {
  {
    const StReadingLevel level;
    ReadLevel(descriptor, &ownerBounds);
  }
  EnsureDefaultSlice();
  UpdateRead();
}

void SliceList::ReadLevel(const TActionDescriptor& descriptor, const GRect* ownerBounds) {
  MakeUnique();
  TActionDescriptor d = descriptor;
  ReadFields(d);
  // The owner's rectangle replaces the stored bounds before any slice is read, because KeepsSlice
  // tests against it. If the stored list is 50 wide but its table is now 20 wide, a member from 30
  // to 40 is dropped.
  if (ownerBounds) mutableRep().bounds = *ownerBounds;
  MutableSlices().clear();
  Take(d, key::kSlices, [&] {
    const GRect bounds = GetBounds();
    try {
      const TActionList items = d.GetList(key::kSlices);
      for (uint32_t index = 0; index < items.GetCount(); ++index) {
        const Slice slice(items.GetDescriptorAt(index));
        // A table or set here would own a list deeper than the stored form holds.
        if (readingDepth > kMaxSliceNesting && slice.IsTableOrSet()) RefuseDeeperLists();
        if (KeepsSlice(bounds, slice)) MutableSlices().push_back(slice);
      }
    } catch (const Quellmark::BaseException&) {
      // One unreadable slice empties the list, so that no half-read list is kept. The callback
      // then returns normally and Take erases the key, so the slices that failed are not preserved
      // either.
      MutableSlices().clear();
    }
  });
  // These lists lie beside the slices and name their owner by ID, so they must come after the
  // slices, where FindSlice can look the owner up. An entry with a known owner takes that slice's
  // bounds; one without, or with this list's own ID, keeps the bounds stored in it.
  Take(d, key::kNestedSliceLists, [&] {
    const TActionList lists = d.GetList(key::kNestedSliceLists);
    for (uint32_t index = 0; index < lists.GetCount(); ++index) {
      const TActionDescriptor entry = lists.GetDescriptorAt(index);
      const int32_t ownerID = StoredListID(entry);
      const Slice* owner = ownerID == GetListID() ? nullptr : FindSlice(ownerID);
      SliceList nested;
      if (owner) {
        nested.ReadDescriptor(entry, owner->GetBounds());
      } else {
        nested.ReadDescriptor(entry);
      }
      SetNestedListOf(nested.GetListID(), nested);
    }
  });
  // Every key that was understood has been erased by now, so this holds just the rest, and
  // MakeDescriptor starts from it.
  mutableRep().preserved = d;
}

// --- Binary list

void SliceList::WriteBinary(SWriteStream& stream) const {
  const GRect& bounds = GetBounds();
  for (const int32_t edge : {bounds.top, bounds.left, bounds.bottom, bounds.right}) {
    stream.WriteInt32(edge);
  }
  stream.WriteUnicodeString(GetBaseName());
  // The same test serves the count and the loop, because the reader trusts the count to find the
  // end of the list. With three slices of which one lies outside the bounds, a count of 2 is
  // written and two records follow.
  const auto kept = [&](const Slice& slice) { return KeepsSlice(bounds, slice); };
  stream.WriteInt32(static_cast<int32_t>(std::ranges::count_if(GetSlices(), kept)));
  for (const Slice& slice : GetSlices()) {
    if (kept(slice)) slice.WriteBinary(stream);
  }
}

void SliceList::ReadBinary(SReadStream& stream, int32_t version) {
  // Any other version leaves both the list and the stream position untouched.
  if (version != kSliceOldBinaryVersion && version != kSliceBinaryVersion) return;
  Rep& r = mutableRep();
  r.bounds.top = stream.ReadInt32();
  r.bounds.left = stream.ReadInt32();
  r.bounds.bottom = stream.ReadInt32();
  r.bounds.right = stream.ReadInt32();
  r.baseName = stream.ReadUnicodeString();
  r.slices.clear();
  try {
    // A count of zero or less reads no slices. If a record fails partway, the slices read so far
    // are discarded, while the bounds and the base name stay.
    const int32_t count = stream.ReadInt32();
    for (int32_t index = 0; index < count; ++index) {
      Slice slice;
      slice.ReadBinary(stream, version);
      r.slices.push_back(slice);
    }
  } catch (const Quellmark::BaseException&) {
    mutableRep().slices.clear();
  }
}

void SliceList::ReadLayerLinks(SReadStream& stream) {
  // Where two slices share an ID, the link is the first one's.
  const KeyedIndex<int32_t, int32_t> positions = IndexPositions(GetSlices(), &Slice::GetID);
  // Positions are indexes, not pointers, so they stay valid while the slices are changed in the
  // loop. A link to an unknown slice is skipped after both its numbers are read, which keeps the
  // stream in step. If the stream fails, the links already set remain and the list is still
  // renumbered.
  try {
    const int32_t count = stream.ReadInt32();
    for (int32_t index = 0; index < count; ++index) {
      const int32_t sliceID = stream.ReadInt32();
      const int32_t layerID = stream.ReadInt32();
      const auto found = positions.find(sliceID);
      if (found != positions.end()) MutableSlices()[found->second].SetAssociatedLayer(layerID);
    }
  } catch (const Quellmark::BaseException&) {
  }
  Renumber();
}

}  // namespace gvf
