#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace gvf {

// A counted, copy-on-write handle on one block of VM memory: the unit in which pixels and large
// byte data are kept. A range outside the page throws the assertion exception, and any use of a
// null handle's bytes NullPointerException.
class CVMPage {
 public:
  // The shared body. Its operations never copy on write.
  class Rep {
   public:
    // Starts with one reference.
    explicit Rep(uint32_t size);
    Rep(const Rep&) = delete;
    Rep& operator=(const Rep&) = delete;
    virtual ~Rep();

    void AddReference() { ++references_; }
    void Release() noexcept;
    bool IsShared() const { return references_ > 1; }

    uint32_t GetSize() const { return size_; }

    void Read(uint32_t offset, uint32_t count, void* destination);
    void Write(uint32_t offset, uint32_t count, const void* source);

    const uint8_t* LockRead();
    uint8_t* LockWrite();
    void Unlock();
    int32_t GetLockCount() const { return locks_; }

   private:
    void* const block_;
    const uint32_t size_;
    int32_t locks_ = 0;
    int32_t references_ = 1;
  };

  // A null handle. It can be moved and assigned, but copy-constructing from it throws
  // NullPointerException: size a vector of pages with resize(n), never by copying one.
  CVMPage() = default;

  // The bytes are not initialised. Throws std::bad_alloc.
  explicit CVMPage(uint32_t size) : rep_(new Rep(size)) {}

  CVMPage(const CVMPage& other) : rep_(&other.GetRep()) { rep_->AddReference(); }
  CVMPage(CVMPage&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
  CVMPage& operator=(const CVMPage& other) noexcept;
  CVMPage& operator=(CVMPage&& other) noexcept;
  ~CVMPage() {
    if (rep_) rep_->Release();
  }

  bool IsNull() const { return rep_ == nullptr; }
  bool IsShared() const { return rep_ && rep_->IsShared(); }
  bool IsSamePage(const CVMPage& other) const { return rep_ == other.rep_; }
  Rep& GetRep() const;

  uint32_t GetSize() const { return GetRep().GetSize(); }

  void Read(uint32_t offset, uint32_t count, void* destination) const;
  void Write(uint32_t offset, uint32_t count, const void* source);

  // Each lock needs an Unlock; StPageReadLock and StPageWriteLock see to that. Locking for writing
  // first makes the page unique.
  const uint8_t* LockRead() const { return GetRep().LockRead(); }
  uint8_t* LockWrite();
  void Unlock() const { GetRep().Unlock(); }

  // Moves this handle to a copy of the page if another handle shares it.
  void MakeUnique();

  // Compares the bytes.
  bool operator==(const CVMPage& other) const;

 private:
  Rep* rep_ = nullptr;
};

// Fills `destination` from `source`, which must be at least as large.
void CopyPage(CVMPage::Rep& destination, CVMPage::Rep& source);

// The address of a page's bytes for a scope. The lock is no handle: the page must outlive it.
template <class Byte>
class StPageLock {
 public:
  using Page = std::conditional_t<std::is_const_v<Byte>, const CVMPage, CVMPage>;

  explicit StPageLock(Page& page) : StPageLock(RepToLock(page)) {}
  explicit StPageLock(CVMPage::Rep& rep) : rep_(rep) {
    if constexpr (std::is_const_v<Byte>) {
      data_ = rep_.LockRead();
    } else {
      data_ = rep_.LockWrite();
    }
  }
  StPageLock(const StPageLock&) = delete;
  StPageLock& operator=(const StPageLock&) = delete;
  ~StPageLock() { rep_.Unlock(); }

  Byte* Data() const { return data_; }

 private:
  static CVMPage::Rep& RepToLock(Page& page) {
    if constexpr (!std::is_const_v<Byte>) page.MakeUnique();
    return page.GetRep();
  }

  CVMPage::Rep& rep_;
  Byte* data_;
};

using StPageReadLock = StPageLock<const uint8_t>;
using StPageWriteLock = StPageLock<uint8_t>;

}  // namespace gvf
