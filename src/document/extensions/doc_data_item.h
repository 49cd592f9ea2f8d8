#pragma once

#include <memory>

namespace gvf::Dellmot {

// A value that a document's data can keep under a key without knowing its class.
class DocDataItem {
 public:
  virtual ~DocDataItem() = default;

  virtual std::unique_ptr<DocDataItem> Clone() const = 0;
  // By default an item equals only itself.
  virtual bool IsEqual(const DocDataItem& other) const { return this == &other; }

 protected:
  DocDataItem() = default;
  DocDataItem(const DocDataItem&) = default;
  DocDataItem& operator=(const DocDataItem&) = default;
};

}  // namespace gvf::Dellmot
