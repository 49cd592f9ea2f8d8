#include "web/text/file_name_components.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

constexpr EnumPair kComponentPairs[] = {
    {kDocName, "docName"},
    {kSliceName, "sliceName"},
    {kTriggerName, "triggerName"},
    {kSliceTypeWord, "sliceType"},
    {kSliceWord, "slice"},
    {kTriggerNum, "triggerNum"},
    {kRolloverState, "rolloverState"},
    {kRolloverAbbrev, "rolloverAbbrev"},
    {kNumber123, "123"},
    {kNumber010203, "010203"},
    {kLettersabc, "abc"},
    {kLettersABC, "ABC"},
    {kMmddyy, "mmddyy"},
    {kMmdd, "mmdd"},
    {kDdmmyy, "ddmmyy"},
    {kDdmm, "ddmm"},
    {kYyyymmdd, "yyyymmdd"},
    {kYymmdd, "yymmdd"},
    {kYyddmm, "yyddmm"},
    {kUnderscore, "underscore"},
    {kHyphen, "hyphen"},
    {kSpace, "space"},
    {kExtLower, "ext"},
    {kExtUpper, "EXT"},
    {kNoComponent, "none"},
    {kUserString, "userString"},
    {kMmddyyyy, "mmddyyyy"},
    {kLayerName, "layerName"},
    {kLayerNameOrSliceNo, "layerNameOrSliceNo"},
    {kLayer123, "layer123"},
    {kLayer010203, "layer010203"},
    {kLayerabc, "layerabc"},
    {kLayerABC, "layerABC"},
    {kFrame123, "frame123"},
    {kFrame010203, "frame010203"},
    {kFrameABC, "frameABC"},
    {kFrameabc, "frameabc"},
};

constexpr EnumTable kComponentTable{"EFileNameComponent", kComponentPairs};

const ActionKey kComponentClass("FileNameComponent");
const ActionKey kComponentTypeKey("FileNameComponentType");
const ActionKey kComponentStringKey("FileNameComponentString");

FileNameComponent UserString(const UnicodeString& text) {
  FileNameComponent component;
  component.SetUserString(text);
  return component;
}

FileNameComponent ComponentOfType(uint32_t type) {
  FileNameComponent component;
  component.SetType(type);
  return component;
}

}  // namespace

void FileNameComponent::SetType(uint32_t type) {
  type_ = type;
  if (type != kUserString) text_ = UnicodeString();
}

void FileNameComponent::SetUserString(const UnicodeString& text) {
  type_ = kUserString;
  text_ = text;
}

bool FileNameComponent::operator==(const FileNameComponent& other) const {
  return type_ == other.type_ && (type_ != kUserString || text_ == other.text_);
}

FileNameComponents::FileNameComponents(int32_t count)
    : components_(static_cast<size_t>(std::max(count, 0))) {}

FileNameComponents::FileNameComponents(std::initializer_list<uint32_t> types) {
  for (const uint32_t type : types) components_.emplace_back(type);
}

const FileNameComponent& FileNameComponents::At(int32_t index) const {
  if (index < 0 || index >= GetCount()) ThrowAssertionFailed("file-name component index");
  return components_[static_cast<size_t>(index)];
}

void FileNameComponents::SetComponent(int32_t index, const FileNameComponent& component) {
  At(index);
  components_[static_cast<size_t>(index)] = component;
}

TActionList FileNameComponents::ToList() const {
  TActionList list;
  for (const FileNameComponent& component : components_) {
    if (component.GetType() == kUserString) {
      list.AppendString(component.GetUserString());
    } else {
      list.AppendInteger(static_cast<int32_t>(component.GetType()));
    }
  }
  return list;
}

void FileNameComponents::FromList(const TActionValue& value) {
  const TActionList list = value.GetList();
  const uint32_t count = std::min(list.GetCount(), static_cast<uint32_t>(components_.size()));
  for (uint32_t index = 0; index < count; ++index) {
    const TActionValue& item = list.GetValueAt(index);
    switch (item.GetKind()) {
      case TActionValue::Kind::kInteger:
        components_[index] = ComponentOfType(static_cast<uint32_t>(item.GetInteger()));
        break;
      case TActionValue::Kind::kString:
        components_[index] = UserString(item.GetString());
        break;
      default:
        components_[index] = FileNameComponent();
        break;
    }
  }
}

TActionList FileNameComponents::WriteEnumeratedList() const {
  TActionList list;
  for (const FileNameComponent& component : components_) {
    TActionDescriptor object(kComponentClass);
    PutFileNameComponentEnum(object, kComponentTypeKey, component.GetType());
    if (component.GetType() == kUserString) {
      object.PutString(kComponentStringKey, component.GetUserString());
    }
    list.AppendDescriptor(object);
  }
  return list;
}

void FileNameComponents::ReadEnumeratedList(const TActionList& list) {
  const uint32_t count = std::min(list.GetCount(), static_cast<uint32_t>(components_.size()));
  for (uint32_t index = 0; index < count; ++index) {
    const TActionDescriptor object = list.GetDescriptorAt(index);
    if (!object.HasKey(kComponentTypeKey)) continue;
    const uint32_t type = FileNameComponentFromKey(object.GetEnumerated(kComponentTypeKey));
    FileNameComponent component(type);
    if (type == kUserString && object.HasKey(kComponentStringKey)) {
      component.SetUserString(object.GetString(kComponentStringKey));
    }
    components_[index] = component;
  }
}

ImageFileNameComponents::ImageFileNameComponents()
    : FileNameComponents({kSliceName, kHyphen, kTriggerName, kUnderscore, kRolloverState,
                          kNoComponent, kNoComponent, kNoComponent, kExtLower}) {}

ImageFileNameComponents ImageFileNameComponents::FromList(const TActionValue& value) {
  ImageFileNameComponents components;
  components.FileNameComponents::FromList(value);
  return components;
}

HtmlFileNameComponents::HtmlFileNameComponents()
    : FileNameComponents(
          {kTriggerName, kNoComponent, kNoComponent, kNoComponent, kNoComponent, kExtLower}) {}

HtmlFileNameComponents HtmlFileNameComponents::FromList(const TActionValue& value) {
  HtmlFileNameComponents components;
  components.FileNameComponents::FromList(value);
  return components;
}

SliceFileNameComponents::SliceFileNameComponents()
    : FileNameComponents(
          {kDocName, kUnderscore, kLayerNameOrSliceNo, kNoComponent, kNoComponent, kNoComponent}) {}

SliceFileNameComponents SliceFileNameComponents::FromList(const TActionValue& value) {
  SliceFileNameComponents components;
  components.FileNameComponents::FromList(value);
  return components;
}

const EnumTable& GetFileNameComponentTable() { return kComponentTable; }

uint32_t FileNameComponentFromKey(ActionKey key) {
  return static_cast<uint32_t>(FindEnumCode(kComponentTable, key));
}

void PutFileNameComponentEnum(TActionDescriptor& descriptor, ActionKey key, uint32_t type) {
  descriptor.PutValue(
      MakeEnumValueOrNull(kComponentTable, static_cast<int32_t>(type), EnumKeyForm::kNormalized),
      NormalizeActionKey(key));
}

}  // namespace gvf
