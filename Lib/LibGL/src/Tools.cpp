// The tool manager, the tool base, the drag handle and the two concrete handles.
#include <algorithm>
#include <map>
#include <memory>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortIso.h"
#include "LibGL/GLViewPortParse.h"
#include "LibGL/MeshA.h"
#include "LibGL/ToolFigMake.h"
#include "LibGL/ToolMgr.h"

namespace GL3D {

// ----- Tool -----

Tool::~Tool() {
  // The destructor still reaches through m_pModel to its owner, so the tool model and its owner
  // must outlive the tool. Null entries that CreateHandle left in the list are skipped.
  std::vector<MeshA*> parts;
  for (const auto& [part, mesh] : m_parts) {
    if (mesh) parts.push_back(mesh);
  }
  // Tool meshes are view state: in a model that records no undo they are freed with their buffers; elsewhere
  // an undo unit may name them, and they are only marked deleted.
  const bool recorded = m_pModel && m_pModel->GetOwner() && m_pModel->GetOwner()->ModelIF_GetUndoMgr();
  if (m_pModel && !recorded) {
    m_pModel->Free(parts);
  } else {
    for (MeshA* mesh : parts) mesh->SetDeleted(true);
  }
}

ToolMgrIF* Tool::GetIF() const {
  GE3D_ASSERT_AT(m_pMgr != nullptr, L"m_IF", L"", L"GetToolMgrIF");
  return m_pMgr->GetToolMgrIF();
}

GLSelectionIF* Tool::GetViewSelectionIF() { return GetIF()->ToolMgrIF_GetViewSelectionIF(); }
GLTransformIF* Tool::GetViewGLTransformIF() { return GetIF()->ToolMgrIF_GetViewGLTransformIF(); }
void Tool::SetProjection() { GetIF()->ToolMgrIF_SetProjection(); }
// This and the next method lead to the same virtual SetMatrices that Draw uses, so selection and
// coordinate conversion work with the matrices the tool is drawn with.
void Tool::GLSelectionIF_SetMatrices() { SetMatrices(GetIF()->ToolMgrIF_GetCurrentViewPort()); }
void Tool::GLTransformIF_SetMatrices() { SetMatrices(GetIF()->ToolMgrIF_GetCurrentViewPort()); }

namespace {
// The event to every receiver of the list, in order.
template <class Receiver, class... Args>
void Notify(const std::vector<Receiver*>& receivers, void (Receiver::*event)(Args...), Args... args) {
  // The loop walks the live vector, so a receiver must not add to or remove from that list while
  // it handles the event. Null receivers are skipped, and the call through the member pointer
  // still reaches a virtual override.
  for (Receiver* r : receivers) {
    if (r) (r->*event)(args...);
  }
}
}  // namespace

// The base handlers only pass events on to the children. ToolHandle calls them at the end of its
// own handlers, so a child that hears of a move finds the new pose already set.
void Tool::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  Notify(m_children, &EVENT::EventHandlerIF::OnMouseWheel, flags, delta, point);
}
void Tool::OnLButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnLButtonDown, f, p); }
void Tool::OnLButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnLButtonUp, f, p); }
void Tool::OnRButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnRButtonDown, f, p); }
void Tool::OnRButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnRButtonUp, f, p); }
void Tool::OnMButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMButtonDown, f, p); }
void Tool::OnMButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMButtonUp, f, p); }
void Tool::OnLButtonDblClk(unsigned f, ClientPoint p) {
  Notify(m_children, &EVENT::EventHandlerIF::OnLButtonDblClk, f, p);
}
void Tool::OnRButtonDblClk(unsigned f, ClientPoint p) {
  Notify(m_children, &EVENT::EventHandlerIF::OnRButtonDblClk, f, p);
}
void Tool::OnMouseMove(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMouseMove, f, p); }

// ----- ToolMgr -----

ToolMgr::~ToolMgr() {
  // The manager owns its tools; the pointers that AddTool returns are borrowed and end here.
  for (Tool* tool : m_tools) delete tool;
  m_tools.clear();
}

ToolMgrIF* ToolMgr::GetToolMgrIF() const {
  GE3D_ASSERT_AT(m_IF != nullptr, L"m_IF", L"", L"GetToolMgrIF");
  return m_IF;
}

// Builds a tool by kind, fills it with meshes from the tool model and inserts it by m_order. The
// manager keeps ownership of the returned pointer.
Tool* ToolMgr::AddTool(int kind) {
  std::unique_ptr<ToolHandle> tool;
  bool rings = false;
  switch (kind) {
    case 0:
      tool = std::make_unique<ToolMainAxis>(this);
      tool->m_bDepthClear = true;
      tool->m_order = 0;
      break;
    case 1:
      tool = std::make_unique<ToolUserHandle>(this);
      tool->m_bDepthClear = false;
      // The order -1 puts a user handle ahead of the main axis (order 0) in m_tools, so it also
      // receives each event first.
      tool->m_order = -1;
      rings = true;
      break;
    default:
      GE3D_ASSERT_AT(false, L"FALSE", L"", L"AddTool");
  }
  tool->m_pModel = GetToolMgrIF()->ToolMgrIF_GetToolModel();
  // The part colours from the view colours as they are now; later changes of the settings do not reach the tool.
  const DRAWING::Color* view = GetConfig().m_pView->m_Color;
  // All seven parts need a colour, because CreateHandle asserts each of them even when no rings
  // are made. The rings reuse the three arrow colours.
  const std::map<int, DRAWING::Color> colors{
      {PART_HANDLE_CENTER, view[5]}, {PART_HANDLE_X, view[2]},  {PART_HANDLE_Y, view[3]}, {PART_HANDLE_Z, view[4]},
      {PART_HANDLE_XY, view[2]},     {PART_HANDLE_YZ, view[3]}, {PART_HANDLE_ZX, view[4]}};
  // Without a tool model the tool is still added, but with no parts, and ToolHandle::OnLButtonDown
  // then ignores it.
  if (tool->m_pModel) {
    ToolFigMake fig;
    // Must come before CreateHandle, which reads the sizes and division counts that Scaling
    // changes.
    fig.Scaling(1.5);
    tool->m_parts = fig.CreateHandle(*tool->m_pModel, colors, true, rings);
  }
  GE3D_ASSERT_AT(tool != nullptr, L"tool", L"", L"AddTool");
  // upper_bound finds the place after tools of equal order, so these stay in the order they were
  // added. With orders -1, 0 in the list, a new -1 goes between them.
  const auto after = std::upper_bound(m_tools.begin(), m_tools.end(), tool->m_order,
                                      [](int order, const Tool* t) { return order < t->m_order; });
  Tool* added = tool.release();
  m_tools.insert(after, added);
  return added;
}

void ToolMgr::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  // Events go to every tool, hit or not; each handle decides from its own pick and drag state
  // whether to act.
  Notify(m_tools, &Tool::OnMouseWheel, flags, delta, point);
}
void ToolMgr::OnLButtonDown(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnLButtonDown, f, p); }
void ToolMgr::OnLButtonUp(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnLButtonUp, f, p); }
void ToolMgr::OnRButtonDown(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnRButtonDown, f, p); }
void ToolMgr::OnRButtonUp(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnRButtonUp, f, p); }
void ToolMgr::OnMButtonDown(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnMButtonDown, f, p); }
void ToolMgr::OnMButtonUp(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnMButtonUp, f, p); }
void ToolMgr::OnLButtonDblClk(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnLButtonDblClk, f, p); }
void ToolMgr::OnRButtonDblClk(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnRButtonDblClk, f, p); }
void ToolMgr::OnMouseMove(unsigned f, ClientPoint p) { Notify(m_tools, &Tool::OnMouseMove, f, p); }

// ----- ToolHandle -----

void ToolHandle::OnLButtonDown(unsigned flags, ClientPoint point) {
  // Starts a drag if the pick falls on one of this handle's own meshes. The picked mesh is looked
  // up by id in the tool model, line meshes first and then facets, and the result is compared by
  // pointer with m_parts.
  ToolMgrIF* view = GetIF();
  MeshA* picked = view->ToolMgrIF_GetMeshByPick(point);
  if (!picked || !m_pModel) return;
  MeshA* mesh = nullptr;
  for (LineSegs* lines : m_pModel->m_lineSegs) {
    if (lines->m_id == picked->m_id) {
      mesh = lines;
      break;
    }
  }
  if (!mesh) mesh = m_pModel->FindFacet(picked->m_id);
  if (!mesh) return;  // not a tool's mesh
  mesh->m_state = MeshA::kStateSelected;
  std::vector<std::pair<int, MeshA*>> vec;
  for (const auto& entry : m_parts) {
    if (entry.second && entry.second == mesh) vec.push_back(entry);
  }
  if (vec.empty()) return;  // another tool's mesh
  // A mesh may stand in the list only once. Shaft and head are separate meshes with one part
  // number, so pressing either picks the same axis.
  GE3D_ASSERT_AT(vec.size() == 1, L"vec.size() == 1", L"", L"OnLButtonDown");
  m_pickedPart = vec[0].first;
  // The pose at the press is kept, and each move is computed from it afresh rather than added to
  // the previous move, so rounding does not build up during a drag.
  m_startPosition = m_position;
  m_startOrientation = m_orientation;
  const GE3D::Point2d press = view->ToolMgrIF_WinScreenToGLWindow2d(point);
  // The z is only a placeholder; OnMouseMove supplies the depth when it converts the point.
  m_pressPoint = GE3D::Point3d(press.x, press.y, 0.0);
  m_bDragging = true;
  Tool::OnLButtonDown(flags, point);
}

void ToolHandle::OnLButtonUp(unsigned flags, ClientPoint point) {
  // Only the drag ends. m_pickedPart stays, and OnRButtonDown uses it afterwards.
  m_bDragging = false;
  if (m_pModel) {
    // All meshes of the tool model are reset, not just this handle's, because OnLButtonDown may
    // also mark a mesh that belongs to another tool.
    for (MeshA* mesh : m_pModel->GetMeshes()) mesh->m_state = MeshA::kStateNormal;
  }
  Tool::OnLButtonUp(flags, point);
}

void ToolHandle::OnRButtonDown(unsigned, ClientPoint) {
  // Acts on the part picked last with the left button, and only if that was the X or Y arrow.
  if (m_pickedPart != PART_HANDLE_X && m_pickedPart != PART_HANDLE_Y) return;
  const GE3D::Matrix3d r = m_orientation.getMatrix3d();
  const int column = m_pickedPart == PART_HANDLE_X ? 0 : 1;
  // Takes the handle's current x or y direction from the rotation's column and builds a new
  // orientation from the plane with that normal. For an unturned handle with X picked, n is
  // (1,0,0). The position is untouched.
  const GE3D::UnitVector3d n(GE3D::Vector3d(r.entry[0][column], r.entry[1][column], r.entry[2][column]));
  m_orientation = GE3D::Quaternion(GE3D::Plane(GE3D::Point3d(0, 0, 0), n).GetMatrix3d());
  // Children are told through OnChanged that the pose is new; the button event itself is not
  // passed on.
  for (EVENT::EventHandlerIF* child : m_children) {
    if (child) child->OnChanged();
  }
}

void ToolHandle::OnMouseMove(unsigned flags, ClientPoint point) {
  // Without a drag the move ends here, and the children do not hear of it either.
  if (!m_bDragging) return;
  if (m_pickedPart < PART_HANDLE_CENTER || m_pickedPart > PART_HANDLE_ZX) {
    GE3D_ASSERT_AT(false, L"FALSE", L"", L"OnMouseMove");
  }
  ToolMgrIF* view = GetIF();
  GE3D::Point3d p0;
  GE3D::Point3d p1;
  try {
    const GLTransform t(GetViewGLTransformIF());
    // Press point and cursor are both converted at the handle's window depth, so their difference
    // is a shift at that depth. The press point is converted again at each move, because the depth
    // or the matrices may have changed since.
    const double depth = t._ObjectToWindow(m_position).z;
    p0 = t._WindowToObject(GE3D::Point3d(m_pressPoint.x, m_pressPoint.y, depth));
    const GE3D::Point2d c = view->ToolMgrIF_WinScreenToGLWindow2d(point);
    p1 = t._WindowToObject(GE3D::Point3d(c.x, c.y, depth));
  } catch (const _WindowToObjectError&) {
    return;  // matrices that cannot be inverted: the pose of the previous move stays
  }
  const GE3D::Vector3d delta = p1 - p0;
  if (m_pickedPart == PART_HANDLE_CENTER) {
    m_position = m_startPosition + delta;
  } else if (m_pickedPart <= PART_HANDLE_Z) {
    GE3D::Vector3d a(m_pickedPart == PART_HANDLE_X ? 1 : 0, m_pickedPart == PART_HANDLE_Y ? 1 : 0,
                     m_pickedPart == PART_HANDLE_Z ? 1 : 0);
    a.rotateBy(m_orientation);
    // Only the part of the shift along the arrow counts. With a = (1,0,0) and delta = (3,4,0) the
    // handle moves by (3,0,0). This needs a to have unit length, which the rotation preserves.
    m_position = m_startPosition + a * delta.dotProduct(a);
  } else {
    // A ring is named after its plane, so its axis is the remaining one: XY turns about z, YZ
    // about x and ZX about y.
    const GE3D::Vector3d axis = m_pickedPart == PART_HANDLE_XY   ? GE3D::Vector3d(0, 0, 1)
                                : m_pickedPart == PART_HANDLE_YZ ? GE3D::Vector3d(1, 0, 0)
                                                                 : GE3D::Vector3d(0, 1, 0);
    GE3D::Vector3d n = axis;
    n.rotateBy(m_startOrientation);
    n = n.normalized();
    const GE3D::Point3d& s = m_startPosition;
    // Both points are dropped onto the ring's plane through the start position. With s at the
    // origin and n = (0,0,1), p0 = (2,0,5) gives u0 = (2,0,0), p1 = (0,3,1) gives u1 = (0,3,0),
    // and the angle is 90 degrees.
    const GE3D::Vector3d u0 = (p0 - n * n.dotProduct(p0 - s)) - s;
    const GE3D::Vector3d u1 = (p1 - n * n.dotProduct(p1 - s)) - s;
    // A cursor on the ring's centre has no direction there: the pose stays.
    const double tol = GTOL::kDefault.GetPtTol();
    if (u0.length() < tol || u1.length() < tol) return;
    // The full range keeps the sense of the turn: 30 degrees backwards comes out as 330. Its
    // half-angle, 165, gives the negated quaternion of -15, which is the same rotation.
    const double angle =
        GE3D::GetAngle(GE3D::UnitVector3d(n), GE3D::UnitVector3d(u0), GE3D::UnitVector3d(u1), GE3D::ANGLE_RANGE_0_2PI);
    // The quaternion uses the handle's own axis and not n, because it is combined with
    // m_startOrientation, which already carries that axis into n.
    const GE3D::Quaternion q(std::cos(angle / 2), std::sin(angle / 2) * axis.x, std::sin(angle / 2) * axis.y,
                             std::sin(angle / 2) * axis.z);
    GE3D::Quaternion turned = m_startOrientation;
    turned *= q;
    m_orientation = turned;
  }
  Tool::OnMouseMove(flags, point);
}

// ----- the axis gizmo -----

namespace {
void LoadModelView(const GE3D::Matrix3d& m) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  double gl[16];
  for (int c = 0; c < 4; ++c) {
    // OpenGL expects columns one after another while entry is indexed by row and column, so the
    // translation entry[0][3] lands in gl[12]. The bottom row is copied too, and the callers use
    // entry[3][3] as a scale.
    for (int r = 0; r < 4; ++r) gl[c * 4 + r] = m.entry[r][c];
  }
  glMultMatrixd(gl);
}

// Column 3 is the matrix's origin and columns 0 to 2 are its axes; the result is not divided by
// entry[3][3].
GE3D::Point3d ColumnPoint(const GE3D::Matrix3d& m, int column) {
  return GE3D::Point3d(m.entry[0][column], m.entry[1][column], m.entry[2][column]);
}
}  // namespace

void ToolMainAxis::Draw(GLViewPortA* port, bool pickPass) {
  // With the axis display off nothing is drawn in the pick pass either, so the axis cannot be
  // picked.
  if (!GetConfig().m_pView->m_Displays[Config::ViewConfig::kDisplayAxis]) return;
  SetMatrices(port);
  GetIF()->ToolMgrIF_DrawToolModel(m_pModel, pickPass);
}

void ToolMainAxis::SetMatrices(GLViewPortA* port) {
  int x, y, w, h;
  port->GetDim(x, y, w, h);
  // The offset is measured from the viewport's centre and puts the axis 40 units in from the left
  // and bottom edges. For 800 x 600 it is (-360, -260).
  const GE3D::Point3d p(40.0 - w * 0.5, 40.0 - h * 0.5, 0.0);
  const double aspect = static_cast<double>(w) / h;
  const auto projection = [&] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-aspect, aspect, -1.0, 1.0, -150.0, 150.0);
  };
  const GE3D::Matrix3d v = *GetIF()->ToolMgrIF_GetViewMatrix();
  // The plain view, projection and viewport are in place before the pixel length is asked for; the
  // changed matrix is loaded only afterwards.
  projection();
  LoadModelView(v);
  glViewport(x, y, w, h);
  const double m = GLOnePixLenObjIso::GetOnePixLen();
  GE3D::Matrix3d placed = v;
  // This entry becomes the w that OpenGL divides by, so 1/m multiplies all coordinates by m, the
  // offset p included. The view's rotation stays, while its translation and its own entry[3][3]
  // are replaced, so panning does not move the axis.
  placed.entry[3][3] = 1.0 / m;
  placed.entry[0][3] = p.x;
  placed.entry[1][3] = p.y;
  placed.entry[2][3] = p.z;
  projection();
  LoadModelView(placed);
  glViewport(x, y, w, h);
}

// ----- the user handle -----

void ToolUserHandle::Draw(GLViewPortA* port, bool pickPass) {
  if (!m_bShown) return;
  // The matrices are set even when the visibility test then keeps the handle from being drawn.
  // That test applies only to a GLViewPortParse port.
  SetMatrices(port);
  if (!dynamic_cast<GLViewPortParse*>(port) || IsVisibleInPerspective()) {
    GetIF()->ToolMgrIF_DrawToolModel(m_pModel, pickPass);
  }
}

void ToolUserHandle::SetMatrices(GLViewPortA* port) {
  if (dynamic_cast<GLViewPortIso*>(port)) {
    SetMatricesOrtho(port);
  } else {
    SetMatricesPerspective(port);
  }
}

// Compares the straight distance from the eye to the handle's real position with the near
// distance; the place where SetMatricesPerspective shows it plays no part. The inverse view matrix
// gives the eye in column 3.
bool ToolUserHandle::IsVisibleInPerspective() {
  ToolMgrIF* view = GetIF();
  const GE3D::Point3d p = GE3D::Point3d(m_position).transformBy(view->ToolMgrIF_GetBaseMatrix());
  const GE3D::Matrix3d inverse = view->ToolMgrIF_GetViewMatrix()->inverse();
  const GE3D::Vector3d d = p - ColumnPoint(inverse, 3);
  double distance = d.length();
  if (distance < GTOL::kDefault.GetPtTol()) return false;  // at the eye
  const GE3D::Vector3d z = (ColumnPoint(inverse, 2) - GE3D::Point3d(0, 0, 0)).normalized();
  // With the eye at z = 10 looking down, a handle at z = 4 keeps the distance 6, while one at z =
  // 15 gets -5 and fails against a near distance of zero or more.
  if (z.dotProduct(d * (1.0 / distance)) > 0.0) distance = -distance;  // behind the eye, which looks along -z
  return distance > view->ToolMgrIF_GetNear();
}

// Common start of both SetMatrices paths: carries the pose through the base matrix and prepares
// the GL state. It runs each time the matrices are set, not only when drawing.
void ToolUserHandle::BeginPlacement(GE3D::Point3d& position, GE3D::Quaternion& orientation) {
  const GE3D::Matrix3d base = GetIF()->ToolMgrIF_GetBaseMatrix();
  position = GE3D::Point3d(m_position).transformBy(base);
  orientation = m_orientation;
  orientation *= GE3D::Quaternion(base);
  if (m_bDepthClear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_AUTO_NORMAL);
  // The matrices loaded later scale the handle, which would change the length of its normals and
  // so the lighting; GL_NORMALIZE brings them back to unit length.
  glEnable(GL_NORMALIZE);
}

void ToolUserHandle::SetMatricesOrtho(GLViewPortA* port) {
  ToolMgrIF* view = GetIF();
  GE3D::Point3d p;
  GE3D::Quaternion q;
  BeginPlacement(p, q);
  int x, y, w, h;
  port->GetDim(x, y, w, h);
  const GE3D::Matrix3d v = *view->ToolMgrIF_GetViewMatrix();
  SetProjection();
  glViewport(x, y, w, h);
  // Asked for after the view's projection and viewport are set, and before the handle's own matrix
  // is loaded.
  const double a = GLOnePixLenObjIso::GetOnePixLen();
  const double b = v.entry[3][3];
  GE3D::Quaternion r(v);
  r *= q;
  const GE3D::Point3d t = GE3D::Point3d(p).transformBy(v);
  GE3D::Matrix3d m = r.getMatrix3d();
  for (int i = 0; i < 3; ++i) {
    // The later division by w = b cancels the factor b and leaves the handle at scale a whatever b
    // is. With a = 0.5 and b = 4 the rotation is multiplied by 2, then divided by 4, which gives
    // 0.5.
    for (int j = 0; j < 3; ++j) m.entry[i][j] *= a * b;
  }
  m.entry[0][3] = t.x;
  m.entry[1][3] = t.y;
  m.entry[2][3] = t.z;
  m.entry[3][3] = b;
  SetProjection();
  LoadModelView(m);
  glViewport(x, y, w, h);
}

void ToolUserHandle::SetMatricesPerspective(GLViewPortA* port) {
  ToolMgrIF* view = GetIF();
  GE3D::Point3d p;
  GE3D::Quaternion q;
  BeginPlacement(p, q);
  const GE3D::Matrix3d v = *view->ToolMgrIF_GetViewMatrix();
  const GE3D::Point3d eye = ColumnPoint(v.inverse(), 3);
  // The handle is shown on the line from the eye through its real position, so it appears in the
  // right direction while its distance from the eye, and with it its size, is chosen freely.
  const GE3D::Vector3d sight = p - eye;
  // 1500 units from the eye, unless the port's near and far planes would clip the handle there: then as far
  // as fits between them, the handle shrunk by the same ratio, so that its size on screen is the same.
  double distance = 1500.0;
  const double nearest = view->ToolMgrIF_GetNear() * 2.0;
  const double farthest = port->m_far * 0.5;
  // The test also guards std::clamp, which needs its lower bound not above the upper one. With
  // near 1 and far 1000 the bounds are 2 and 500, so the distance becomes 500 and the scale one
  // third.
  if (nearest > 0.0 && farthest > nearest) distance = std::clamp(distance, nearest, farthest);
  // At the eye there is no direction to normalize, so the real position is used as it is.
  const GE3D::Point3d shown = sight.length() < GTOL::kDefault.GetPtTol() ? p : eye + sight.normalized() * distance;
  GE3D::Matrix3d a = q.getMatrix3d();
  const double scale = distance / 1500.0;
  for (int i = 0; i < 3; ++i) {
    // Only the 3 x 3 part is scaled; the origin set afterwards is already the final place and must
    // not shrink with it.
    for (int j = 0; j < 3; ++j) a.entry[i][j] *= scale;
  }
  a.setOrigin(shown);
  int x, y, w, h;
  port->GetDim(x, y, w, h);
  SetProjection();
  // The handle's points pass through its own placement first and then through the view, so the
  // factors cannot be swapped.
  LoadModelView(v * a);
  glViewport(x, y, w, h);
}

}  // namespace GL3D
