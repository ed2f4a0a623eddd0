// Aggregate attributes (LIST, SET, BAG, ARRAY): the wrapper with indexed access to the live elements, its
// implementation with one element wrapper per library node, and the element variant of an inner list of a list
// of lists.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Lib3d/Util/UndoUnit.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrNode.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/SelectValue.h"

class SingleLinkNode;
class STEPaggregate;
class STEPattribute;
class SelectNode;
class SDAI_Select;
class GenericAggrNode;
class InstMgr;
class SDAI_Application_instance;
class TypeDescriptor;
class AggrTypeDescriptor;

namespace STPIF {

class AttrOwnerIF;
class Instance;

class AttrAggr : public AttrKindA<ATTRTYPE_AGGR, LibComServer::ComTwinKind::STEPAttributeAggregate> {
 public:
  class Imp;
  // Takes the implementation over and makes itself its wrapper.
  explicit AttrAggr(Imp* imp);

  Imp* GetAggrImp() const { return m_aggrImp; }

  // Element indices count the live (not removed) elements from 0.
  ATTRTYPE GetValueType(const std::size_t& i) const;
  ATTRTYPE GetSubItemType() const;
  CString GetSubItemTypeName() const;
  std::size_t size() const;
  // The numbers of elements the aggregate's type allows: at least the lower bound (0 without one) and at most
  // the upper bound (-1: no limit, or a bound the type works out per instance).
  std::int64_t GetLowerBound() const;
  std::int64_t GetUpperBound() const;
  // The live element wrappers; they stay owned by the aggregate.
  std::vector<Attr*> GetAttrs() const;

  int GetValueAsInt(const std::size_t& i) const;
  double GetValueAsReal(const std::size_t& i) const;
  CString GetValueAsStr(const std::size_t& i) const;
  Instance* GetValueAsInst(const std::size_t& i) const;

  std::vector<int> GetValuesAsInt() const;
  std::vector<bool> GetValuesAsBool() const;
  std::vector<double> GetValuesAsReal() const;
  std::vector<CString> GetValuesAsStr() const;
  std::vector<CString> GetValuesAsEnum() const;
  std::vector<Instance*> GetValuesAsInst() const;
  std::vector<std::vector<std::uint8_t>> GetValuesAsBinary() const;

  void AddValueAsInt(const int& value);
  void AddValueAsReal(const double& value);
  void AddValueAsInst(Instance* val);

  // SELECT elements.
  void GetSelectValueAsReal(const std::size_t& i, CString& typeName, double& value) const;
  CString GetCurrentSelectTypeString(const std::size_t& i) const;
  void AddParameterValue(const double& value);
  void AddSelectValueAsInst(int unused, Instance* val);

 private:
  Imp* m_aggrImp;  // the same object as m_imp
};

class AttrAggr::Imp : public Attr::Imp {
 public:
  // Wraps every node of the attribute's aggregate, removed ones included.
  Imp(STEPattribute* attr, AttrOwnerIF* owner);
  ~Imp() override;

  bool IsNull() const override;

  // The library aggregate whose nodes are the elements (assertion "a").
  virtual STEPaggregate* GetAggregate() const;

  // A new wrapper of the node; nodes of no element kind fail the assertion "FALSE".
  Attr* GetAttr(SingleLinkNode* node);
  std::vector<Attr*> GetAttrs() const;
  std::size_t size() const;
  ATTRTYPE GetValueType(const std::size_t& i) const;
  ATTRTYPE GetValueType(const SingleLinkNode* node) const;
  ATTRTYPE GetSubItemType() const;
  CString GetSubItemTypeName() const;
  // The aggregate's own type (for an inner list, the outer list's element type), or null.
  virtual const AggrTypeDescriptor* AggregateTypeDescriptor() const;

  int GetValueAsInt(const std::size_t& i) const;
  bool GetValueAsBool(const std::size_t& i) const;
  int GetValueAsLogical(const std::size_t& i) const;
  double GetValueAsReal(const std::size_t& i) const;
  CString GetValueAsStr(const std::size_t& i) const;
  CString GetValueAsEnum(const std::size_t& i) const;
  Instance* GetValueAsInst(const std::size_t& i) const;
  std::vector<std::uint8_t> GetValueAsBinary(const std::size_t& i) const;

  void SetValueAsInt(const std::size_t& i, const int& value);
  void SetValueAsReal(const std::size_t& i, const double& value);
  void SetValueAsStr(const std::size_t& i, const CString& value);
  void SetValueAsInst(const std::size_t& i, Instance* value);

  // Appending: every append goes through AddNode (assertion "newNode"), which records undo and sends no notice.
  Attr* AddNode(SingleLinkNode* newNode);
  Attr* AddNode();
  void AddValueAsLogical(int value, bool notify);
  void AddValueAsStr(const CString& value, bool notify);
  void AddValueAsEnum(const CString& value, bool notify);
  void AddValueAsBinary(std::vector<std::uint8_t> value, bool notify);
  void AddValueAsInst(Instance* val, bool notify);

  // Replacing all elements: the live ones are removed, the new ones appended, one notice at the end.
  void SetValuesAsBool(const std::vector<bool>& values);
  void SetValuesAsReal(const std::vector<double>& values);
  void SetValuesAsReal(const double* values, int count);
  void SetValuesAsInst(const std::vector<Instance*>& values);

  // Removing: elements are marked, never freed. Indices must be distinct and below size().
  void DeleteAll(bool notify);
  void DeleteByIndices(std::vector<std::size_t> indices, bool notify);
  void DeleteByIndex(const std::size_t& i);

  // The wrapped instances the live elements refer to, in element order, inner lists of lists and SELECT
  // elements included (the reference walks over a model use it); references to unwrapped instances are left out.
  void GetReferencedInstances(std::vector<Instance*>& out) const;

  // Elements that are lists themselves (lists of lists): their text "(1.,2.)", a whole new inner list from such a
  // text (its old elements removed, the new ones appended, with undo), and a new inner list appended. A text the
  // inner list's type does not take fails the assertion "err.severity() == SEVERITY_NULL" and changes nothing.
  CString GetValueAsAggrText(const std::size_t& i) const;
  void SetValueAsAggrText(const std::size_t& i, const CString& text);
  Attr* AddValueAsAggrText(const CString& text, bool notify);
  // The whole aggregate as a text of the same form, replacing every element (for an inner list).
  void SetValuesAsText(const CString& text, bool notify);

  // SELECT elements.
  SelectNode* GetSelectNode(const std::size_t& i) const;
  SDAI_Select* GetSelectNodeSel(const std::size_t& i) const;
  CStringA GetSelectNodeStr(const std::size_t& i) const;
  ATTRTYPE GetCurrentSelectType(const std::size_t& i) const;
  CString GetCurrentSelectTypeString(const std::size_t& i) const;
  void GetSelectValueInst(const std::size_t& i, CString& typeName, Instance*& inst) const;
  SDAI_Select* CreateSelect() const;
  void SetSelectValue(SDAI_Select* sel, const CString& typeName, const CString& valueText) const;
  void SetSelectValueInst(SDAI_Select* sel, const std::int64_t& stepId) const;
  SelectNode* CreateSelectNodeAsLogical(const CString& typeName, const int& value) const;
  Attr* AddSelectValueAsBool(const CString& typeName, const bool& value);
  Attr* AddSelectValueAsInt(const CString& typeName, const int& value);
  Attr* AddSelectValueAsStr(const CString& typeName, const CString& value);
  Attr* AddSelectValueAsEnum(const CString& typeName, const CString& value);
  Attr* AddSelectValueAsBinary(const CString& typeName, std::vector<std::uint8_t> value);
  void AddSelectValueAsReal(const CString& typeName, const double& value, bool notify);
  void AddSelectValueAsInst(int unused, Instance* val, bool notify);
  void SetSelectValues(const std::vector<SelectValueA*>& values);

  // The library instance of a wrapper of the document (assertions "m_inst" and "sdai"); the document's library
  // instance list, null without an owner.
  SDAI_Application_instance* SdaiInstanceOf(const Instance* instance) const;
  InstMgr* InstMgrOf() const;
  // Tells the listener that the aggregate changed, naming the outermost aggregate attribute's wrapper.
  void NotifyAggrChanged() const;
  // The element type of this aggregate's declared type; null when unknown.
  virtual const TypeDescriptor* ElementTypeDescriptor() const;
  // The wrapper the listener is told about: the outermost aggregate attribute's.
  virtual Attr* NoticeWrapper() const { return m_wrapper; }

  // A deletion mark of an element changed (removal, undo, redo): the cached lists of live elements of the
  // element's instance list are rebuilt on their next use; other models' lists stay valid.
  static void ElementMarksChanged(const Attr::Imp& element);

  // Every element wrapper, removed ones included, in node order.
  std::vector<Attr*> m_attrs;

 protected:
  // For the inner list of a list of lists: the element list is built by the derived class.
  struct NoElements {};
  Imp(STEPattribute* attr, AttrOwnerIF* owner, NoElements);
  void WrapNodes();

 private:
  // The live elements, cached: the list is valid while no element mark changed since it was built. Readers on
  // several threads may ask at once (while the model does not change).
  const std::vector<Attr*>& Live() const;
  Attr* LiveAt(const std::size_t& i) const;
  SingleLinkNode* LiveNode(const std::size_t& i) const;
  Attr* Append(SingleLinkNode* node);
  template <class Unit, class Node>
  void RecordNodeUndo(Node* node) const;
  // Writes the live element i (a Node) by write: its old value to an undo unit (Unit), the null flag cleared (an
  // unset element given a value would otherwise still be written "$"), the listener told.
  template <class Node, class Unit, class Write>
  void WriteElement(std::size_t i, Write write);
  // Removes the live elements, appends one node per value (makeNode's), one notice at the end.
  template <class Values, class MakeNode>
  void ReplaceElements(const Values& values, MakeNode makeNode);

  mutable std::vector<Attr*> m_live;  // empty while every element is live (the list is then m_attrs)
  mutable bool m_allLive = true;
  // The mark epoch of the document's instance list; kUncached without one (the live list is then built on every use).
  static constexpr std::uint64_t kUncached = 0;
  std::uint64_t MarkEpoch() const;

  mutable std::atomic<std::uint64_t> m_liveEpoch{0};  // 0: never built
};

// An inner list of a list of lists as an element: an aggregate over the node's own aggregate, reached through the
// outer aggregate's attribute and instance.
class AttrAggrNode : public AttrAggr::Imp, public AttrNodeA {
 public:
  // The node must hold its inner list (assertion "node->value").
  AttrAggrNode(STEPattribute* aggrAttr, AttrOwnerIF* owner, Attr::Imp* aggr, GenericAggrNode* node);
  ~AttrAggrNode() override;

  bool IsNull() const override;
  STEPaggregate* GetAggregate() const override;
  SingleLinkNode* GetNode() const override;
  const TypeDescriptor* ElementTypeDescriptor() const override;
  const AggrTypeDescriptor* AggregateTypeDescriptor() const override;
  Attr* NoticeWrapper() const override;
  Attr::Imp* GetAggregateImp() const override { return m_aggr; }

  Attr::Imp* m_aggr;        // the outer aggregate's implementation; not owned
  GenericAggrNode* m_node;  // not owned: it belongs to the library's aggregate
};

}  // namespace STPIF

// The deletion mark of an element wrapper's implementation, as the undo units of appends and removals flip it:
// every change also retires the cached lists of live elements.
template <>
struct UTIL::DeletedMark<STPIF::Attr::Imp> {
  static bool IsDeleted(const STPIF::Attr::Imp& element) { return element.m_deleted; }
  static void SetDeleted(STPIF::Attr::Imp& element, bool deleted) {
    element.m_deleted = deleted;
    STPIF::AttrAggr::Imp::ElementMarksChanged(element);
  }
};
