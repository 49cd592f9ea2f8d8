/*
 * Gives each kind of file failure a type of its own, so that a handler can pick out one kind or
 * take them all as FileException. The file's name is kept in the base class, and a derived class
 * overrides GetKey to pass its message through WithFileName. A new kind needs just two things: the
 * inherited constructors and a GetKey in the same form.
 */
#pragma once

#include "foundation/errors/exceptions.h"
#include "foundation/text/string_key.h"
#include "foundation/text/unicode_string.h"

namespace gvf {

// Root of every failure of byte I/O and of the file system. When a failure is given the name of the
// file concerned, its message ends with that name in parentheses.
class FileException : public Quellmark::OperationFailedException {
 public:
  // Leaves fileName_ empty, so the message comes without a name in parentheses.
  FileException() = default;
  explicit FileException(const UnicodeString& fileName);

 protected:
  Quellmark::StringKey WithFileName(const Quellmark::StringKey& message) const;

 private:
  // Private, so derived classes reach the name only through WithFileName. It is held as a key,
  // ready to become a parameter of the joined message.
  Quellmark::StringKey fileName_;
};

// The using-declaration brings in the constructor that takes a name. The default constructor is
// not inherited but generated, so this class, like those below that follow the pattern, can be
// made with or without a name.
class FileNotFoundException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class DiskFullException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class FileLockedException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class DiskLockedException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class DiskWriteProtectedException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class NoWritePermissionException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class FileOpenException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class FileAlreadyOpenException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class FileOpenForWriteException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class IllegalNameException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class NameTooLongException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class DuplicateNameException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class ReadOffEndException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class TooManyFilesException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

class MiscDiskException : public FileException {
 public:
  using FileException::FileException;
  Quellmark::StringKey GetKey() const override;
};

// A file-system failure that brings its own message.
class MiscDiskStringException : public MiscDiskException {
 public:
  // The constructors of the base class are not inherited here, so a message must be given; the
  // name may be left out.
  explicit MiscDiskStringException(const Quellmark::StringKey& message,
                                   const UnicodeString& fileName = UnicodeString());
  Quellmark::StringKey GetKey() const override;

 private:
  Quellmark::StringKey message_;
};

}  // namespace gvf
