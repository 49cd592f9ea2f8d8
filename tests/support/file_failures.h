// Tells the file layer's failures apart in tests, and reads the path that they name.

#pragma once

#include <functional>
#include <new>
#include <string>

#include "foundation/errors/exceptions.h"
#include "streams/file_exceptions.h"

namespace gvf {

// The class of what `work` throws, the most derived first.
inline std::string ClassOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const FileNotFoundException&) {
    return "FileNotFound";
  } catch (const TooManyFilesException&) {
    return "TooManyFiles";
  } catch (const MiscDiskStringException&) {
    return "MiscDiskString";
  } catch (const MiscDiskException&) {
    return "MiscDisk";
  } catch (const DiskWriteProtectedException&) {
    return "DiskWriteProtected";
  } catch (const FileAlreadyOpenException&) {
    return "FileAlreadyOpen";
  } catch (const FileLockedException&) {
    return "FileLocked";
  } catch (const DuplicateNameException&) {
    return "DuplicateName";
  } catch (const DiskLockedException&) {
    return "DiskLocked";
  } catch (const DiskFullException&) {
    return "DiskFull";
  } catch (const IllegalNameException&) {
    return "IllegalName";
  } catch (const FileOpenException&) {
    return "FileOpen";
  } catch (const NameTooLongException&) {
    return "NameTooLong";
  } catch (const ReadOffEndException&) {
    return "ReadOffEnd";
  } catch (const Quellmark::OperationFailedException&) {
    return "OperationFailed";
  } catch (const std::bad_alloc&) {
    return "bad_alloc";
  } catch (const Quellmark::AssertionFailedException&) {
    return "Assertion";
  }
  return "none";
}

// The path that the failure names, in parentheses after its message.
inline std::string NamedPath(const std::function<void()>& work) {
  try {
    work();
  } catch (const FileException& failure) {
    const std::string message(failure.GetKey().Format().UTF8View());
    const size_t open = message.rfind(" (");
    if (open == std::string::npos || !message.ends_with(')')) return "";
    return message.substr(open + 2, message.size() - open - 3);
  }
  return "none";
}

}  // namespace gvf
