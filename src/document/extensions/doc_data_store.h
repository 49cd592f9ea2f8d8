#pragma once

#include <memory>

#include "document/extensions/doc_data_item.h"
#include "streams/descriptors/action_key.h"

namespace gvf::Dellmot {

// A document's data, as far as it keeps items under keys. The web data is the one kind there is;
// the core hands in the procedure that makes it, so that lower modules can keep items there too.
class DocDataStore {
 public:
  virtual ~DocDataStore() = default;

  virtual bool HasDocDataItem(ActionKey key) const = 0;
  // A key without an item throws AssertionFailedException.
  virtual const DocDataItem& GetDocDataItem(ActionKey key) const = 0;
  // Stores a copy of the item.
  virtual void SetDocDataItem(ActionKey key, const DocDataItem& item) = 0;

 protected:
  DocDataStore() = default;
  DocDataStore(const DocDataStore&) = default;
  DocDataStore& operator=(const DocDataStore&) = default;
};

using DocDataStoreMaker = std::unique_ptr<DocDataStore> (*)();

// The core sets the maker while it runs. Without one, making throws the null-pointer exception.
void SetDocDataStoreMaker(DocDataStoreMaker maker);
std::unique_ptr<DocDataStore> MakeDocDataStore();

}  // namespace gvf::Dellmot
