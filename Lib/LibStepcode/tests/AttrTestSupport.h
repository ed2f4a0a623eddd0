// What the attribute tests share: a small model of library instances with an owner that stands in for the
// instance wrapper and its document (undo manager, listener, instance lookup), and a listener that records.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelperIF.h"
#include "TestSupport.h"

namespace STPIFTEST {

class FakeDoc : public UTIL::ModifiedFlagIF {
 public:
  void SetModifiedFlag(BOOL modified) override { m_modified = modified; }
  BOOL m_modified = FALSE;
};

class RecordingListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance*) override {}
  void STPHelperIF_OnInstanceCreated(STPIF::Instance*) override {}
  void STPHelperIF_OnAttrChanged(STPIF::Attr* attr) override { m_changed.push_back(attr); }
  std::vector<STPIF::Attr*> m_changed;
};

// A model of one schema: library instances made by entity name and numbered from 1, an undo manager and a
// listener that a test may leave out. The wrapper of a library instance is stood in for by the instance's own
// address: the attribute layer only hands it back to its owner, never looks inside.
class TestModel : public STPIF::AttrOwnerIF {
 public:
  explicit TestModel(int scm, bool withUndo = true, bool withListener = true) : m_scm(scm), m_instances(1) {
    STPIF::RegFacadeManager::Fill();
    if (withUndo) m_undo = std::make_unique<UTIL::DocUndoMgr>(&m_doc);
    m_listener = withListener ? &m_recorder : nullptr;
  }

  SDAI_Application_instance* Create(const char* entity) {
    const EntityDescriptor* ed = STPIF::RegFacadeManager::GetReg(m_scm)->GetRegistry().FindEntity(entity);
    if (ed == nullptr) throw std::runtime_error(std::string("no entity ") + entity);
    SDAI_Application_instance* inst = SDAI_Application_instance::Create(ed);
    m_instances.Append(inst, newSE);
    return inst;
  }
  static STEPattribute* AttrOf(SDAI_Application_instance* inst, const char* name) {
    STEPattribute* attr = inst->GetSTEPattribute(name);
    if (attr == nullptr) throw std::runtime_error(std::string("no attribute ") + name);
    return attr;
  }
  static STPIF::Instance* WrapperOf(const SDAI_Application_instance* inst) {
    return reinterpret_cast<STPIF::Instance*>(const_cast<SDAI_Application_instance*>(inst));
  }

  // Begins a user step: undo and redo go back and forth by one step, through the mark.
  void Mark() {
    if (m_undo) m_undo->Add(new UTIL::UndoUnitMark);
  }
  // The recorded units, marks left out.
  int UnitCount() const {
    int count = 0;
    if (m_undo) {
      for (const UTIL::UndoUnit* unit : m_undo->GetUnits()) count += unit->IsMark() ? 0 : 1;
    }
    return count;
  }
  std::size_t NoticeCount() const { return m_recorder.m_changed.size(); }

  STPIF::Instance* AttrOwnerIF_GetInstance() const override { return nullptr; }
  UTIL::DocUndoMgr* AttrOwnerIF_GetUndoMgr() const override { return m_undo.get(); }
  STPIF::STPHelperIF* AttrOwnerIF_GetListener() const override { return m_listener; }
  int AttrOwnerIF_GetSchemaId() const override { return m_scm; }
  STPIF::Instance* AttrOwnerIF_FindInstance(const SDAI_Application_instance* instance) const override {
    for (SDAI_Application_instance* i : m_instances.Instances()) {
      if (i == instance) return WrapperOf(i);
    }
    return nullptr;
  }
  STPIF::Instance* AttrOwnerIF_FindInstanceById(std::int64_t id) const override {
    for (SDAI_Application_instance* i : m_instances.Instances()) {
      if (i->StepFileId() == id) return WrapperOf(i);
    }
    return nullptr;
  }
  SDAI_Application_instance* AttrOwnerIF_GetSdaiInstance(const STPIF::Instance* instance) const override {
    return reinterpret_cast<SDAI_Application_instance*>(const_cast<STPIF::Instance*>(instance));
  }
  InstMgr* AttrOwnerIF_GetInstMgr() const override { return &m_instances; }
  // Refuses only a reference of the owner to itself; the walk over the model is the instance layer's.
  void AttrOwnerIF_CheckInfiniteLoops(STPIF::Instance* start) const override {
    if (m_owner != nullptr && AttrOwnerIF_GetSdaiInstance(start) == m_owner) {
      throw GE3D::Exception(L"There are infinite loops.");
    }
  }

  int m_scm;
  FakeDoc m_doc;
  std::unique_ptr<UTIL::DocUndoMgr> m_undo;
  RecordingListener m_recorder;
  STPIF::STPHelperIF* m_listener = nullptr;
  SDAI_Application_instance* m_owner = nullptr;  // the instance whose attributes the test changes
  mutable InstMgr m_instances;
};

// The wrapper of the kind the attribute's type asks for (scalar kinds and SELECT).
inline std::unique_ptr<STPIF::Attr> MakeAttr(STEPattribute* attr, STPIF::AttrOwnerIF* owner) {
  switch (attr->NonRefType()) {
    case sdaiINTEGER:
      return std::make_unique<STPIF::AttrInt>(new STPIF::AttrInt::Imp(attr, owner));
    case sdaiREAL:
    case sdaiNUMBER:
      return std::make_unique<STPIF::AttrReal>(new STPIF::AttrReal::Imp(attr, owner));
    case sdaiBOOLEAN:
      return std::make_unique<STPIF::AttrBool>(new STPIF::AttrBool::Imp(attr, owner));
    case sdaiLOGICAL:
      return std::make_unique<STPIF::AttrLogical>(new STPIF::AttrLogical::Imp(attr, owner));
    case sdaiSTRING:
      return std::make_unique<STPIF::AttrStr>(new STPIF::AttrStr::Imp(attr, owner));
    case sdaiBINARY:
      return std::make_unique<STPIF::AttrBinary>(new STPIF::AttrBinary::Imp(attr, owner));
    case sdaiENUMERATION:
      return std::make_unique<STPIF::AttrEnum>(new STPIF::AttrEnum::Imp(attr, owner));
    case sdaiINSTANCE:
      return std::make_unique<STPIF::AttrInst>(new STPIF::AttrInst::Imp(attr, owner));
    case sdaiSELECT:
      return std::make_unique<STPIF::AttrSelect>(new STPIF::AttrSelect::Imp(attr, owner));
    default:
      throw std::runtime_error(std::string("no scalar wrapper for ") + attr->Name());
  }
}

template <class T>
T& As(STPIF::Attr& attr) {
  T* typed = dynamic_cast<T*>(&attr);
  if (typed == nullptr) throw std::runtime_error("the wrapper is of another kind");
  return *typed;
}

}  // namespace STPIFTEST
