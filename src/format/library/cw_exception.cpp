/*
 * Turns whatever was thrown inside the format library into a CWException that carries a numeric
 * code. RethrowAsCWException throws the exception in flight again and sorts it by type; one of the
 * Quellmark family goes to the CWException constructor, which takes its code from the first row of
 * the conversion table that matches. The two fallbacks differ: a Quellmark class without a row
 * becomes kOther, while anything foreign becomes kUnknown.
 */
#include "format/library/cw_exception.h"

#include <new>

#include "streams/file_exceptions.h"

namespace gvf {
namespace {

template <class Exception>
bool Is(const Quellmark::BaseException& caught) {
  // The pointer form of dynamic_cast answers null on a mismatch instead of throwing, and it
  // accepts derived classes too, so one row covers a whole family.
  return dynamic_cast<const Exception*>(&caught) != nullptr;
}

struct Conversion {
  bool (*matches)(const Quellmark::BaseException&);
  CWError code;
};

// A class comes before its bases.
constexpr Conversion kConversions[] = {
    {Is<CancelException>, CWError::kCancel},
    {Is<Quellmark::SilentException>, CWError::kSilent},
    {Is<Quellmark::NullPointerException>, CWError::kNullPointer},
    {Is<Quellmark::AssertionFailedException>, CWError::kAssertionFailed},
    {Is<Quellmark::UnknownException>, CWError::kUnknown},
    {Is<FileNotFoundException>, CWError::kFileNotFound},
    {Is<DiskFullException>, CWError::kDiskFull},
    {Is<FileLockedException>, CWError::kFileLocked},
    {Is<DiskLockedException>, CWError::kDiskLocked},
    {Is<DiskWriteProtectedException>, CWError::kDiskWriteProtected},
    {Is<NoWritePermissionException>, CWError::kNoWritePermission},
    {Is<FileOpenException>, CWError::kFileOpen},
    {Is<FileAlreadyOpenException>, CWError::kFileAlreadyOpen},
    {Is<FileOpenForWriteException>, CWError::kFileOpenForWrite},
    {Is<IllegalNameException>, CWError::kIllegalName},
    {Is<DuplicateNameException>, CWError::kDuplicateName},
    {Is<ReadOffEndException>, CWError::kReadOffEnd},
    {Is<NameTooLongException>, CWError::kNameTooLong},
    {Is<MiscDiskException>, CWError::kMiscDisk},
    {Is<FileException>, CWError::kFile},
};

CWError CodeOf(const Quellmark::BaseException& caught) {
  for (const Conversion& conversion : kConversions) {
    if (conversion.matches(caught)) return conversion.code;
  }
  return CWError::kOther;
}

}  // namespace

CWException::CWException(const Quellmark::BaseException& caught) : code_(CodeOf(caught)) {}

void RethrowAsCWException() {
  try {
    // Needs an exception that is being handled; a bare throw with none calls std::terminate.
    throw;
  } catch (const CWException&) {
    // Passing it on unchanged keeps its code and key, and lets guarded calls nest.
    throw;
  } catch (const Quellmark::BaseException& caught) {
    throw CWException(caught);
  } catch (const std::bad_alloc&) {
    throw CWException(CWError::kOutOfMemory);
  } catch (...) {
    throw CWException(CWError::kUnknown);
  }
}

}  // namespace gvf
