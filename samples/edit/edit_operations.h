// What gvf-edit can do to a document. Each operation is one option with one argument; they are
// applied in the order given. A new operation is one more row of the table.

#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "samples/edit/edit_session.h"

namespace gvf::Teluvar {
class PixelLayer;
}

namespace gvf::edit {

struct EditOperation {
  const char* option;    // "--add-slice"
  const char* argument;  // How the argument is written, for the help.
  const char* help;
  // Throws EditError for an argument that does not fit the document.
  void (*apply)(EditSession& session, std::string_view argument);
};

std::span<const EditOperation> EditOperations();
// An argument as a message repeats it: whole, or its first characters when it is long, as a caption
// may be, whose refusal shows the characters that matter itself.
std::string ArgumentInMessage(std::string_view argument);
// Null for an option that is not an operation.
const EditOperation* FindEditOperation(std::string_view option);

// The pixel layer chosen with --layer; EditError before one is chosen.
Teluvar::PixelLayer& TransformedLayer(EditSession& session);
// A background is protected for its transparency and its place: an operation that changes either
// first turns it into an ordinary layer, as the editor does.
void TurnBackgroundIntoLayer(EditSession& session, const CLayer& layer);
// Leaves a layer that an edit is done with as the editor does, and as a read of the document
// written would: trimmed to its content, and over the whole document again when it is the selected
// layer. What the next edit takes for the layer's bounds, and so for the centre of a turn, is then
// the same within one run as after a write and a read.
void FinishLayerEdit(EditSession& session, CLayer& layer);

// The slices, image maps and web output settings of the document as JSON, handed to `write` a
// part at a time: each image map's part is made as the one before has been written, so that the
// text is never held whole.
void WriteDescription(EditSession& session, const std::function<void(std::string_view)>& write);

}  // namespace gvf::edit
