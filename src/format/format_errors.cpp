/*
 * Turns each refusal into a single throw. Those about the kind of file go through
 * ThrowOperationFailed; those about a document too large to write throw FileTooLargeException,
 * which a caller can catch apart, or together with the others as its base class.
 */
#include "format/format_errors.h"

#include "document/image/image_limits.h"
#include "foundation/errors/exceptions.h"

namespace gvf {

void ThrowBadGalvorineType() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/BadGalvorineType=This is an unrecognized Galvorine file "
      "type.");
}

void ThrowBadGalvorineFile() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/BadGalvorineFile=This file does not appear to be a "
      "Galvorine file.");
}

void ThrowObsoleteGalvorine() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/ObsoleteGalvorine=This is an obsolete Galvorine file "
      "format.");
}

void ThrowNoMultidisk() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/NoMultidisk=Multidisk files are not supported.");
}

void ThrowLayersTooLarge() {
  // FitsInFile draws the same line: from position 4294967000, 295 more bytes fit and 296 do not.
  throw FileTooLargeException(Quellmark::StringKey(
      "$$$/Err/Tesselwick/GalvorineFormat/LayersTooLarge=The layers cannot be written: they would "
      "take the file past 4 GB, the most that a layered file's lengths can hold."));
}

void ThrowTooManyLayersToWrite() {
  // The limit is passed in to fill ^0, so the message follows kMaxFileLayers if that changes.
  throw FileTooLargeException(Quellmark::StringKey(
      "$$$/Err/Tesselwick/GalvorineFormat/TooManyLayers=The layers cannot be written: there are "
      "more than ^0, the most that a layered file counts.",
      kMaxFileLayers));
}

void ThrowMergedImageTooLarge() {
  throw FileTooLargeException(Quellmark::StringKey(
      "$$$/Err/Tesselwick/GalvorineFormat/MergedImageTooLarge=The merged image cannot be written: "
      "it would take the file past 4 GB, the most that a layered file's lengths can hold."));
}

}  // namespace gvf
