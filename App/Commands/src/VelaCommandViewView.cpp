// The operations on the active 3D view as commands, and the regeneration of given instances.
#include "App/VelaCommandViewView.h"

#include <wx/docview.h>

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "App/VelaAppAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaModelChange.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibGL/Config.h"
#include "LibGL/GLView3d.h"
#include "LibGL/MeshA.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMVGL/MVGLView.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The active view when it is a 3D view of the application (section, plan and elevation views included).
MVGL::MVGLView* Active3DView() {
  wxView* view = GetActiveMVView();
  auto* glView = dynamic_cast<MVGL::MVGLView*>(view);
  return glView && dynamic_cast<VelaMVViewIF*>(view) ? glView : nullptr;
}

CString BetweenZeroAnd(int last) {
  CString text;
  text.Format(L"The input number must be between zero and %d.", last);
  return text;
}

// "DisplayAnimation" off while the action runs, so that the view jumps instead of animating; the display settings
// read again before and after.
template <class Action>
void WithoutAnimation(Action action) {
  {
    SysValBoolRestorer animation(L"DisplayAnimation");
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
    GL3D::Config::ReadSysVal();
    action();
  }
  GL3D::Config::ReadSysVal();
}

}  // namespace

SysValBoolRestorer::SysValBoolRestorer(const CString& name)
    : m_name(name), m_value(GLOBAL::SysValHelper::GetBool(name)) {}

SysValBoolRestorer::~SysValBoolRestorer() { GLOBAL::SysValHelper::SetBool(m_name, m_value); }

int ElevationViewDirection(const GE3D::Vector3d& z) {
  const std::array<std::pair<int, double>, 4> candidates{
      {{2, z.x}, {3, -z.x}, {5, z.y}, {4, -z.y}},
  };
  auto best = candidates.begin();
  for (auto it = candidates.begin() + 1; it != candidates.end(); ++it) {
    if (it->second > best->second) best = it;
  }
  return best->first;
}

VelaCommandViewViewDirection::VelaCommandViewViewDirection() : m_query(this, nullptr, L"Input the view direction.") {
  m_query.SetAllowed(0, kViewDirectionEnd - 1, BetweenZeroAnd(kViewDirectionEnd - 1));
}

int VelaCommandViewViewDirection::QueryEnd() {
  int code = m_query.GetValue();
  wxView* active = GetActiveMVView();
  MVGL::MVGLView* view = Active3DView();
  if (!view) return 0;
  const auto* velaView = dynamic_cast<VelaMVViewIF*>(active);
  if (code == kViewDirectionIsometric) {
    switch (velaView->VelaMVViewIF_GetSectionKind()) {
      case VelaMVViewIF::SectionKind::kPlan:
        code = kViewDirectionTop;
        break;
      case VelaMVViewIF::SectionKind::kElevation: {
        // An elevation without planes keeps the isometric view.
        const std::vector<GE3D::Matrix3d> frames = velaView->VelaMVViewIF_GetClipPlaneFrames();
        if (!frames.empty()) {
          const GE3D::Matrix3d& frame = frames.front();
          code = ElevationViewDirection(GE3D::Vector3d(frame.entry[0][2], frame.entry[1][2], frame.entry[2][2]));
        }
        break;
      }
      default:
        break;
    }
  }
  if (code > kViewDirectionIsometric && code < kViewDirectionEnd - 1) {
    // A standard direction (+X to -Z) shows the whole model, as the isometric one does: the turn alone kept the
    // centre and the zoom of the direction before, which left "+Z" in a new port of four off-centre and cut off.
    WithoutAnimation([&] {
      view->GetEngine()->CheangeViewDirection(&code);
      view->GetEngine()->ZoomAll();
    });
  } else {
    view->GetEngine()->CheangeViewDirection(&code);
  }
  view->GLView3dIF_Redraw();
  return 0;
}

VelaCommandViewViewProjection::VelaCommandViewViewProjection() : m_query(this, nullptr, L"Input the view direction.") {
  m_query.SetAllowed(0, kProjectionEnd - 1, BetweenZeroAnd(kProjectionEnd - 1));
}

int VelaCommandViewViewProjection::QueryEnd() {
  const int projection = m_query.GetValue();
  MVGL::MVGLView* view = Active3DView();
  WithoutAnimation([&] {
    if (!view) return;
    view->GetEngine()->ChangeProjection(&projection);
    view->GLView3dIF_Redraw();
  });
  return 0;
}

VelaCommandViewViewShadeMode::VelaCommandViewViewShadeMode() : m_query(this, nullptr, L"Input the shade mode.") {
  m_query.SetAllowed(0, kShadeModeEnd - 1, L"The input number must be between zero and two.");
}

int VelaCommandViewViewShadeMode::QueryEnd() {
  const int mode = m_query.GetValue();
  if (MVGL::MVGLView* view = Active3DView()) {
    view->GetEngine()->SetShadeMode(&mode);
    view->GLView3dIF_Redraw();
  }
  return 0;
}

VelaCommandViewViewDivideViewPort::VelaCommandViewViewDivideViewPort()
    : m_query(this, nullptr, L"Input the number of views.") {
  // The engine lays out one to four ports.
  m_query.SetAllowed(1, 4, L"The number of viewports must be between one and four.");
}

int VelaCommandViewViewDivideViewPort::QueryEnd() {
  const int count = m_query.GetValue();
  if (MVGL::MVGLView* view = Active3DView()) {
    const std::int64_t ports = count;
    view->GetEngine()->DivideViewPort(&ports);
    view->GLView3dIF_Redraw();
  }
  return 0;
}

VelaCommandViewViewZoom::VelaCommandViewViewZoom(const std::vector<STPIF::Instance*>& instances)
    : m_query(this, nullptr, L"Select the object to zoomin in the view.", 0, 0,
              COMMAND::CommandMgrIFDoc::kSelectionMainView) {
  if (instances.empty()) return;
  m_query.SetObjects(std::vector<ABSTRUCT::OBJECT*>(instances.begin(), instances.end()));
  m_query.SetAnswered(true);
}

int VelaCommandViewViewZoom::QueryEnd() {
  std::vector<STPIF::Instance*> instances;
  for (ABSTRUCT::OBJECT* object : m_query.GetObjects()) {
    if (auto* instance = dynamic_cast<STPIF::Instance*>(object)) instances.push_back(instance);
  }
  // The view in front (a plan, elevation or section view too); the main 3D view when no 3D view is in front.
  MVGL::MVGLView* view = Active3DView();
  if (!view) view = GetVelaMVView3DMain();
  if (!instances.empty()) {
    if (auto* velaView = dynamic_cast<VelaMVViewIF*>(view))
      velaView->VelaMVViewIF_SetSelectStateAll(GL3D::MeshA::kStateNormal);
    for (STPIF::Instance* instance : instances) {
      for (GL3D::MeshA* mesh : GetMeshesOfInstance(instance)) mesh->m_state = GL3D::MeshA::kStateSelected;
    }
  }
  const int fitSelection = 0;
  view->GetEngine()->CheangeViewDirection(&fitSelection);
  view->GLView3dIF_Redraw();
  return 0;
}

VelaCommandViewViewClipPlaneAdd::VelaCommandViewViewClipPlaneAdd()
    : m_origin(this, nullptr, L"Input the origin of the clip plane."),
      m_direction(new COMMAND::QueryPoint3d(this, &m_origin, L"Input the direction of the clip plane.")) {}

int VelaCommandViewViewClipPlaneAdd::SetQueryPoint3d(COMMAND::QueryPoint3d* query, const GE3D::Point3d& value,
                                                     const std::vector<ABSTRUCT::OBJECT*>& picked) {
  // The normal points from the second point back to the origin: a second point on the origin gives none.
  if (query == m_direction && !GE3D::Line3d::SanityCheck(m_origin.GetValue(), value)) {
    if (COMMAND::CommandMgrIFFrm* frame = m_pCommandMgr ? m_pCommandMgr->GetFrame() : nullptr)
      frame->PrintMessage(GetVelaMsg(L"MSG_CLIP_PLANE_POINTS_DIFFER"));
    return kRefused;
  }
  return VelaCommandViewViewA::SetQueryPoint3d(query, value, picked);
}

int VelaCommandViewViewClipPlaneAdd::QueryEnd() {
  const GE3D::Point3d origin = m_origin.GetValue();
  // The normal points from the second point back to the origin (the second point was refused on the origin).
  const GE3D::UnitVector3d normal(origin - m_direction->GetValue());
  if (MVGL::MVGLView* view = Active3DView()) view->AddClipPlane(origin, normal);
  return 0;
}

int VelaCommandViewViewRedraw::QueryEnd() {
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
  return 0;
}

int VelaCommandViewViewRegen::QueryEnd() {
  RecreateVisualDataAll();
  return 0;
}

void CmdRegen::Regen(std::vector<STPIF::Instance*> instances) {
  std::vector<STPIF::Instance*> products;
  std::unordered_set<const STPIF::Instance*> taken;
  auto add = [&](STPIF::Instance* instance) {
    if (taken.insert(instance).second) products.push_back(instance);
  };
  // The undeleted elements of the relations of the kind whose relating attribute is the storey.
  auto addRelated = [&](const STPIF::Instance* storey, const wchar_t* relation, const wchar_t* relating,
                        const wchar_t* related) {
    for (const auto& [sdai, candidate] : m_model->GetDataInstMgr()->GetInstances()) {
      if (!candidate || candidate->IsDeleted() || !candidate->IsDerivedFrom(relation)) continue;
      const STPIF::Instance* structure = candidate->GetInstance(relating);
      if (structure != storey || structure->IsDeleted()) continue;
      GE3D_ASSERT_AT(candidate->FindAttrAggr(related) != nullptr, L"RelatedObjects", L"", L"operator ()");
      for (STPIF::Instance* element : candidate->GetInstances(related)) {
        if (element && !element->IsDeleted()) add(element);
      }
    }
  };
  for (STPIF::Instance* instance : instances) {
    if (!instance || instance->IsDeleted()) continue;
    if (instance->IsDerivedFrom(L"IFCBUILDINGSTOREY")) {
      addRelated(instance, L"IfcRelContainedInSpatialStructure", L"RelatingStructure", L"RelatedElements");
      addRelated(instance, L"IfcRelAggregates", L"RelatingObject", L"RelatedObjects");
    } else {
      add(instance);
    }
  }
  // Nothing left (the instances of a deletion): the whole model.
  MeshProductsAgain(products);
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->UpdateAllViews();
  SetStatusMessage(L"MSG_FINISHED");
}

void RegenInstances(const std::vector<STPIF::Instance*>& instances) {
  if (instances.size() == 1 && instances.front()) {
    const CString& entity = instances.front()->GetEntName();
    for (const wchar_t* whole : {L"IfcProject", L"IfcSite", L"IfcBuilding"}) {
      if (entity.CompareNoCase(whole) == 0) {
        RecreateVisualDataAll();
        return;
      }
    }
  }
  CmdRegen(GetSTPHelper()).Regen(instances);
}

void RegenInstancesByIds(const std::vector<int>& ids) {
  STPIF::STPHelper* model = GetSTPHelper();
  std::vector<STPIF::Instance*> instances;
  for (const int id : ids) {
    STPIF::Instance* instance = model->FindInstanceById(id);
    if (instance && !instance->IsDeleted()) instances.push_back(instance);
  }
  // Ids that all name nothing make nothing again; no ids at all make the whole model again.
  if (!ids.empty() && instances.empty()) return;
  RegenInstances(instances);
}
