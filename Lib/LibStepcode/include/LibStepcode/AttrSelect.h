// The SELECT attribute wrapper: the types a SELECT accepts, the kind of value it holds, and its value read and
// written as typed select value text ("IFCLABEL('x')", "#12", "NAME((1,2))") with undo. The same wrapper holds
// one SELECT element of an aggregate through the element variant AttrSelectNode.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Logical.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibPlatform/CString.h"
#include "LibSdai/ErrorDescriptor.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrNode.h"

class InstMgr;
class SDAI_Select;
class SelectNode;

namespace STPIF {

class Instance;

// A member type a SELECT accepts: its name (canonical for entities, the library's spelling for defined types and
// selects) and its kind.
using SelectMember = std::pair<CString, ATTRTYPE>;

class AttrSelect : public AttrKindA<ATTRTYPE_SELECT, LibComServer::ComTwinKind::STEPAttributeSelect> {
 public:
  class Imp;
  explicit AttrSelect(Imp* imp);

  // The kind of the value held now (NUMBER counts as REAL, an entity as INST, an aggregate type as AGGR);
  // ATTRTYPE_END when unset.
  ATTRTYPE GetCurrentSelectType() const;
  // The member types in declaration order; a nested select is opened one level deep.
  std::vector<SelectMember> CanBe() const;

  // Throw through CheckNotNull when unset.
  bool GetValueAsBool() const;
  int GetValueAsInt() const;
  // LOGICAL_UNSET when unset.
  GE3D::LOGICAL GetValueAsLogical() const;
  // Null when unset or when the value is not a wrapped instance.
  Instance* GetValueAsInst() const;

  // Typed setters. A text the select does not accept (a type it does not have, a value of the wrong kind)
  // fails the assertion "sel == SEVERITY_NULL" and changes nothing, the undo history included.
  void SetValueAsReal(const CString& typeName, const double& value);
  void SetValueAsStr(const CString& typeName, const CString& value);
  void SetValueAsEnum(const CString& typeName, const CString& item);
  // The bytes in the exchange-file form of binary values ("TYPE(\"00AFF\")").
  void SetValueAsBinary(const CString& typeName, std::vector<std::uint8_t> bytes);
  void SetValueAsLogical(const CString& typeName, const GE3D::LOGICAL& value);
  // With an instance: the reference-cycle guard runs first; null clears the value.
  void SetValueAsInst(Instance* value);

  // Lists of a defined aggregate type; throw through CheckNotNull when unset.
  std::vector<bool> GetValueAsBoolAggrs() const;
  std::vector<int> GetValueAsIntAggrs() const;
  std::vector<GE3D::LOGICAL> GetValueAsLogicalAggrs() const;
  std::vector<double> GetValueAsRealAggrs() const;
  std::vector<CString> GetValueAsStrAggrs() const;
  std::vector<Instance*> GetValueAsInstAggrs() const;
  std::vector<std::vector<std::uint8_t>> GetValueAsBinaryAggrs() const;

  void SetValueAsBoolAggrs(const CString& typeName, const std::vector<bool>& values);
  void SetValueAsIntAggrs(const CString& typeName, const std::vector<int>& values);
  // LOGICAL_UNSET and codes outside 0 to 3 are refused with the assertion "FALSE" before anything changes.
  void SetValueAsLogicalAggrs(const CString& typeName, const std::vector<GE3D::LOGICAL>& values);
  void SetValueAsRealAggrs(const CString& typeName, const std::vector<double>& values);
  void SetValueAsStrAggrs(const CString& typeName, const std::vector<CString>& values);
  void SetValueAsEnumAggrs(const CString& typeName, const std::vector<CString>& values);
  void SetValueAsBinaryAggrs(const CString& typeName, std::vector<std::vector<std::uint8_t>> values);
  void SetValueAsInstAggrs(std::vector<Instance*> values);

  // The implementation's text operations: "TYPE(value)" written with undo and notice, the value's text, its
  // null test.
  void SetValue(const CString& typeName, const CString& valueText);
  std::string GetValueText() const;

  Imp* m_impSelect;

 private:
  std::vector<CString> ListPieces() const;
};

class AttrSelect::Imp : public Attr::Imp {
 public:
  using Attr::Imp::Imp;
  bool IsNull() const override;
  // Records the undo unit of the current value (when there is an undo manager).
  virtual void RecordUndo();
  // The library's select object.
  virtual SDAI_Select* GetSelect() const;
  // Writes "TYPE(value)", then tells the listener; asserts "sel == SEVERITY_NULL" on a text the select refuses.
  virtual void SetValue(const CString& typeName, const CString& valueText);
  // Tells the listener that the wrapper's setters changed the value (an element's change is told by the
  // operation of its aggregate instead).
  virtual void NotifyWritten() { NotifyChanged(); }
  virtual std::string GetValueText() const;
  virtual ATTRTYPE GetCurrentSelectType() const;

  // The unit of the current value, or null without an undo manager; the caller hands it on or deletes it.
  virtual UTIL::UndoUnit* MakeUndoUnit();
  // Reads a whole value text into the select; on failure the value is unchanged.
  virtual Severity WriteText(const std::string& text, InstMgr* instances);

  // Writes a whole value text with the undo unit of the old value. A text the select refuses fails the assertion
  // "sel == SEVERITY_NULL" in the named operation and leaves the value and the undo history unchanged.
  void WriteWithUndo(const std::string& text, InstMgr* instances, const wchar_t* function);
  // The document's data instances, or null without an owner.
  InstMgr* GetInstMgr() const;

  class UndoUnitModSTEPattributeSelect;
};

// Holds the attribute and the value text it had; undo writes the text back and keeps the text it replaced.
class AttrSelect::Imp::UndoUnitModSTEPattributeSelect : public UTIL::UndoUnit {
 public:
  UndoUnitModSTEPattributeSelect(STEPattribute* attr, std::string text, InstMgr* instances)
      : m_attr(attr), m_text(std::move(text)), m_instances(instances) {}
  void Undo() override;
  void Redo() override { Undo(); }

  STEPattribute* m_attr;  // not owned
  std::string m_text;
  InstMgr* m_instances;  // the document's data instances, against which a saved reference is resolved
};

// One SELECT element of an aggregate.
class AttrSelectNode : public AttrSelect::Imp, public AttrNodeA {
 public:
  AttrSelectNode(STEPattribute* aggrAttr, AttrOwnerIF* owner, Attr::Imp* aggr, SelectNode* node);
  bool IsNull() const override;
  SingleLinkNode* GetNode() const override;
  void RecordUndo() override;
  SDAI_Select* GetSelect() const override;
  // Writes "TYPE(value)" into the element; no listener notice.
  void SetValue(const CString& typeName, const CString& valueText) override;
  void NotifyWritten() override {}
  std::string GetValueText() const override;
  ATTRTYPE GetCurrentSelectType() const override;
  // CheckNotNull first.
  ATTRTYPE GetCurrentSelectTypeChecked() const;
  UTIL::UndoUnit* MakeUndoUnit() override;
  Severity WriteText(const std::string& text, InstMgr* instances) override;
  Attr::Imp* GetAggregateImp() const override { return m_aggr; }

  Attr::Imp* m_aggr;   // the aggregate's implementation; not owned
  SelectNode* m_node;  // not owned
};

}  // namespace STPIF
