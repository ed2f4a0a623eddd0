// The section view.
#include "App/VelaMVViewSection.h"

#include <optional>

#include "App/VelaCommandViewView.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VelaTreeAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Facet.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibStepcode/Instance.h"
#include "Solid/MkFace.h"
#include "Solid/MkPlaneSurface.h"
#include "Solid/MkSolid.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVViewSection, VelaMVView3D);

namespace {

// How far a space's label stands off the plane, along its normal, in millimetres.
constexpr double kLabelOffset = 100.0;
// The label's lower left corner at its position.
constexpr int kLabelAnchor = 6;

}  // namespace

VelaMVViewSection::VelaMVViewSection() = default;

VelaMVViewSection::~VelaMVViewSection() {
  for (LIBSOLIDIF::SolidA* solid : m_sectionSolids) delete solid;
}

void VelaMVViewSection::GLView3dIF_OpenGLInitPixelFormat() {
  // All views draw with the one shared context; a section view is always made beside the model's 3D view.
  bool view3d = false;
  if (wxDocument* document = wxView::GetDocument()) {
    for (wxView* view : document->GetViewsVector()) {
      if (view != this && dynamic_cast<VelaMVView3D*>(view) && !dynamic_cast<VelaMVViewSection*>(view)) view3d = true;
    }
  }
  GE3D_ASSERT(view3d);
  VelaMVView3D::GLView3dIF_OpenGLInitPixelFormat();
}

void VelaMVViewSection::SetClipPlanes(const std::vector<GE3D::Matrix3d>& frames) {
  m_frames = frames;
  for (const GE3D::Matrix3d& frame : m_frames) {
    GetEngine()->AddClipPlane(frame.getOrigin(), GE3D::UnitVector3d(frame.getZAxis()), false);
  }
  if (!m_frames.empty()) LabelIfcSpaces(m_frames.front());
  SetProjection(m_projection);
}

std::optional<GE3D::Matrix3d> VelaMVViewSection::PlaneView() const {
  if (m_frames.empty()) return std::nullopt;
  return m_frames.front();
}

void VelaMVViewSection::SetProjection(int mode) {
  m_projection = mode;
  {
    SysValBoolRestorer animation(L"DisplayAnimation");
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", false);
    GL3D::Config::ReadSysVal();
    GetEngine()->ChangeProjection(&m_projection);
    if (const std::optional<GE3D::Matrix3d> view = PlaneView()) GetEngine()->SetViewMatrix(*view);
    // Everything the view draws, whatever is selected in the model's other views.
    GetEngine()->ZoomAll();
    GL3D::Config::ReadSysVal();
  }
  GL3D::Config::ReadSysVal();
  GLView3dIF_Redraw();
}

void VelaMVViewSection::OnInitialUpdate() {
  VelaMVView3D::OnInitialUpdate();
  // The commands feed a view as soon as it is made, and its window first draws when the event loop next runs:
  // within the feeding (the capping's progress lets the loop run now and then) or after it. Before that the
  // engine has no view port, and a projection given then changed nothing: the port made now takes it.
  if (m_projection != kNoProjection) SetProjection(m_projection);
}

void VelaMVViewSection::RebuildClipPlanes() {
  VelaMVView3D::RebuildClipPlanes();
  if (m_frames.empty()) return;
  LabelIfcSpaces(m_frames.front());
  SetProjection(m_projection);
}

std::vector<VelaMVViewSection::SpaceLabel> VelaMVViewSection::FindSpaceLabels(const GE3D::Matrix3d& frame) const {
  std::vector<SpaceLabel> labels;
  GL3D::ClipPlaneMgr* planes = GetEngine()->GetImp().GLViewPortAIF_GetClipPlaneMgr();
  GL3D::Model* caps = planes ? planes->GetModel() : nullptr;
  if (!caps) return labels;
  const GE3D::Vector3d normal = frame.getZAxis();
  for (const GL3D::Facet* cap : caps->m_facets) {
    if (cap->IsDeleted()) continue;
    // A cap's source is the facet it was cut from, whose source is the element.
    const auto* cut = dynamic_cast<const GL3D::MeshA*>(cap->m_parent);
    const auto* space = cut ? dynamic_cast<const STPIF::Instance*>(cut->m_parent) : nullptr;
    if (!space || !space->IsDerivedFrom(L"IfcSpace")) continue;
    const CString name = space->GetStr(L"Name");
    if (name.IsEmpty()) continue;
    GE3D::Vector3d sum(0, 0, 0);
    std::size_t corners = 0;
    for (const GL3D::Triangle& triangle : cap->GetPlacedTriangles()) {
      for (const GE3D::Point3d& corner : triangle) {
        sum = sum + GE3D::Vector3d(corner.x, corner.y, corner.z);
        ++corners;
      }
    }
    if (corners == 0) continue;
    const GE3D::Point3d centre(sum.x / corners, sum.y / corners, sum.z / corners);
    GE3D::Matrix3d at = frame;
    at.setOrigin(centre + normal * (kLabelOffset * MillimetreInModel()));
    labels.push_back({name, at});
  }
  return labels;
}

void VelaMVViewSection::LabelIfcSpaces(const GE3D::Matrix3d& frame) {
  // The labels of the last call go first: a regeneration would stack another set, and a renamed or deleted
  // space would keep its old label. Labels are view state, as the caps: nothing is recorded for undo.
  for (GL3D::MeshA* label : m_labels) label->SetDeleted(true);
  m_labels.clear();
  const std::vector<SpaceLabel> labels = FindSpaceLabels(frame);
  if (labels.empty()) return;
  // The height is set in millimetres: taken as model units, in a model in metres 400 made labels hundreds of metres
  // high, black polygons far larger than the building. The outlines are made at the height in millimetres (their
  // cell height is a whole number) and scaled into the model's unit by the label's frame.
  const double height = GLOBAL::SysValHelper::GetReal(L"ViewIfcSpaceTextHeight");
  const double scale = MillimetreInModel();
  const DRAWING::Color color = TextColor(L"ViewIfcSpaceTextColor");
  const bool outline = GLOBAL::SysValHelper::GetBool(L"ViewIfcSpaceTextOutline");
  std::optional<UTIL::DocUndoMgr::DisableScope> noUndo;
  if (UTIL::DocUndoMgr* undo = ModelIF_GetUndoMgr()) noUndo.emplace(*undo);
  for (const SpaceLabel& label : labels) {
    std::vector<GL3D::MeshA*> made;
    GetEngine()->CreateStrFromGDIPath(made, label.name, kLabelAnchor, ScaledFrame(label.frame, scale), height,
                                      CString(), color, outline, !outline);
    m_labels.insert(m_labels.end(), made.begin(), made.end());
  }
  GLView3dIF_Redraw();
}

double VelaMVViewSection::MillimetreInModel() const {
  VelaMVDoc* doc = GetVelaMVDoc();
  auto* database =
      doc && doc->m_velaDocument ? dynamic_cast<VelaDbDatabaseIfc*>(doc->m_velaDocument->FindDatabase()) : nullptr;
  return LIBIFC::LengthUnitScaleFromMillimetres(database ? database->m_stp : nullptr);
}

GE3D::Matrix3d VelaMVViewSection::ScaledFrame(GE3D::Matrix3d frame, double scale) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) frame.entry[r][c] *= scale;
  }
  return frame;
}

DRAWING::Color VelaMVViewSection::TextColor(const wchar_t* variable) {
  const auto colour = static_cast<unsigned>(GLOBAL::SysValHelper::GetInt(variable));
  return DRAWING::Color((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f,
                        1.0f);
}

LIBSOLIDIF::SolidA* VelaMVViewSection::MakeSectionSolid(const std::vector<GE3D::Curve3d*>& curves) {
  auto* face = new LIBSOLID::MkFace({new LIBSOLID::MkPlaneSurface(m_sectionMatrix)}, curves);
  auto* solid = new LIBSOLID::MkSolid({face});
  m_sectionSolids.push_back(solid);
  return solid;
}

std::vector<ABSTRUCT::OBJECT*> VelaMVViewSection::GLView3dIF_GetGuideCurves() {
  std::vector<ABSTRUCT::OBJECT*> guides = VelaMVView3D::GLView3dIF_GetGuideCurves();
  guides.insert(guides.end(), m_sectionSolids.begin(), m_sectionSolids.end());
  return guides;
}

bool VelaMVViewSection::OnClose(bool deleteWindow) {
  RunReportingErrors([&] { Remove(this); });
  return MVGL::MVGLView::OnClose(deleteWindow);
}
