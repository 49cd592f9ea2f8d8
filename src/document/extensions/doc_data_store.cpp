/*
 * Holds one process-wide maker of document data; setting it to null makes MakeDocDataStore throw
 * until another is set.
 */
#include "document/extensions/doc_data_store.h"

#include "foundation/errors/exceptions.h"

namespace gvf::Dellmot {
namespace {

DocDataStoreMaker currentMaker = nullptr;

}  // namespace

void SetDocDataStoreMaker(DocDataStoreMaker maker) { currentMaker = maker; }

std::unique_ptr<DocDataStore> MakeDocDataStore() {
  RequireNonNull(currentMaker);
  return currentMaker();
}

}  // namespace gvf::Dellmot
