// Aggregate values (ARRAY, BAG, SET, LIST) of the STEP data-access library: a singly linked list of element
// nodes of one element type, with an unset state apart from the empty list. Lists of two or more numbers (and lists
// of lists of numbers) read from a file are held packed instead, and become nodes when a program first asks for them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <new>
#include <string>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibSdai/TypeDescriptor.h"

class InstMgr;

namespace SDAI {
class PackedNumbers;
}

class STEPaggregate {
 public:
  // An unset aggregate of elements of the type (null when not known).
  explicit STEPaggregate(const TypeDescriptor* elementType = nullptr)
      : m_type(reinterpret_cast<std::uintptr_t>(elementType)) {}
  // A deep copy: every node is cloned.
  STEPaggregate(const STEPaggregate& other);
  STEPaggregate& operator=(const STEPaggregate& other);
  ~STEPaggregate() { Empty(); }

  const TypeDescriptor* ElementType() const { return reinterpret_cast<const TypeDescriptor*>(Bits() & ~kBits); }
  void ElementType(const TypeDescriptor* type) { m_type = (m_type & kBits) | reinterpret_cast<std::uintptr_t>(type); }

  // The nodes. Packed numbers become nodes on the first call (safe while other threads read the aggregate too).
  SingleLinkNode* GetHead() const { return (Bits() & kPacked) != 0 ? Unpack() : m_head; }
  SingleLinkNode* GetTail() const {
    if ((Bits() & kPacked) != 0) Unpack();
    return m_tail;
  }
  // Every node, the ones with the deletion mark included (for packed numbers, their elements).
  int EntryCount() const;
  // Whether the elements are held as packed numbers (until a program asks for the nodes).
  bool IsPacked() const { return (Bits() & kPacked) != 0; }
  // Calls read with the packed numbers, while no other thread can turn them into nodes, when the elements are
  // held that way; false (read not called) when they are nodes.
  bool ReadPacked(const std::function<void(const SDAI::PackedNumbers&)>& read) const;
  // For the library's reader: the aggregate, set from then on, takes the block over in place of its nodes (and
  // frees it when it is on the heap). The block's numbers must suit the element type: integers for INTEGER
  // elements, reals for REAL and NUMBER ones, inner lists for an element type that is an aggregate of those.
  void AdoptPacked(SDAI::PackedNumbers* block);
  // Appends the node and takes it over; the aggregate is set from then on. The node must belong to no list.
  void AddNode(SingleLinkNode* node);
  // Takes the first node out of the list and hands it to the caller.
  SingleLinkNode* TakeHead();
  // A new node of the element type holding no value (not appended); null when the element type is not known.
  SingleLinkNode* NewNode() const;
  // Deletes every node; the aggregate stays set (an empty list).
  void Empty();

  bool is_null() const { return (Bits() & kSet) == 0; }
  void set_null() {
    Empty();
    m_type &= ~kSet;
  }
  void MarkSet() { m_type |= kSet; }

  // The list in exchange-file form, "(1.,2.)"; the nodes with the deletion mark are left out. Empty when unset.
  std::string asStr(const char* currSch = nullptr) const;
  void STEPwrite(std::string& out) const;
  // Reads a list "(...)" (or elements without parentheses, separated by commas) of the element type, the given
  // one when this aggregate has none. References are looked up in the instance list; without one they are
  // refused. On failure the aggregate is unchanged.
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, const TypeDescriptor* elementType = nullptr,
                    InstMgr* instances = nullptr, int addFileId = 0);
  Severity STEPread(std::istream& in, ErrorDescriptor* err, const TypeDescriptor* elementType = nullptr,
                    InstMgr* instances = nullptr, int addFileId = 0, const char* currSch = nullptr);

  void operator delete(STEPaggregate* p, std::destroying_delete_t);
  // For the library's reader: the aggregate lives in an arena (deleting it only destroys it).
  void MarkInArena() { m_type |= kArena; }
  // For the library's reader: appends a node built in place (no checks); takes the node after prev (the head
  // when prev is null) out of the list and returns it.
  void AppendBuilt(SingleLinkNode* node);
  SingleLinkNode* Unlink(SingleLinkNode* prev, SingleLinkNode* node);

 private:
  // The element type, with the state in the low bits a descriptor's address leaves free.
  static constexpr std::uintptr_t kSet = 1;
  static constexpr std::uintptr_t kArena = 2;
  static constexpr std::uintptr_t kPacked = 4;  // m_head holds a PackedNumbers block
  static constexpr std::uintptr_t kBits = 7;

  // The type word, read so that a reader sees the nodes of another thread's Unpack complete.
  std::uintptr_t Bits() const {
    return std::atomic_ref<std::uintptr_t>(const_cast<std::uintptr_t&>(m_type)).load(std::memory_order_acquire);
  }
  // Turns packed numbers into nodes, once, under a lock of the aggregate; returns the head.
  SingleLinkNode* Unpack() const;
  SDAI::PackedNumbers* Block() const { return reinterpret_cast<SDAI::PackedNumbers*>(m_head); }

  std::uintptr_t m_type;
  SingleLinkNode* m_head = nullptr;
  SingleLinkNode* m_tail = nullptr;
};
static_assert(sizeof(STEPaggregate) == 24, "an aggregate is 24 bytes");

// Aggregates of a fixed element type, as the published library names them.
class LOGICALS final : public STEPaggregate {
 public:
  LOGICALS() : STEPaggregate(t_sdaiLOGICAL) {}
};
class BOOLEANS final : public STEPaggregate {
 public:
  BOOLEANS() : STEPaggregate(t_sdaiBOOLEAN) {}
};
class IntAggregate final : public STEPaggregate {
 public:
  IntAggregate() : STEPaggregate(t_sdaiINTEGER) {}
};
class RealAggregate final : public STEPaggregate {
 public:
  RealAggregate() : STEPaggregate(t_sdaiREAL) {}
};
class StringAggregate final : public STEPaggregate {
 public:
  StringAggregate() : STEPaggregate(t_sdaiSTRING) {}
};
class BinaryAggregate final : public STEPaggregate {
 public:
  BinaryAggregate() : STEPaggregate(t_sdaiBINARY) {}
};
