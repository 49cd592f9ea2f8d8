/*
 * Builds the messages of the file failures. Each GetKey hands a fixed text to WithFileName, except
 * that of MiscDiskStringException, which hands over the text it was constructed with; WithFileName
 * then adds the file's name if there is one. Nothing is formatted here: the result is a key, with
 * its parameters, that the caller formats when the words are needed. In the keys, the text to show
 * is what follows the equals sign.
 */
#include "streams/file_exceptions.h"

namespace gvf {

using Quellmark::StringKey;
using Quellmark::StringKeyParam;

// An empty name is accepted and has the same effect as giving none, since WithFileName tests for
// emptiness.
FileException::FileException(const UnicodeString& fileName) : fileName_(fileName) {}

StringKey FileException::WithFileName(const StringKey& message) const {
  // Returned as it came, so a failure without a name keeps the very key of its message and not the
  // template's.
  if (fileName_.IsEmpty()) return message;
  // Parameter 0 is the whole message, itself a key, and parameter 1 the name: a full disk with
  // a.gvf gives "There is not enough space on the disk. (a.gvf)".
  StringKey joined("$$$/Brask/File/Exceptions/ErrFileTemplate=^0 (^1)");
  joined.SetParam(0, StringKeyParam(message));
  joined.SetParam(1, StringKeyParam(fileName_));
  return joined;
}

StringKey FileNotFoundException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/FileNotFound=The file was not found."));
}

StringKey DiskFullException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/DiskFull=There is not enough space on the disk."));
}

StringKey FileLockedException::GetKey() const {
  return WithFileName(StringKey("$$$/Err/Brask/File/Exceptions/FileLocked=The file is locked."));
}

StringKey DiskLockedException::GetKey() const {
  return WithFileName(StringKey("$$$/Err/Brask/File/Exceptions/DiskLocked=The disk is locked."));
}

StringKey DiskWriteProtectedException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/DiskWriteProtected=The disk is write-protected."));
}

StringKey NoWritePermissionException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/NoWritePermissionException=You do not have "
                "permission to write to this file."));
}

StringKey FileOpenException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/FileOpen=The file is currently open."));
}

StringKey FileAlreadyOpenException::GetKey() const {
  return WithFileName(StringKey(
      "$$$/Err/Brask/File/Exceptions/FileAlreadyOpen=The file is being used by someone else."));
}

StringKey FileOpenForWriteException::GetKey() const {
  return WithFileName(StringKey(
      "$$$/Err/Brask/File/Exceptions/FileOpenForWrite=The file is already open for writing."));
}

StringKey IllegalNameException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/IllegalName=The file^}s name is not acceptable."));
}

StringKey NameTooLongException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/NameTooLong=The file^}s name is too long."));
}

StringKey DuplicateNameException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/DuplicateName=A file by this name already exists."));
}

StringKey ReadOffEndException::GetKey() const {
  return WithFileName(StringKey(
      "$$$/Err/Brask/File/Exceptions/ReadOffEnd=The end of the file was reached unexpectedly."));
}

StringKey TooManyFilesException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/TooManyFiles=Too many files are open already."));
}

StringKey MiscDiskException::GetKey() const {
  return WithFileName(
      StringKey("$$$/Err/Brask/File/Exceptions/MiscDisk=A file-system error has occurred."));
}

MiscDiskStringException::MiscDiskStringException(const StringKey& message,
                                                 const UnicodeString& fileName)
    : MiscDiskException(fileName), message_(message) {}

// Replaces the general text of MiscDiskException, but goes through WithFileName as well, so a name
// is still appended.
StringKey MiscDiskStringException::GetKey() const { return WithFileName(message_); }

}  // namespace gvf
