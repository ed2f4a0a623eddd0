// The add-instance dialog's offered names and OK.
#include "App/DlgAddInstanceLogic.h"

#include <algorithm>
#include <map>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDialogAccess.h"
#include "App/VelaIfcAccess.h"
#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/STPHelper.h"

DlgAddInstanceLogic::DlgAddInstanceLogic(STPIF::STPHelper* helper, std::vector<CString> baseTypes, bool showCount)
    : m_helper(helper), m_baseTypes(std::move(baseTypes)), m_showCount(showCount) {}

std::vector<CString> GetOfferedEntityNames(STPIF::STPHelper* helper, const std::vector<CString>& baseTypes) {
  std::vector<CString> names = GetEntityNamesSorted();
  if (baseTypes.empty()) return names;
  std::map<std::wstring, const STPIF::Entity*> entities;
  for (const STPIF::Entity* entity : helper->GetEntities()) entities.emplace(entity->GetName().GetString(), entity);
  std::vector<CString> offered;
  for (const CString& name : names) {
    const auto found = entities.find(name.GetString());
    if (found == entities.end()) continue;
    for (const CString& base : baseTypes) {
      if (found->second->IsDerivedFrom(base)) offered.push_back(name);
    }
  }
  return offered;
}

bool IsOfferedEntityName(const std::vector<CString>& names, const CString& text) {
  return std::any_of(names.begin(), names.end(), [&](const CString& name) { return name.CompareNoCase(text) == 0; });
}

void DlgAddInstanceLogic::Start() { m_names = GetOfferedEntityNames(m_helper, m_baseTypes); }

CString DlgAddInstanceLogic::CountRefusal() {
  CString text;
  text.Format(L"The number of instances must be from %d to %d.", kCountMin, kCountMax);
  return text;
}

bool DlgAddInstanceLogic::Ok(const CString& text, double count) {
  if (text.IsEmpty()) {
    VelaMessageBox(GetVelaMsg(L"MSG_THE_PLEASE_SPECIFY_THE_ENTITY_NAME"), MB_OK);
    return false;
  }
  if (!IsOfferedEntityName(m_names, text)) {
    VelaMessageBox(GetVelaMsg(L"MSG_THE_THERES_NO_SUCH_AN_ENTITY_NAME"), MB_OK);
    return false;
  }
  // Enter can press OK before the count's edit has put a typed number back into the range: a count below one
  // (an empty edit, "0") makes nothing and says so, a count above the range makes the most the spin offers.
  unsigned instances = 1;
  if (m_showCount) {
    if (!(count >= kCountMin)) {
      VelaMessageBox(CountRefusal(), MB_OK);
      return false;
    }
    instances = static_cast<unsigned>(std::min<double>(count, kCountMax));
  }
  try {
    m_result = AddInstancesOfType(text, instances);
  } catch (const GE3D::Exception& refusal) {
    // The STEP layer's refusal (an ABSTRACT entity type) is the user's to read; the dialog stays open.
    VelaMessageBox(refusal.GetMessage(), MB_OK);
    return false;
  }
  return true;
}
