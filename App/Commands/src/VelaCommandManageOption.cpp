// The options command.
#include "App/VelaCommandManageOption.h"

#include <algorithm>
#include <unordered_map>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibDlg/DlgOption.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"

// Gathers the option groups of all loaded XML definitions, shows them in one dialog and then
// brings the open documents in line with the options. GetOptionGroups works on clones, so merging
// groups leaves the definitions themselves as they were, and it returns an empty list when there
// is no global state. QueryEnd owns those clones while the dialog is open, then goes through the
// documents, where RecolourDisplayModel rewrites facet colours in place before the views are
// updated.
std::vector<std::unique_ptr<XMLIF::Element>> GetOptionGroups() {
  std::vector<std::unique_ptr<XMLIF::Element>> groups;
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  if (!global || !global->m_pSysValContainer) return groups;
  for (const auto& [app, root] : global->m_pSysValContainer->GetXmlDefs()) {
    if (!root) continue;
    for (const auto& group : root->GetChildren()) {
      if (group->GetTag() != L"Group" || group->GetChildren().empty()) continue;
      const CString name = group->GetAttr(L"Name");
      // Groups of the same name become one: if two definitions each have a group "A" with 2 and 3
      // children, the first is cloned whole and the 3 children are appended to it, giving 5.
      const auto taken = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& other) { return other->GetAttr(L"Name") == name; });
      if (taken == groups.end()) {
        groups.push_back(group->Clone());
      } else {
        for (const auto& child : group->GetChildren()) child->Clone(**taken);
      }
    }
  }
  // Sorted by the caption shown, not by the name used for merging. The stable sort keeps groups of
  // equal caption in the order they were found.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return GLOBAL::GetCaptionAttr(a.get()).Compare(GLOBAL::GetCaptionAttr(b.get())) < 0;
  });
  return groups;
}

// Works in two passes, because a placed facet knows its product but not its representation item:
// the first maps each vertex buffer to the item of its hidden prototype, the second finds the item
// of a visible facet through the buffer they share.
void RecolourDisplayModel(STPIF::STPHelper& model, GL3D::Model& display) {
  // The hidden prototypes show the representation items; their placed copies share their vertex buffers.
  std::unordered_map<const GL3D::VertexBufferStore*, const STPIF::Instance*> itemOfBuffer;
  for (const GL3D::Facet* facet : display.m_facets) {
    const auto* item = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (!facet->IsVisible() && item && facet->m_vboVertex.GetStore() && item->IsDerivedFrom(L"IfcRepresentationItem"))
      itemOfBuffer.emplace(facet->m_vboVertex.GetStore(), item);
  }
  const LIBIFC::LIBIFCCommon common(&model);
  for (GL3D::Facet* facet : display.m_facets) {
    const auto* product = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (!facet->IsVisible() || !product || product->IsDeleted()) continue;
    // Openings and other subtractions are themselves IfcElement subtypes, so they need their own
    // exclusion.
    if (!(product->IsDerivedFrom(L"IfcElement") || product->IsDerivedFrom(L"IfcSite")) ||
        product->IsDerivedFrom(L"IfcFeatureElementSubtraction"))
      continue;
    const auto item = itemOfBuffer.find(facet->m_vboVertex.GetStore());
    if (item == itemOfBuffer.end()) continue;
    // Starts from the present colour, which therefore stays if the lookup leaves the variable
    // untouched.
    DRAWING::Color color = facet->m_color;
    common.GetColorForFace(product, item->second, color);
    facet->m_color = color;
  }
}

int VelaCommandManageOption::QueryEnd() {
  // Read before the dialog can change it: the restart message below is only for a switch from off
  // to on.
  const bool before = IsUseAsComExeServer();
  {
    const std::vector<std::unique_ptr<XMLIF::Element>> groups = GetOptionGroups();
    std::vector<XMLIF::Element*> shown;
    for (const auto& group : groups) shown.push_back(group.get());
    DLG::DlgOption dialog(shown);
    dialog.DoModal();
  }
  // The dialog's result is not consulted, so this runs however it was closed. Documents without an
  // IFC database or display model skip the recolouring but still have their views updated.
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    VelaDbDocument* document = doc->m_velaDocument;
    auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
    if (database && database->m_stp && doc->GetModel()) RecolourDisplayModel(*database->m_stp, *doc->GetModel());
    doc->UpdateAllViews();
  }
  if (VelaAppContextIF* context = GetVelaAppContext()) context->ApplyPaneFonts();
  if (!before && IsUseAsComExeServer()) VelaMessageBox(GetVelaMsg(L"RESTART_AS_ADMIN_FOR_COM_EXE_SERVER"), MB_OK);
  return 0;
}
