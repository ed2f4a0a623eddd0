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

  SingleLinkNode* NextNode() const { return m_next; }
  Kind NodeKind() const { return m_kind; }

  // Deletion mark: clear after construction and after reading; set and cleared by the program. The writer leaves
  // marked nodes out.
  bool IsDeleted() const { return m_deleted != 0; }
  void SetDeleted(bool deleted) { m_deleted = deleted ? 1 : 0; }
  // Null flag: 1 when the element is unset ("$").
  bool is_null() const { return m_null != 0; }
  void set_null() { m_null = 1; }
  void SetNull(bool null) { m_null = null ? 1 : 0; }
  // Whether the node is in an aggregate's list.
  bool IsLinked() const { return (m_flags & kLinked) != 0; }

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
  std::uint8_t& StorageFlags() { return m_flags; }

 protected:
  friend class STEPaggregate;
  static constexpr std::uint8_t kLinked = 4;

  explicit SingleLinkNode(Kind kind) : m_kind(kind) {}
  SingleLinkNode(const SingleLinkNode& other) : m_kind(other.m_kind), m_null(other.m_null) {}
  void CopyState(const SingleLinkNode& other) { m_null = other.m_null; }

  SingleLinkNode* m_next = nullptr;
  Kind m_kind;
  std::uint8_t m_deleted = 0;
  std::uint8_t m_null = 0;
  std::uint8_t m_flags = 0;
};

class IntNode final : public SingleLinkNode {
 public:
  IntNode() : SingleLinkNode(Kind::Integer) { m_null = 1; }
  explicit IntNode(SDAI_Integer v) : SingleLinkNode(Kind::Integer), value(v) {}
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
  RealNode() : SingleLinkNode(Kind::Real) { m_null = 1; }
  explicit RealNode(SDAI_Real v) : SingleLinkNode(Kind::Real), value(v) {}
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
  StringNode() : SingleLinkNode(Kind::String) { m_null = 1; }
  explicit StringNode(const SDAI_String& v) : SingleLinkNode(Kind::String), value(v) { m_null = v.is_null(); }
  explicit StringNode(const char* text) : SingleLinkNode(Kind::String), value(text) { m_null = value.is_null(); }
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
  BinaryNode() : SingleLinkNode(Kind::Binary) { m_null = 1; }
  explicit BinaryNode(const SDAI_Binary& v) : SingleLinkNode(Kind::Binary), value(v) { m_null = v.is_null(); }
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
  EnumNode() : SingleLinkNode(Kind::Enum) { m_null = 1; }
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
  EntityNode() : SingleLinkNode(Kind::Entity) { m_null = 1; }
  explicit EntityNode(SDAI_Application_instance* instance) : SingleLinkNode(Kind::Entity), node(instance) {
    m_null = instance == nullptr;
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
  SelectNode() : SingleLinkNode(Kind::Select) { m_null = 1; }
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
  GenericAggrNode() : SingleLinkNode(Kind::Aggregate) { m_null = 1; }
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
