/*
 * Recognises a file by its header signature or by one of two extensions, and copies the layer list
 * between this object and one held in an object store. Storing and loading pass through the same
 * helper with source and target swapped, so both follow one rule for a missing list.
 */
#include "plugin/services/read_format_info.h"

#include <algorithm>

#include "format/file/file_header.h"

namespace gvf {
namespace {

constexpr std::string_view kExtensions[] = {"GVF", "HVX"};
constexpr HostClassID kFormatClass = 0x1b701;

InterfacePtr<ILayerList> StoredList(IObjectStore* store, IObjectStore::Key key) {
  // A null store gives a null list, which MoveChoice handles in the same way as a failed copy.
  return InterfacePtr<ILayerList>::Adopt(store ? store->Instantiate(key, ILayerList::kID)
                                               : nullptr);
}

// `own` is one of the two lists.
void MoveChoice(const ILayerList* from, ILayerList* to, ILayerList* own) {
  // Without a present source and a target, nothing is copied and the object's own list is marked
  // absent, whichever direction was asked for.
  if (from && to && from->IsPresent()) {
    to->CopyFrom(*from);
  } else if (own) {
    own->SetPresent(false);
  }
}

}  // namespace

void GVImageReadFormatInfo::GetFileTypes(std::vector<uint32_t>& types) const {
  types.push_back(FileHeader::kSignature);
}

void GVImageReadFormatInfo::GetExtensions(std::vector<QVString>& extensions) const {
  for (const std::string_view extension : kExtensions) extensions.emplace_back(extension);
}

void GVImageReadFormatInfo::GetFormatName(QVString& name) const {
  name.Append(QVString("Galvorine"));
}

QVBool GVImageReadFormatInfo::IsFileType(uint32_t type) const {
  return type == FileHeader::kSignature;
}

QVBool GVImageReadFormatInfo::IsExtension(const QVString& extension) const {
  // The whole extension is compared without a dot, and whether case matters is up to QVString's
  // equality.
  return std::ranges::any_of(kExtensions,
                             [&](std::string_view known) { return extension == QVString(known); });
}

void GVImageReadFormatInfo::GetClassID(HostClassID& id) const { id = kFormatClass; }

void GVImageReadFormatInfo::StoreLayerList(IObjectStore* target, IObjectStore::Key key) {
  // The layer list is another interface of the same host object: the class table binds ILayerList
  // to a host implementation beside this one.
  const InterfacePtr<ILayerList> own(this);
  MoveChoice(own.Get(), StoredList(target, key).Get(), own.Get());
}

void GVImageReadFormatInfo::LoadLayerList(IObjectStore* source, IObjectStore::Key key) {
  const InterfacePtr<ILayerList> own(this);
  MoveChoice(StoredList(source, key).Get(), own.Get(), own.Get());
}

}  // namespace gvf
