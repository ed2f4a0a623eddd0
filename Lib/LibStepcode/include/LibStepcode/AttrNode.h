// Element variants: the implementations through which the scalar wrapper classes read and write one element (one
// library node) of an aggregate attribute. Each element change records its own undo unit; the aggregate that
// made the change tells the listener.
#pragma once

#include <cstdint>
#include <vector>

#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/AttrScalar.h"

namespace STPIF {

// The mixin of every element variant.
class AttrNodeA {
 public:
  virtual SingleLinkNode* GetNode() const = 0;
  // The implementation of the aggregate the element belongs to (an inner list for the elements of a list of lists).
  virtual Attr::Imp* GetAggregateImp() const = 0;

 protected:
  ~AttrNodeA() = default;
};

// The null test of an element: the node's null flag (the aggregate attribute's own state is not looked at).
// Asserts "node".
bool _IsNull(const SingleLinkNode* node);

// The fields every variant adds: the owning aggregate's implementation and the node. The aggregate attribute
// and its owner go to Attr::Imp, so an element carries the aggregate's name and reaches the same document.
template <class TImp, class TNode>
class AttrNodeT : public TImp, public AttrNodeA {
 public:
  AttrNodeT(STEPattribute* aggrAttr, AttrOwnerIF* owner, Attr::Imp* aggr, TNode* node)
      : TImp(aggrAttr, owner), m_aggr(aggr), m_node(node) {}
  bool IsNull() const override { return _IsNull(m_node); }
  SingleLinkNode* GetNode() const override { return m_node; }
  Attr::Imp* GetAggregateImp() const override { return m_aggr; }

  Attr::Imp* m_aggr;  // the aggregate's implementation; not owned
  TNode* m_node;      // not owned: it belongs to the library's aggregate
};

// Writes keep the node's place in the list and clear its null flag, so that the value written is the one the file
// gets; undo puts the old value and null flag back.

class AttrIntNode : public AttrNodeT<AttrInt::Imp, IntNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  void SetValue(int value) override;
  // The node's number, also for an unset element.
  int GetValue() const override;
};

class AttrRealNode : public AttrNodeT<AttrReal::Imp, RealNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  void SetValue(double value) override;
  double GetValue() const override;
};

class AttrStrNode : public AttrNodeT<AttrStr::Imp, StringNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  void SetValue(std::wstring_view value) override;
  CString GetValue() const override;
  std::string_view GetStored() const override;
};

// Elements of ENUMERATION, BOOLEAN and LOGICAL aggregates.
class AttrEnumNode : public AttrNodeT<AttrEnum::Imp, EnumNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  // An item the element's enumeration lacks throws GE3D::Exception and changes nothing.
  void SetValue(const CString& value) override;
  std::vector<CString> GetValue() const override;
};

class AttrInstNode : public AttrNodeT<AttrInst::Imp, EntityNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  // An instance sets the reference and clears the null flag; null sets the null flag and keeps the old reference.
  // No reference-cycle guard runs here.
  void SetValue(Instance* value) override;
  // The wrapper of the node's instance, also for an unset element; null when none.
  Instance* GetValue() const override;
};

class AttrBinaryNode : public AttrNodeT<AttrBinary::Imp, BinaryNode> {
 public:
  using AttrNodeT::AttrNodeT;
  void RecordUndo() override;
  void SetValue(std::vector<std::uint8_t> bytes) override;
  std::vector<std::uint8_t> GetValue() const override;
};

}  // namespace STPIF
