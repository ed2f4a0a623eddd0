// Elements of aggregates: one node class per kind of element, linked in a single list, each with a null flag
// and a deletion mark. Copy constructors take a snapshot of the value; constructors from a value object adopt
// it (or copy it when a node or attribute already owns it); assignment copies the value and null flag only.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SDAI_String.h"
#include "LibSdai/SdaiTypes.h"

class InstMgr;
class STEPaggregate;
class TypeDescriptor;

class SingleLinkNode {
 public:
  enum class Kind : std::uint8_t { Integer, Real, String, Binary, Enum, Entity, Select, Aggregate };

  virtual ~SingleLinkNode() = default;

  SingleLinkNode* NextNode() const { return reinterpret_cast<SingleLinkNode*>(m_link & kPointer); }
  virtual Kind NodeKind() const = 0;

  // Deletion mark: clear after construction and after reading; set and cleared by the program. The writer leaves
  // marked nodes out.
  bool IsDeleted() const { return (m_link & kDeleted) != 0; }
  void SetDeleted(bool deleted) { SetBit(kDeleted, deleted); }
  // Null flag: set when the element is unset ("$").
  bool is_null() const { return (m_link & kNull) != 0; }
  void set_null() { SetBit(kNull, true); }
  void SetNull(bool null) { SetBit(kNull, null); }
  // Whether the node is in an aggregate's list.
  bool IsLinked() const { return (m_link & kLinked) != 0; }

  // The program's text of the element (see each node class); empty when unset.
  virtual std::string asStr() const = 0;
  // The exchange-file text of the element.
  virtual void STEPwrite(std::string& out) const = 0;
  // Reads the element's value from text; on failure the value is unchanged and the error says why. An empty
  // text or "$" sets the null flag.
  virtual Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                            int addFileId = 0) = 0;
  // A new node of the same class holding a copy of the value.
  virtual SingleLinkNode* Clone() const = 0;

  void operator delete(SingleLinkNode* p, std::destroying_delete_t);
  // For the library's reader: the node lives in an arena (deleting it only destroys it).
  void MarkInArena() { m_link |= kArena; }

 protected:
  friend class STEPaggregate;

  SingleLinkNode() = default;
  SingleLinkNode(const SingleLinkNode& other) : m_link(other.m_link & kNull) {}
  SingleLinkNode& operator=(const SingleLinkNode&) = delete;
  void CopyState(const SingleLinkNode& other) { SetBit(kNull, other.is_null()); }

 private:
  // The next node, with the node's flags in bits a pointer does not use: its three low bits (nodes are aligned
  // to eight bytes) and its top bit (never set in a user-space address).
  static constexpr std::uintptr_t kDeleted = 1;
  static constexpr std::uintptr_t kNull = 2;
  static constexpr std::uintptr_t kLinked = 4;
  static constexpr std::uintptr_t kArena = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);
  static constexpr std::uintptr_t kPointer = ~(kDeleted | kNull | kLinked | kArena);

  void SetBit(std::uintptr_t bit, bool on) { m_link = on ? (m_link | bit) : (m_link & ~bit); }
  void SetNext(SingleLinkNode* next) { m_link = (m_link & ~kPointer) | reinterpret_cast<std::uintptr_t>(next); }
  bool InArena() const { return (m_link & kArena) != 0; }

  std::uintptr_t m_link = kNull;
};

class IntNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Integer; }
  IntNode() = default;
  explicit IntNode(SDAI_Integer v) : value(v) { SetNull(false); }
  IntNode(const IntNode& other) : SingleLinkNode(other), value(other.value) {}
  IntNode& operator=(const IntNode& other) {
    value = other.value;
    CopyState(other);
    return *this;
  }
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new IntNode(*this); }

  SDAI_Integer value = 0;
};

class RealNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Real; }
  RealNode() : SingleLinkNode() {}
  explicit RealNode(SDAI_Real v) : value(v) { SetNull(false); }
  RealNode(const RealNode& other) : SingleLinkNode(other), value(other.value) {}
  RealNode& operator=(const RealNode& other) {
    value = other.value;
    CopyState(other);
    return *this;
  }
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new RealNode(*this); }

  SDAI_Real value = 0.0;
};

// Its text is the stored string with its apostrophes ("'abc'").
class StringNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::String; }
  StringNode() : SingleLinkNode() {}
  explicit StringNode(const SDAI_String& v) : SingleLinkNode(), value(v) { SetNull(v.is_null()); }
  explicit StringNode(const char* text) : SingleLinkNode(), value(text) { SetNull(value.is_null()); }
  StringNode(const StringNode& other) : SingleLinkNode(other), value(other.value) {}
  StringNode& operator=(const StringNode& other) {
    value = other.value;
    CopyState(other);
    return *this;
  }
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new StringNode(*this); }

  SDAI_String value;
};

// Its text is the bytes as hex digits (see SDAI_Binary).
class BinaryNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Binary; }
  BinaryNode() : SingleLinkNode() {}
  explicit BinaryNode(const SDAI_Binary& v) : SingleLinkNode(), value(v) { SetNull(v.is_null()); }
  // Hex digits of whole bytes, or the exchange-file form (see SDAI_Binary::Assign).
  explicit BinaryNode(const char* text);
  BinaryNode(const BinaryNode& other) : SingleLinkNode(other), value(other.value) {}
  BinaryNode& operator=(const BinaryNode& other) {
    value = other.value;
    CopyState(other);
    return *this;
  }
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new BinaryNode(*this); }

  SDAI_Binary value;
};

// An element of an aggregate of ENUMERATION, BOOLEAN or LOGICAL. Its text is that of the value: the item name,
// "TRUE"/"FALSE" for a BOOLEAN, ".T."/".F."/".U." for a LOGICAL. A node made without a value object knows no
// items and reads no text: make it with STEPaggregate::NewNode, or from a value object.
class EnumNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Enum; }
  EnumNode() : SingleLinkNode() {}
  // Adopts the value object, or copies it when it already belongs to a node or an attribute.
  explicit EnumNode(SDAI_Enum* e);
  EnumNode(const EnumNode& other);
  EnumNode& operator=(const EnumNode& other);
  ~EnumNode() override;
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new EnumNode(*this); }

  SDAI_Enum* node = nullptr;  // owned
};

// An element of an aggregate of entity references. Its text is "#n".
class EntityNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Entity; }
  EntityNode() : SingleLinkNode() {}
  explicit EntityNode(SDAI_Application_instance* instance) : SingleLinkNode(), node(instance) {
    SetNull(instance == nullptr);
  }
  EntityNode(const EntityNode& other) : SingleLinkNode(other), node(other.node) {}
  EntityNode& operator=(const EntityNode& other) {
    node = other.node;
    CopyState(other);
    return *this;
  }
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  // "#n" is looked up in the instance list; without one it cannot be resolved and is refused.
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new EntityNode(*this); }

  SDAI_Application_instance* node = nullptr;  // not owned
};

// An element of an aggregate of a SELECT type. Its text is that of the select ("IFCLABEL('x')", "#12"). A node
// made without a select knows no member types and reads no text: make it with STEPaggregate::NewNode.
class SelectNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Select; }
  SelectNode() : SingleLinkNode() {}
  // Adopts the select, or copies it when it already belongs to a node or an attribute.
  explicit SelectNode(SDAI_Select* s);
  SelectNode(const SelectNode& other);
  SelectNode& operator=(const SelectNode& other);
  ~SelectNode() override;
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new SelectNode(*this); }

  SDAI_Select* node = nullptr;  // owned
};

// An element that is itself an aggregate (LIST OF LIST ...). Its text is the inner list "(1.,2.)".
class GenericAggrNode final : public SingleLinkNode {
 public:
  Kind NodeKind() const override { return Kind::Aggregate; }
  GenericAggrNode() : SingleLinkNode() {}
  // Adopts the aggregate.
  explicit GenericAggrNode(STEPaggregate* aggregate);
  GenericAggrNode(const GenericAggrNode& other);
  GenericAggrNode& operator=(const GenericAggrNode& other);
  ~GenericAggrNode() override;
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0) override;
  SingleLinkNode* Clone() const override { return new GenericAggrNode(*this); }

  STEPaggregate* value = nullptr;  // owned
};
