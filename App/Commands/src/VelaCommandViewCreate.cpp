// The view creation commands and their workers.
#include "App/VelaCommandViewCreate.h"

#include <wx/docview.h>

#include <optional>

#include "App/DlgAddPlan.h"
#include "App/DlgAddSection.h"
#include "App/TreeNodeView.h"
#include "App/TreeNodeViewGroup.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaLongTask.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreePaneIF.h"
#include "App/VelaUtilTimer.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The view templates' keys.
constexpr int kTemplate3D = 0;
constexpr int kTemplatePlan = 1;
constexpr int kTemplateElevation = 2;
constexpr int kTemplateSection = 3;

// The active document's undo recording off for the scope: opening and feeding a view is no step of the model.
class NoUndoScope {
 public:
  NoUndoScope() {
    if (VelaMVDoc* doc = GetActiveVelaMVDoc(); doc && doc->GetUndoMgr()) m_scope.emplace(*doc->GetUndoMgr());
  }

 private:
  std::optional<UTIL::DocUndoMgr::DisableScope> m_scope;
};

// "There's no %s." with the text.
VelaException NotFound(const CString& what) {
  CString text;
  text.Format(GetVelaMsg(L"MSG_NOT_FOUND").GetString(), what.GetString());
  return VelaException(text);
}

// The frame moved by the offset along its z axis.
GE3D::Matrix3d Moved(GE3D::Matrix3d frame, double offset) {
  frame.setOrigin(frame.getOrigin() + frame.getZAxis() * offset);
  return frame;
}

// The dialogs' offsets are millimetres, whatever the model counts in: the factor that makes them model units.
double OffsetScale() { return LIBIFC::LengthUnitScaleFromMillimetres(GetSTPHelper()); }

// The one group of the class in the active model's tree (assertion "viewGroups.size() == 1"); "Open a ifc file."
// without an active model.
template <class Group>
UTIL::TreeNode* TheViewGroup() {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaMVDoc* doc = context ? context->GetActiveVelaMVDoc() : nullptr;
  if (!doc || !doc->m_velaDocument) throw VelaException(L"Open a ifc file.");
  UTIL::TreeNode* root =
      doc->m_velaDocument->GetDatabase() ? doc->m_velaDocument->GetDatabase()->GetRootNode() : nullptr;
  std::vector<UTIL::TreeNode*> groups;
  CollectViewGroups<Group>(root, groups);
  GE3D_ASSERT_IMPL(groups.size() == 1, L"viewGroups.size() == 1", L"");
  return groups.front();
}

// Opens a view of the template over the active document, feeds it and adds its node under the one group of the
// class; a view that fails while it is fed is closed again.
template <class Group, class Node>
void OpenViewAndAddTreeNode(int key, const CString& name, bool orthographic, const GE3D::Matrix3d* work,
                            const std::vector<GE3D::Matrix3d>& frames, std::optional<int> aids) {
  const wchar_t* kind = key == kTemplatePlan ? L"plan" : key == kTemplateElevation ? L"elevation" : L"section";
  UTIL::TreeNode* group = TheViewGroup<Group>();
  // The cut through every element's solids is the long part (the capping): the status bar's Cancel, or the quit,
  // stops it, and the view goes again.
  VelaLongTask task(kind, L"The " + CString(kind) + L" view \"" + name + L"\": cutting the elements");
  task.Step(0.0);
  VelaMVViewIF* view = CreateNewView(key, name);
  try {
    auto* section = dynamic_cast<VelaMVViewSectionIF*>(view);
    GE3D_ASSERT(section);
    section->VelaMVViewSectionIF_SetProjection(orthographic ? 1 : 0);
    if (work) section->VelaMVViewSectionIF_SetSectionMatrix(*work);
    section->VelaMVViewSectionIF_SetClipPlanes(frames);
    if (aids) {
      section->VelaMVViewSectionIF_AddAids(*aids);
      // Fitted again with the aids: the grid lines and tags reach past the model.
      section->VelaMVViewSectionIF_SetProjection(orthographic ? 1 : 0);
    }
    task.Step(1.0);
  } catch (...) {
    // No window the tree does not know: the view goes again, then the error goes on.
    if (auto* opened = dynamic_cast<wxView*>(view); opened && opened->GetFrame()) opened->GetFrame()->Close(true);
    throw;
  }
  auto* node = new Node(group, view, name);
  if (VelaTreePaneIF* pane = GetVelaAppContext()->GetTreePane()) pane->AddTreeNode(node);
}

// The live instances of the current model of the type or a subtype.
bool HasInstanceOf(const CString& type) {
  for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(type)) return true;
  }
  return false;
}

}  // namespace

void CreatePlanViewAndAddTreeNode::DlgAddPlanIF_Execute(const CString& name, bool upperOn, int upperId,
                                                        double upperOffset, int workId, double workOffset, bool lowerOn,
                                                        int lowerId, double lowerOffset, bool /*negate*/,
                                                        bool orthographic) {
  const VelaUtilTimer timer{CString()};
  const NoUndoScope noUndo;
  STPIF::STPHelper* model = GetSTPHelper();
  const LIBIFC::LIBIFCCommon common(model);
  const double scale = OffsetScale();
  auto storeyFrame = [&](int id, double offset) {
    const STPIF::Instance* storey = model->FindInstanceById(id);
    CString what;
    what.Format(L"IfcBuildingStorey(#%d)", id);
    if (!storey) throw NotFound(what);
    const STPIF::Instance* placement = storey->GetInstance(L"ObjectPlacement");
    if (!placement) {
      CString text;
      text.Format(GetVelaMsg(L"MSG_STOREY_WITHOUT_PLACEMENT").GetString(), id);
      throw VelaException(text);
    }
    return Moved(common.GetMatrix3d(placement), offset * scale);
  };
  std::vector<GE3D::Matrix3d> frames;
  std::vector<double> heights;
  if (upperOn) {
    frames.push_back(storeyFrame(upperId, upperOffset));
    heights.push_back(frames.back().getOrigin().z);
  }
  const GE3D::Matrix3d work = storeyFrame(workId, workOffset);
  heights.push_back(work.getOrigin().z);
  if (lowerOn) {
    // Facing down: the y and z axes reversed.
    GE3D::Matrix3d lower = storeyFrame(lowerId, lowerOffset);
    GE3D::Point3d origin;
    GE3D::Vector3d x, y, z;
    lower.getCoordSystem(origin, x, y, z);
    lower.setCoordSystem(origin, x.normalized(), y.normalized() * -1.0, z.normalized() * -1.0);
    frames.push_back(lower);
    heights.push_back(lower.getOrigin().z);
  }
  for (size_t i = 1; i < heights.size(); ++i) {
    if (heights[i] > heights[i - 1]) throw VelaException(L"Upper clipping plane >= Work plane >= Lower clipping plane");
  }
  OpenViewAndAddTreeNode<TreeNodeViewGroupPlan, TreeNodeViewPlan>(kTemplatePlan, name, orthographic, &work, frames,
                                                                  workId);
}

CreateElevationViewAndAddTreeNode::CreateElevationViewAndAddTreeNode()
    : m_common(std::make_unique<LIBIFC::LIBIFCCommon>(GetSTPHelper())),
      m_interop(std::make_unique<LIBIFC::IfcGe3dInterop>(m_common.get())) {
  m_interop->ReadUnits();
}

CreateElevationViewAndAddTreeNode::~CreateElevationViewAndAddTreeNode() = default;

GE3D::Matrix3d CreateElevationViewAndAddTreeNode::GetAxisFrame(int axisId, double offset, bool keep,
                                                               bool negate) const {
  const STPIF::Instance* axis = GetSTPHelper()->FindInstanceById(axisId);
  if (!axis) {
    CString what;
    what.Format(L"IfcGridAxis(#%d)", axisId);
    throw NotFound(what);
  }
  const STPIF::Instance* curve = axis->GetInstance(L"AxisCurve");
  std::vector<std::unique_ptr<GE3D::Curve2d>> curves;
  if (curve) {
    for (GE3D::Curve2d* converted : m_interop->GetGeometory2d(curve)) curves.emplace_back(converted);
  }
  if (curves.empty()) throw VelaException(L"There's no curve in the axisCurve of the IfcGridAxis");
  const double start = curves.front()->GetParamDomain().m_min;
  const GE3D::Point2d point = curves.front()->GetPtByParam(start);
  const GE3D::Vector2d tangent = curves.front()->FirstDerivative(start);
  // The curve lies in its grid's coordinates: placed as the grid draws it.
  const STPIF::Instance* grid = FindIfcGridOfAxis(axis);
  const STPIF::Instance* placement = grid ? grid->GetInstance(L"ObjectPlacement") : nullptr;
  const GE3D::Matrix3d gridPlacement = placement ? m_common->GetMatrix3d(placement) : GE3D::Matrix3d();
  GE3D::Point3d origin(point.x, point.y, 0.0);
  origin.transformBy(gridPlacement);
  GE3D::Point3d ahead(point.x + tangent.x, point.y + tangent.y, 0.0);
  ahead.transformBy(gridPlacement);
  GE3D::Vector3d d = ahead - origin;
  if (negate) d = d * -1.0;
  if (!keep) {
    d = d * -1.0;
    offset = -offset;
  }
  GE3D::Vector3d xAxis(d.x, d.y, 0.0);
  xAxis.normalize();
  const GE3D::Vector3d normal = xAxis.crossProduct(GE3D::Vector3d(0.0, 0.0, 1.0));
  GE3D::Matrix3d frame;
  frame.setCoordSystem(GE3D::Point3d(origin.x, origin.y, 0.0) + normal * offset, xAxis, GE3D::Vector3d(0, 0, 1),
                       normal);
  return frame;
}

void CreateElevationViewAndAddTreeNode::DlgAddPlanIF_Execute(const CString& name, bool upperOn, int upperId,
                                                             double upperOffset, int workId, double workOffset,
                                                             bool lowerOn, int lowerId, double lowerOffset, bool negate,
                                                             bool orthographic) {
  const NoUndoScope noUndo;
  const double scale = OffsetScale();
  std::vector<GE3D::Matrix3d> frames;
  if (upperOn) frames.push_back(GetAxisFrame(upperId, upperOffset * scale, true, negate));
  const GE3D::Matrix3d work = GetAxisFrame(workId, workOffset * scale, true, negate);
  if (lowerOn) frames.push_back(GetAxisFrame(lowerId, lowerOffset * scale, false, negate));
  OpenViewAndAddTreeNode<TreeNodeViewGroupElevation, TreeNodeViewElevation>(kTemplateElevation, name, orthographic,
                                                                            &work, frames, workId);
}

void AddSection::DlgAddSection_Execute(const CString& name, bool frontOn, double frontOffset, bool backOn,
                                       double backOffset, const GE3D::Matrix3d& workPlane, bool orthographic,
                                       bool /*negate*/) {
  if (frontOn && backOn && !(backOffset < frontOffset)) throw VelaException(L"offsetFront > offsetBack");
  const NoUndoScope noUndo;
  const double scale = OffsetScale();
  std::vector<GE3D::Matrix3d> frames;
  if (frontOn) frames.push_back(Moved(workPlane, frontOffset * scale));
  if (backOn) {
    // Facing the other way: the x and z axes reversed.
    GE3D::Matrix3d back = Moved(workPlane, backOffset * scale);
    GE3D::Point3d origin;
    GE3D::Vector3d x, y, z;
    back.getCoordSystem(origin, x, y, z);
    back.setCoordSystem(origin, x * -1.0, y, z * -1.0);
    frames.push_back(back);
  }
  OpenViewAndAddTreeNode<TreeNodeViewGroupSection, TreeNodeViewSection>(kTemplateSection, name, orthographic, nullptr,
                                                                        frames, std::nullopt);
}

int VelaCommandViewViewPlan::QueryEnd() {
  if (!HasInstanceOf(L"IfcBuildingStorey")) throw NotFound(L"IfcBuildingStorey");
  CreatePlanViewAndAddTreeNode worker;
  DlgAddPlan dialog(DlgAddPlanLogic::kPlan, &worker);
  // Cancel (or Escape) cancels the command: its caller learns it was not carried out.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  return 0;
}

int VelaCommandViewViewElevation::QueryEnd() {
  if (!HasInstanceOf(L"IfcGridAxis")) throw NotFound(L"IfcGridAxis");
  CreateElevationViewAndAddTreeNode worker;
  DlgAddPlan dialog(DlgAddPlanLogic::kElevation, &worker);
  // Cancel (or Escape) cancels the command: its caller learns it was not carried out.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  return 0;
}

int VelaCommandViewViewSection::QueryEnd() {
  if (!GetActiveMVView()) throw VelaException(L"Open a ifc file.");
  AddSection worker;
  DlgAddSection dialog(&worker);
  // Cancel (or Escape) cancels the command: its caller learns it was not carried out.
  if (dialog.DoModal() != wxID_OK) throw VelaExceptionCanceled();
  return 0;
}

int VelaCommandViewView3d::QueryEnd() {
  UTIL::TreeNode* group = TheViewGroup<TreeNodeViewGroupViews>();
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  VelaMVViewIF* view = CreateNewView(kTemplate3D, L"3D");
  NoUndoScope noUndo;
  auto* node = new TreeNodeView3D(group, view);
  if (VelaTreePaneIF* pane = GetVelaAppContext()->GetTreePane()) pane->AddTreeNode(node);
  doc->UpdateAllViews();
  return 0;
}
