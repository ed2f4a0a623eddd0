// What the dialog tests share beside the document tests' support (fixtures, readable texts, the failed assertion's
// expression): the current language, a recording callback of the creation dialogs, and the instances of a type in a
// model.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../../Doc/tests/AppTestSupport.h"
#include "App/DlgAddSpatialLogic.h"
#include "Lib3d/Base/Exception.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValInt.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace DLGTEST {

using APPTEST::FailedAssertion;
using APPTEST::Fixture;
using APPTEST::SharedData;

inline void SetLanguage(int language) { GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"Language")->SetValue(language); }

// The message of the VelaException (or other GE3D::Exception) the call throws; "<none>" when it throws none.
template <class Call>
CString ErrorOf(Call&& call) {
  try {
    call();
  } catch (const GE3D::Exception& e) {
    return e.GetMessage();
  }
  return L"<none>";
}

// The three creation callbacks, recording each call as "<operation> <parent> <name> <number>" and answering the
// next id; a text in m_throw is thrown instead.
class RecordingCreator : public DlgAddSiteIF, public DlgAddBuildingIF, public DlgAddStoreyIF {
 public:
  int DlgAddSiteIF_Execute(int projectId, const CString& name) override {
    return Record(L"site", projectId, name, 0.0);
  }
  int DlgAddBuildingIF_Execute(int siteId, const CString& name, double groundLevel) override {
    return Record(L"building", siteId, name, groundLevel);
  }
  int DlgAddStoreyIF_Execute(int buildingId, double level, const CString& name) override {
    return Record(L"storey", buildingId, name, level);
  }

  std::vector<CString> m_calls;
  CString m_throw;
  int m_nextId = 100;

 private:
  int Record(const wchar_t* what, int parent, const CString& name, double number) {
    CString call;
    call.Format(L"%s %d %s %.1f", what, parent, name.GetString(), number);
    m_calls.push_back(call);
    if (!m_throw.IsEmpty()) throw m_throw;
    return m_nextId++;
  }
};

// Makes the current model's length unit, the SI length unit #81 of the fixtures, the metre with the prefix given
// (L"MILLI", L"CENTI"), or the metre itself for L"": the unit then becomes an area unit, and a model that names no
// length unit counts in metres.
inline void SetModelLengthPrefix(STPIF::STPHelper* helper, const wchar_t* prefix) {
  STPIF::Instance* unit = helper->FindInstanceById(81);
  unit->SetEnum(L"UnitType", *prefix ? L"LENGTHUNIT" : L"AREAUNIT");
  if (*prefix) unit->SetEnum(L"Prefix", prefix);
}

// The live instances of the type (and its subtypes) in load order.
inline std::vector<STPIF::Instance*> InstancesOf(STPIF::STPHelper* helper, const CString& type) {
  return helper->GetDataInstMgr()->FindInstances(type, true);
}

}  // namespace DLGTEST
