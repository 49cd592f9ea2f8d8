// The lists of components from which the names of a web export's files are made: a document or
// slice name, a trigger or state word, a running number, a date, a separator, the extension, or
// text that the user typed. The file-saving settings keep three of them, one per kind of output
// file.

#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/enumerated_value.h"

namespace gvf {

// The kinds of component, as stored. 33 to 37 are not used.
enum EFileNameComponent : uint32_t {
  kDocName = 0,
  kSliceName = 1,
  kTriggerName = 2,
  kSliceTypeWord = 3,
  kSliceWord = 4,
  kTriggerNum = 5,
  kRolloverState = 6,
  kRolloverAbbrev = 7,
  kNumber123 = 8,
  kNumber010203 = 9,
  kLettersabc = 10,
  kLettersABC = 11,
  kMmddyy = 12,
  kMmdd = 13,
  kDdmmyy = 14,
  kDdmm = 15,
  kYyyymmdd = 16,
  kYymmdd = 17,
  kYyddmm = 18,
  kUnderscore = 19,
  kHyphen = 20,
  kSpace = 21,
  kExtLower = 22,
  kExtUpper = 23,
  kNoComponent = 24,
  kUserString = 25,
  kMmddyyyy = 26,
  kLayerName = 27,
  kLayerNameOrSliceNo = 28,
  kLayer123 = 29,
  kLayer010203 = 30,
  kLayerabc = 31,
  kLayerABC = 32,
  kFrame123 = 38,
  kFrame010203 = 39,
  kFrameABC = 40,
  kFrameabc = 41,
};

// Underscore, hyphen and space.
constexpr bool IsFileNameSeparator(uint32_t type) {
  return type == kUnderscore || type == kHyphen || type == kSpace;
}

// One component. Its text means something only for a user string, and is empty for every other
// type.
class FileNameComponent {
 public:
  FileNameComponent() = default;
  explicit FileNameComponent(uint32_t type) : type_(type) {}

  uint32_t GetType() const { return type_; }
  // Clears the text unless the type is a user string.
  void SetType(uint32_t type);
  void SetUserString(const UnicodeString& text);
  UnicodeString GetUserString() const { return text_; }

  // Texts count only for user strings.
  bool operator==(const FileNameComponent& other) const;

 private:
  uint32_t type_ = kNoComponent;
  UnicodeString text_;
};

// A list of a fixed number of components; reading a stored form never changes the count. Indexes
// outside the list throw the assertion exception.
class FileNameComponents {
 public:
  explicit FileNameComponents(int32_t count);
  FileNameComponents(const FileNameComponents&) = default;
  FileNameComponents& operator=(const FileNameComponents&) = default;
  virtual ~FileNameComponents() = default;

  int32_t GetCount() const { return static_cast<int32_t>(components_.size()); }
  FileNameComponent GetComponent(int32_t index) const { return At(index); }
  uint32_t GetComponentType(int32_t index) const { return At(index).GetType(); }
  UnicodeString GetComponentString(int32_t index) const { return At(index).GetUserString(); }
  void SetComponent(int32_t index, const FileNameComponent& component);

  bool operator==(const FileNameComponents& other) const {
    return components_ == other.components_;
  }

  // The plain form: an integer for each type, a string for each user string. Items beyond the count
  // are ignored, and entries beyond the items keep what they hold.
  TActionList ToList() const;
  void FromList(const TActionValue& value);

  // The form of objects of class "FileNameComponent", with the type as an enumerated value.
  TActionList WriteEnumeratedList() const;
  void ReadEnumeratedList(const TActionList& list);

 protected:
  FileNameComponents(std::initializer_list<uint32_t> types);

 private:
  const FileNameComponent& At(int32_t index) const;

  std::vector<FileNameComponent> components_;
};

// The names of the images: slice name, hyphen, trigger, underscore, rollover state, extension.
class ImageFileNameComponents : public FileNameComponents {
 public:
  ImageFileNameComponents();
  static ImageFileNameComponents FromList(const TActionValue& value);
};

// The names of the pages: trigger and extension.
class HtmlFileNameComponents : public FileNameComponents {
 public:
  HtmlFileNameComponents();
  static HtmlFileNameComponents FromList(const TActionValue& value);
};

// The generated names of slices: document name, underscore, layer name or slice number.
class SliceFileNameComponents : public FileNameComponents {
 public:
  SliceFileNameComponents();
  static SliceFileNameComponents FromList(const TActionValue& value);
};

// The component types and their keys, under the type "EFileNameComponent".
const EnumTable& GetFileNameComponentTable();
// 0 (the document name) for a key that the table lacks.
uint32_t FileNameComponentFromKey(ActionKey key);
// Both keys in their normalised spelling; an unlisted type is stored as "null".
void PutFileNameComponentEnum(TActionDescriptor& descriptor, ActionKey key, uint32_t type);

}  // namespace gvf
