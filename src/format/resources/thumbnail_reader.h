#pragma once

// The preview picture that a layered file keeps among its resources, read without the document.

namespace gvf {

class CFileFormat;
class FileSpec;
class SReadStream;

namespace Teluvar {
class ImageTileArray;
}

// Fills `destination` with the picture in RGB order, decoded through `jpeg`, a JPEG file format.
// The newer resource is preferred to the older one, whose colours are stored blue first. A file
// without a thumbnail, or with one that is not JPEG, ends with Quellmark::SilentException; a file
// that is not a layered one with the format's refusal. The destination changes only on success.
void ReadGVFThumbnail(const FileSpec& file, Teluvar::ImageTileArray& destination,
                      CFileFormat& jpeg);
// The same from a stream that stands at the start of a layered file.
void ReadGVFThumbnail(SReadStream& file, Teluvar::ImageTileArray& destination, CFileFormat& jpeg);

}  // namespace gvf
