// The change-select-type dialog (resource 20006, "Change a select type"): gives a SELECT attribute of one
// instance a value of any type it accepts. The accepted types are listed as "IfcLabel (STR)"; Create (entity
// types only) attaches a new instance made with the add-instance dialog, Select attaches an instance picked with
// the instance picker or writes the chosen defined type's default value. Every write goes through the STEP
// layer's select wrapper (undo, the model's listener).
#pragma once

#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/AttrSelect.h"

class wxButton;
class wxChoice;

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// What the dialog decides, apart from its window.
class VELA_EXPORT DlgChangeSelectTypeLogic {
 public:
  // The instance of the STEP file id in the current model and its attribute of the name (any case) as a SELECT;
  // a missing instance or attribute, or one that is no SELECT, fails the assertion "m_select". No current IFC
  // model: the error of GetSTPHelper.
  DlgChangeSelectTypeLogic(int id, const CString& attrName);

  // The accepted types in declaration order, and their entries "%s (%s)" (the type name, the kind's text).
  const std::vector<STPIF::SelectMember>& GetTypes() const { return m_types; }
  std::vector<CString> GetEntries() const;
  // Create is offered for an entity type only.
  bool CanCreate(int index) const;
  // Create: a new instance of the type from the add-instance dialog (exactly one: assertion "insts.size()==1")
  // attached; true, the dialog ends with OK. A cancelled add-instance dialog prints the cancel and answers false.
  bool Create(int index);
  // Select: the type's value written (an instance picked for an entity type); true when the dialog ends with OK.
  // A nested select fails the assertion "FALSE", an aggregate type is refused with a VelaException; both write
  // nothing.
  bool Select(int index);

  STPIF::AttrSelect* GetSelect() const { return m_select; }
  STPIF::Instance* GetInstance() const { return m_instance; }

 private:
  const STPIF::SelectMember& Type(int index) const;

  int m_id;
  STPIF::STPHelper* m_helper = nullptr;
  STPIF::Instance* m_instance = nullptr;
  STPIF::AttrSelect* m_select = nullptr;
  CString m_attrName;
  std::vector<STPIF::SelectMember> m_types;
};

class VELA_EXPORT DlgChangeSelectType : public DlgVelaA {
 public:
  static constexpr int kId = 20006;
  static constexpr int kIdTypes = 493;
  static constexpr int kIdCreate = 201;
  static constexpr int kIdSelect = 204;

  // Finds the instance and its SELECT at once (see the logic's constructor).
  DlgChangeSelectType(int id, const CString& attrName);

  // The captions, one entry per accepted type, the first selected, Create enabled as for a change of selection.
  bool OnInitDialog() override;
  // The type chosen: Create enabled exactly for an entity type.
  void OnTypeChanged();
  void OnCreate();
  void OnSelect();

  DlgChangeSelectTypeLogic& GetLogic() { return m_logic; }
  wxChoice* GetTypeList() const { return m_typeList; }
  wxButton* GetCreateButton() const { return m_create; }

 protected:
  void BuildControls() override;

 private:
  DlgChangeSelectTypeLogic m_logic;
  wxChoice* m_typeList = nullptr;
  wxButton* m_create = nullptr;
};
