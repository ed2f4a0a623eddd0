// Aggregate values (ARRAY, BAG, SET, LIST) of the STEP data-access library: a singly linked list of element
// nodes of one element type, with an unset state apart from the empty list.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <new>
#include <string>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibSdai/TypeDescriptor.h"

class InstMgr;

class STEPaggregate {
 public:
  // An unset aggregate of elements of the type (null when not known).
  explicit STEPaggregate(const TypeDescriptor* elementType = nullptr) : m_elementType(elementType) {}
  // A deep copy: every node is cloned.
  STEPaggregate(const STEPaggregate& other);
  STEPaggregate& operator=(const STEPaggregate& other);
  ~STEPaggregate() { Empty(); }

  const TypeDescriptor* ElementType() const { return m_elementType; }
  void ElementType(const TypeDescriptor* type) { m_elementType = type; }

  SingleLinkNode* GetHead() const { return m_head; }
  SingleLinkNode* GetTail() const { return m_tail; }
  // Every node, the ones with the deletion mark included.
  int EntryCount() const;
  // Appends the node and takes it over; the aggregate is set from then on. The node must belong to no list.
  void AddNode(SingleLinkNode* node);
  // Takes the first node out of the list and hands it to the caller.
  SingleLinkNode* TakeHead();
  // A new node of the element type holding no value (not appended); null when the element type is not known.
  SingleLinkNode* NewNode() const;
  // Deletes every node; the aggregate stays set (an empty list).
  void Empty();

  bool is_null() const { return (m_state & kSet) == 0; }
  void set_null() {
    Empty();
    m_state &= static_cast<std::uint8_t>(~kSet);
  }
  void MarkSet() { m_state |= kSet; }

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
  std::uint8_t& StorageFlags() { return m_flags; }
  // For the library's reader: appends a node built in place (no checks); takes the node after prev (the head
  // when prev is null) out of the list and returns it.
  void AppendBuilt(SingleLinkNode* node);
  SingleLinkNode* Unlink(SingleLinkNode* prev, SingleLinkNode* node);

 private:
  static constexpr std::uint8_t kSet = 1;

  const TypeDescriptor* m_elementType;
  SingleLinkNode* m_head = nullptr;
  SingleLinkNode* m_tail = nullptr;
  std::uint8_t m_state = 0;
  std::uint8_t m_flags = 0;
};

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
