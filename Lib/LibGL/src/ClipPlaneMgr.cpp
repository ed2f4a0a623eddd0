// The section planes of a view: their placement from the user handles, their capping, numbering and rebuild.
#include "LibGL/ClipPlaneMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/ClipPlaneMaker.h"
#include "LibGL/Config.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/ToolMgr.h"

namespace GL3D {

// ----- ClipPlane -----

ClipPlane::ClipPlane(Model* docModel, Model* cappingModel, ClipPlaneMgrIF* owner, int number,
                     const GE3D::Point3d& origin, const GE3D::UnitVector3d& normal, bool showHandle)
    : m_pOwner(owner), m_number(number), m_pDocModel(docModel), m_pCappingModel(cappingModel) {
  m_pHandle = m_pOwner->ClipPlaneMgrIF_AddUserHandle();
  GE3D_ASSERT_AT(m_pHandle != nullptr, L"handle", L"", L"ClipPlane");
  // The destructor doesn't run for an object whose constructor throws, so the catch block has to
  // give back the caps and the handle itself.
  try {
    m_pHandle->m_position = origin;
    const GE3D::Plane plane(origin, normal);
    m_pHandle->m_orientation = GE3D::Quaternion(plane.GetMatrix3d());
    m_pHandle->m_children.push_back(this);
    m_pHandle->m_bShown = showHandle;
    Update();
  } catch (...) {
    RetireCaps();
    m_pOwner->ClipPlaneMgrIF_DeleteTool(m_pHandle);
    throw;
  }
}

ClipPlane::~ClipPlane() {
  m_pOwner->ClipPlaneMgrIF_DeleteTool(m_pHandle);
  RetireCaps();
}

// The third column of the handle's rotation, negated, becomes the plane's normal: a handle
// pointing along (0,0,1) gives (0,0,-1). The x and y axes are derived from that normal alone, so
// turning the handle about its own axis leaves the matrix unchanged and Update sees no move.
GE3D::Matrix3d ClipPlane::GetMatrix() const {
  const GE3D::Matrix3d r = m_pHandle->m_orientation.getMatrix3d();
  GE3D::Vector3d z(-r.entry[0][2], -r.entry[1][2], -r.entry[2][2]);
  const GE3D::UnitVector3d n(z);
  GE3D::Vector3d x;
  GE3D::Vector3d y;
  GE3D::GetArbitraryAxis(n, x, y);
  GE3D::Matrix3d m;
  m.setCoordSystem(m_pHandle->m_position, x, y, n);
  return m;
}

GE3D::Plane ClipPlane::GetPlane() const { return GE3D::Plane(GetMatrix()); }

void ClipPlane::OnMouseMove(unsigned, ClientPoint) {
  if (m_pHandle->IsDragging()) Update();
}

void ClipPlane::RetireCaps() {
  // Clearing the list after Free keeps a second call, such as the destructor's after Update, from
  // freeing the same meshes twice.
  if (m_pCappingModel) m_pCappingModel->Free(m_cappingMeshes);
  m_cappingMeshes.clear();
}

void ClipPlane::Update() {
  const GE3D::Matrix3d m = GetMatrix();
  if (m_bPlaced) {
    // The comparison is with the last placement accepted, not with the last call, so small steps
    // add up: at 0.4 of the tolerance per move, the first two return early and the third, at 1.2,
    // caps again.
    const double tol = GTOL::kDefault.GetSclTol();
    bool same = true;
    for (int i = 0; i < 4 && same; ++i) {
      for (int j = 0; j < 4 && same; ++j) same = std::fabs(m.entry[i][j] - m_placement.entry[i][j]) <= tol;
    }
    if (same) return;
  }
  // The caps of the earlier placement would stay drawn where the plane no longer is.
  RetireCaps();
  m_placement = m;
  m_bPlaced = true;
  const Config::ViewConfig& view = *GetConfig().m_pView;
  const bool edges = view.m_Displays[Config::ViewConfig::kDisplayCappingEdges];
  const bool faces = view.m_Displays[Config::ViewConfig::kDisplayCappingFaces];
  // The placement counts as done even with both displays off: a later Update at the same place
  // returns early, and newly made planes, as in RebuildClipPlanes, are what pick up changed
  // displays.
  if (!edges && !faces) return;
  std::vector<MeshA*> made;
  UTIL::ProgressBarIF1* const sink = m_pOwner->ClipPlaneMgrIF_GetProgressBarIF();
  bool stopped = false;
  try {
    ClipPlaneMakerSimple simple(m_pCappingModel, m_pOwner, m, edges, faces);
    // Facets the plane reaches but from which the first maker gets no closed outline; the second
    // maker hands them to the owner.
    std::vector<Facet*> left;
    simple.Make(made, m_pDocModel, left);
    stopped = simple.WasStopped();
    if (!stopped) {
      ClipPlaneMakerOss oss(m_pCappingModel, m_pOwner, m, edges, faces);
      oss.Make(made, left);
      // The window's capping breaks off at the same flag.
      stopped = sink && sink->ProgressBarIF1_IsFlagSet();
    }
  } catch (...) {
    m_pCappingModel->Free(made);
    m_bPlaced = false;  // the next update tries again
    throw;
  }
  if (stopped) {
    // A cut given up at Cancel leaves no caps, and the next update caps again.
    m_pCappingModel->Free(made);
    m_bPlaced = false;
    return;
  }
  // The member takes the meshes only once both makers are through; until then they belong to the
  // local list, which the failure and Cancel paths free.
  m_cappingMeshes = std::move(made);
}

// ----- ClipPlaneMgr -----

ClipPlaneMgr::ClipPlaneMgr(ClipPlaneMgrIF* owner) : m_pOwner(owner), m_model(std::make_unique<Model>(&m_noUndo)) {}

ClipPlaneMgr::~ClipPlaneMgr() {
  // Each plane frees its caps in m_model and its handle through the owner, so the planes go before
  // the model and while the owner still lives.
  for (ClipPlane* plane : m_ClipPlanes) delete plane;
  m_ClipPlanes.clear();
  m_model.reset();
}

int ClipPlaneMgr::AddClipPlane(const GE3D::Point3d& origin, const GE3D::UnitVector3d& normal, bool showHandle) {
  GE3D_ASSERT_AT(m_ClipPlanes.size() < GetPlaneNos().size(), L"m_ClipPlanes.size() < GetPlaneNos().size()", L"",
                 L"AddClipPlane");
  // Counting on from the last plane keeps numbers unique and ascending: with 0, 1, 2 and 1
  // deleted, the next is 3, where the list's size would give 2 again.
  const int number = m_ClipPlanes.empty() ? 0 : m_ClipPlanes.back()->GetNumber() + 1;
  m_ClipPlanes.reserve(m_ClipPlanes.size() + 1);  // the plane is not lost between its making and the append
  m_ClipPlanes.push_back(
      new ClipPlane(m_pOwner->ClipPlaneMgrIF_GetModel(), m_model.get(), m_pOwner, number, origin, normal, showHandle));
  return number;
}

void ClipPlaneMgr::DeleteClipPlane(int number) {
  const auto clip = std::find_if(m_ClipPlanes.begin(), m_ClipPlanes.end(),
                                 [&](const ClipPlane* p) { return p->GetNumber() == number; });
  GE3D_ASSERT_AT(clip != m_ClipPlanes.end(), L"clip != m_ClipPlanes.end()", L"", L"DeleteClipPlane");
  ClipPlane* plane = *clip;
  // Taken off the list first, so that calls the destructor makes to the owner never meet a dying
  // plane in it.
  m_ClipPlanes.erase(clip);
  delete plane;
}

void ClipPlaneMgr::DeleteAllClipPlanes() {
  // The numbers are copied because DeleteClipPlane erases from the list this loop would be
  // walking.
  std::vector<int> numbers;
  for (const ClipPlane* plane : m_ClipPlanes) numbers.push_back(plane->GetNumber());
  for (int number : numbers) DeleteClipPlane(number);
}

// Planes and handle visibility are read before the deletion takes the handles away. Numbering
// restarts at 0, so 0, 2, 3 become 0, 1, 2.
void ClipPlaneMgr::RebuildClipPlanes() {
  std::vector<std::pair<GE3D::Plane, bool>> kept;
  for (const ClipPlane* plane : m_ClipPlanes) kept.emplace_back(plane->GetPlane(), plane->GetHandle()->m_bShown);
  DeleteAllClipPlanes();
  for (const auto& [plane, shown] : kept) {
    // GetPlane's normal is opposite to the one AddClipPlane takes; without the sign change each
    // rebuild would flip the section to the other side.
    AddClipPlane(plane.GetOrigin(), GE3D::UnitVector3d(plane.normal * -1.0), shown);
  }
}

std::vector<GE3D::Plane> ClipPlaneMgr::GetPlanes() const {
  std::vector<GE3D::Plane> planes;
  planes.reserve(m_ClipPlanes.size());
  for (const ClipPlane* plane : m_ClipPlanes) planes.push_back(plane->GetPlane());
  return planes;
}

}  // namespace GL3D
