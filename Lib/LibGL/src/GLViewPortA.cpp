// The view port's shared operations: forwarding to the window, matrices, lights and the frame of one port.
#include "LibGL/GLViewPortA.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Facet.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/GLSelection.h"
#include "LibGL/GLStringDrawerW.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibGL/RubberBand.h"
#include "LibGL/TimerMgr.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValFont.h"

namespace GL3D {

// The timer manager is the one helper this constructor creates and owns. The window and the engine
// are kept exactly as passed, with no null test here or where they are used, so both must outlive
// the port.
GLViewPortA::GLViewPortA(GLView3dIF* wnd, GLViewPortAIF* engine, GLViewPortNodeA* parent, int splitKind, double ratio)
    : GLViewPortNodeA(parent, splitKind, ratio),
      m_pWnd(wnd),
      m_pEngine(engine),
      m_pTimerMgr(std::make_unique<TimerMgr>(this)) {}

// Defined here, where TimerMgr is a complete type, because std::unique_ptr needs that to destroy
// what it holds.
GLViewPortA::~GLViewPortA() = default;

GLWndIF* GLViewPortA::GetWnd() { return m_pWnd->GLView3dIF_GetWnd(); }
GLWndIF* GLViewPortA::GetViewWnd() { return m_pWnd->GLView3dIF_GetWnd(); }
Model* GLViewPortA::GetModel() { return m_pWnd->GLView3dIF_GetModel(); }
void GLViewPortA::SetCapture() { m_pWnd->GLView3dIF_SetCapture(); }
void GLViewPortA::ReleaseCapture() { m_pWnd->GLView3dIF_ReleaseCapture(); }
CRect GLViewPortA::GetClientRect() { return GetWnd()->GLWndIF_GetClientRect(); }
void GLViewPortA::OpenGLInitPixelFormat() { m_pWnd->GLView3dIF_OpenGLInitPixelFormat(); }
void GLViewPortA::MakeCurrent() { m_pWnd->GLView3dIF_MakeCurrent(); }
void GLViewPortA::SwapBuffers() { m_pWnd->GLView3dIF_SwapBuffers(); }

// Takes effect at once, without animation, and stores the matrix unchecked. A matrix with NaN
// entries is caught later: Draw, Rotate and UpdatePreview return early on one.
void GLViewPortA::SetViewMatrix(const GE3D::Matrix3d& matrix) {
  m_viewMatrix = matrix;
  m_pWnd->GLView3dIF_Redraw();
}

// Builds the rotation as a product whose right factor acts on the model first: rz turns it about
// its own Z axis, then rx tips it towards the viewer, who looks along the view's negative Z. With
// code 2 the model direction (1,0,0) becomes (0,-1,0) under rz(-90) and then (0,0,1) under
// rx(-90), so the right side faces the viewer. Swapping the factors would give other views.
GE3D::Matrix3d GLViewPortA::ViewRotation(int code) {
  const auto rx = [](double degrees) {
    return GE3D::Quaternion(degrees * std::numbers::pi / 180.0, GE3D::UnitVector3d(1, 0, 0));
  };
  const auto rz = [](double degrees) {
    return GE3D::Quaternion(degrees * std::numbers::pi / 180.0, GE3D::UnitVector3d(0, 0, 1));
  };
  GE3D::Quaternion q;
  switch (code) {
    case 1:  // isometric: the viewer at the front left, 45 degrees above the ground
      q = rx(-45.0);
      q *= rz(45.0);
      break;
    case 2:  // right
      q = rx(-90.0);
      q *= rz(-90.0);
      break;
    case 3:  // left
      q = rx(-90.0);
      q *= rz(90.0);
      break;
    case 4:  // front
      q = rx(-90.0);
      break;
    case 5:  // back
      q = rx(-90.0);
      q *= rz(180.0);
      break;
    case 6:  // top
      // Nothing to apply: the untouched quaternion already looks straight down the model's Z axis.
      break;
    case 7:  // bottom
      q = rx(180.0);
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
  return q.getMatrix3d();
}

// Compares only the 3 by 3 rotation, so a panned or zoomed view still counts as its standard
// direction. Codes 0 and 8 of CheangeViewDirection have no fixed rotation and are never returned;
// -1 means that no standard direction matches. A NaN entry fails the comparison and also ends in
// -1.
int GLViewPortA::GetViewDirection() const {
  constexpr double kTolerance = 1e-6;
  for (int code = 1; code <= 7; ++code) {
    const GE3D::Matrix3d rotation = ViewRotation(code);
    bool same = true;
    for (int r = 0; r < 3 && same; ++r) {
      for (int c = 0; c < 3 && same; ++c)
        same = std::fabs(m_viewMatrix.entry[r][c] - rotation.entry[r][c]) <= kTolerance;
    }
    if (same) return code;
  }
  return -1;
}

namespace {

// The two corners of an extent, or of the box from -10 to 10 when it holds nothing.
std::vector<GE3D::Point3d> FitCorners(const GE3D::Extent3d& e) {
  // A minimum still at DBL_MAX or a maximum still at -DBL_MAX marks an extent to which nothing was
  // added. The ordered comparisons also reject NaN, as they are false for it. An extent of a
  // single point is valid and gives two equal corners.
  const bool valid = e.m_minX != DBL_MAX && e.m_minY != DBL_MAX && e.m_minZ != DBL_MAX && e.m_maxX != -DBL_MAX &&
                     e.m_maxY != -DBL_MAX && e.m_maxZ != -DBL_MAX && e.m_minX <= e.m_maxX && e.m_minY <= e.m_maxY &&
                     e.m_minZ <= e.m_maxZ;
  if (!valid) return {GE3D::Point3d(-10, -10, -10), GE3D::Point3d(10, 10, 10)};
  return {GE3D::Point3d(e.m_minX, e.m_minY, e.m_minZ), GE3D::Point3d(e.m_maxX, e.m_maxY, e.m_maxZ)};
}

// Leaves column 3 and entry[3][3] alone, so pan and zoom survive. As the translation is where the
// model's origin lands in the view, the picture turns about that origin.
void ReplaceRotation(GE3D::Matrix3d& m, const GE3D::Matrix3d& rotation) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.entry[r][c] = rotation.entry[r][c];
  }
}

}  // namespace

// Code 0 fits the selection in the present direction, 1 turns to the isometric view and fits the
// whole model, 2 to 7 only turn, and 8 fits the selection in the direction of the user coordinate
// system. The code is read through the pointer, which must not be null. With an empty selection,
// codes 0 and 8 fit the substitute box of FitCorners.
void GLViewPortA::CheangeViewDirection(const int* code, bool immediate) {
  try {
    GetGLInfo().CheckSupport();
  } catch (...) {
    return;  // no drawing on this machine: no view to change
  }
  if (*code < 0 || *code > 8) GE3D_ASSERT_FALSE();
  GE3D::Matrix3d target = m_viewMatrix;
  switch (*code) {
    case 0:
      target = FitToPoints(m_viewMatrix, FitCorners(m_pEngine->GLViewPortAIF_GetSelectedExtent()));
      break;
    case 1:
      ReplaceRotation(target, ViewRotation(1));
      target = FitToPoints(target, FitCorners(m_pEngine->GLViewPortAIF_GetExtent()));
      break;
    case 8:
      // The base is the UCS matrix and not m_viewMatrix, so nothing of the current rotation or pan
      // carries over.
      target = FitToPoints(GetConfig().m_pUCS->m_matUCS, FitCorners(m_pEngine->GLViewPortAIF_GetSelectedExtent()));
      break;
    default:
      ReplaceRotation(target, ViewRotation(*code));
      break;
  }
  MoveViewTo(target, immediate);
}

void GLViewPortA::FitAll(bool immediate) {
  MoveViewTo(FitToPoints(m_viewMatrix, FitCorners(m_pEngine->GLViewPortAIF_GetExtent())), immediate);
}

// The view changes smoothly only when the display setting asks for it and the caller does not
// insist on an immediate change. On the animated path m_viewMatrix is not set to the target here;
// the timer manager moves it there through TimerMgrIF_SetTransform3d.
void GLViewPortA::MoveViewTo(const GE3D::Matrix3d& target, bool immediate) {
  if (GetConfig().m_pView->m_Displays[Config::ViewConfig::kDisplayAnimation] && !immediate) {
    AnimateTo(target);
  } else {
    m_viewMatrix = target;
  }
  m_pWnd->GLView3dIF_Redraw();
}

void GLViewPortA::SetShadeMode(const int* mode) {
  m_shadeMode = *mode;
  m_pWnd->GLView3dIF_Redraw();
}

// OpenGL transforms a light position by the modelview matrix in force when it is set. Loading the
// identity first ties the light to the viewer, so it does not turn with the model. This also wipes
// the view matrix, which is why SetFrameState calls SetGLMatrix afterwards.
void GLViewPortA::SetLights() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The fourth component 0 makes this a directional light, shining from the viewer's side along
  // the view's Z axis.
  const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

// True when the two model points, once projected, differ in both x and y, so that they span a
// rectangle with an area in the window. Points on one horizontal or vertical line give false.
bool GLViewPortA::IsWindowRect(const GE3D::Point3d& a, const GE3D::Point3d& b) {
  const GLTransform t(this);
  const GE3D::Point3d wa = t._ObjectToWindow(a);
  const GE3D::Point3d wb = t._ObjectToWindow(b);
  return std::fabs(wa.y - wb.y) > 1e-9 && std::fabs(wa.x - wb.x) > 1e-9;
}

// Switches to a projection where one unit is one pixel and (0,0) is the lower left corner of this
// port, not of the window. Both matrices of the port are lost, so whatever needs them must run
// earlier or call SetGLMatrix again.
void GLViewPortA::BeginPixelDrawing() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  // Overlay rectangles come in either winding: one dragged right and down runs clockwise and would
  // vanish with back faces culled.
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glClear(GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, w, 0, h);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(x, y, w, h);
}

// Loads projection, view matrix and viewport for this port. GLTransform objects made with a null
// port rely on these matrices being the ones currently loaded.
void GLViewPortA::SetGLMatrix() {
  int x, y, w, h;
  GetDim(x, y, w, h);
  // Must precede SetProjection, which builds the projection from the m_near and m_far set here.
  UpdateNearFar();
  SetProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  float m[16];
  m_viewMatrix.getGLMatrix(m);
  glMultMatrixf(m);
  glViewport(x, y, w, h);
}

// ----- navigation and drag selection -----

void GLViewPortA::Trace(const wchar_t* handler, ClientPoint point) {
  CString line;
  line.Format(L"%s(CPoint pt.x = %d pt.y = %d)", handler, point.x, point.y);
  m_pWnd->GLView3dIF_TraceMessage(line + L"\r\n");
}

// Buttons are numbered 0 for left, 1 for right and 2 for middle, and the engine maps each to a
// drag mode. The view matrix is saved because Pan and Rotate compute each step from the start of
// the drag, so rounding errors do not add up over many moves.
void GLViewPortA::StartDrag(int button) {
  m_bDragging = true;
  m_dragMode = m_pEngine->GLViewPortAIF_GetMode(button);
  m_dragStartMatrix = m_viewMatrix;
  // The drag start is the point the last move recorded: what the user saw under the cursor.
}

void GLViewPortA::OnLButtonDown(unsigned, ClientPoint) {
  if (IsAnimating()) return;
  StartDrag(0);
  SnapMgr* snaps = GetSnapMgr();
  if (m_pWnd->GLView3dIF_IsQueryPoint3d() && snaps && snaps->GetCurrent()) {
    const SnapMgr::Snap* snap = snaps->GetCurrent();
    // Point and objects are copied out before Clear, since the record belongs to the snap manager
    // and must not be read afterwards.
    const GE3D::Point3d point = snap->m_model;
    const std::vector<ABSTRUCT::OBJECT*> objects = snap->m_objects;
    snaps->Clear();  // the query is answered: the next one starts without snaps
    m_pWnd->GLView3dIF_SetQueryPoint3d(point, objects);
  }
}

void GLViewPortA::OnLButtonUp(unsigned flags, ClientPoint point) {
  // Button events are ignored while an animation runs, as the timer is then writing the view
  // matrix that a drag would start from.
  if (IsAnimating()) return;
  ReleaseCapture();
  DragEnd(flags, point);
}

void GLViewPortA::OnRButtonDown(unsigned, ClientPoint point) {
  Trace(L"GLViewPortA::OnRButtonDown", point);
  if (IsAnimating()) return;
  SetCapture();
  StartDrag(1);
}

void GLViewPortA::OnRButtonUp(unsigned flags, ClientPoint point) {
  Trace(L"GLViewPortA::OnRButtonUp", point);
  if (IsAnimating()) return;
  ReleaseCapture();
  if (m_bDragging) m_pWnd->GLView3dIF_Redraw();
  // A right click without a drag finishes the running command's selection query.
  if (std::hypot(point.x - m_dragStart.m_client.x, point.y - m_dragStart.m_client.y) < 4.0) {
    m_pWnd->GLView3dIF_SetQuerySelectFromPick();
  }
  // DragEnd has to come last: it moves m_dragStart to this point, after which the click test above
  // would measure a distance of zero. That test takes an offset of (2,3), about 3.6 pixels, as a
  // click, but (4,0) as a drag.
  DragEnd(flags, point);
}

void GLViewPortA::OnMButtonDown(unsigned, ClientPoint point) {
  Trace(L"GLViewPortA::OnMButtonDown", point);
  if (IsAnimating()) return;
  SetCapture();
  StartDrag(2);
}

void GLViewPortA::OnMButtonUp(unsigned flags, ClientPoint point) {
  Trace(L"GLViewPortA::OnMButtonUp", point);
  if (IsAnimating()) return;
  ReleaseCapture();
  DragEnd(flags, point);
}

void GLViewPortA::OnLButtonDblClk(unsigned, ClientPoint point) {
  Trace(L"GLViewPortA::OnLButtonDblClk", point);
  if (IsAnimating()) return;
  // A double click ends the selection query the same way as a short right click does in
  // OnRButtonUp.
  m_pWnd->GLView3dIF_SetQuerySelectFromPick();
}

void GLViewPortA::OnRButtonDblClk(unsigned, ClientPoint point) { Trace(L"GLViewPortA::OnRButtonDblClk", point); }

void GLViewPortA::OnMouseMove(unsigned flags, ClientPoint point) {
  m_cursor = GLViewPortPoint2d(*this, point);
  // While no button is held the start follows the cursor, and during a drag it stays frozen.
  // StartDrag can therefore leave it alone.
  if (!m_bDragging) m_dragStart = m_cursor;  // the same pixel read once: a move must stay cheap
  PreMouseMove(flags, point);
  if (m_bDragging) {
    switch (m_dragMode) {
      case kMousePan:
        Pan(point);
        break;
      case kMouseRotate:
        Rotate(point);
        break;
      case kMouseSelect:
      case kMouseZoomWindow:
        m_cursor = GLViewPortPoint2d(*this, point);
        break;
      case kMouseNone:
        break;
      default:
        GE3D_ASSERT_FALSE();
    }
  }
  // Runs after Pan or Rotate, so that the preview is worked out from the view just set.
  PostMouseMove(flags, point);
}

void GLViewPortA::PostMouseMove(unsigned, ClientPoint) { UpdatePreview(); }

void GLViewPortA::PostMouseWheel(unsigned, short, ClientPoint) { UpdatePreview(); }

// Sends one model point to the window: that of the current snap if there is one, otherwise the
// point under the cursor on the near plane, at window depth 0.
void GLViewPortA::UpdatePreview() {
  if (m_viewMatrix.IsNan()) return;
  SnapMgr* snaps = GetSnapMgr();
  if (snaps && snaps->GetCurrent()) {
    m_pWnd->GLView3dIF_UpdatePreview(snaps->GetCurrent()->m_model);
    return;
  }
  GE3D::Point3d onNear;
  try {
    onNear = GLTransform(this)._WindowToObject(GE3D::Point3d(m_cursor.m_window.x, m_cursor.m_window.y, 0.0));
  } catch (const _WindowToObjectError&) {
    return;  // no model point for these matrices: the preview stays
  }
  m_pWnd->GLView3dIF_UpdatePreview(onNear);
}

void GLViewPortA::DragEnd(unsigned flags, ClientPoint point) {
  // Cleared before the work below, while m_dragMode stays as it was and still decides what the
  // release does. Pan and rotate were applied move by move and need nothing more; selection and
  // window zoom act only now.
  m_bDragging = false;
  switch (m_dragMode) {
    case kMousePan:
    case kMouseRotate:
    case kMouseNone:
      break;
    case kMouseSelect:
      SelectByDrag(flags, point);
      break;
    case kMouseZoomWindow:
      ZoomRect(m_dragStart.m_client, point);
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
  // The next drag starts where this one ended, also when no move comes between (the drags the arrow keys make).
  try {
    m_dragStart = GLViewPortPoint2d(*this, point);
  } catch (const _WindowToObjectError&) {
    // no model point for these matrices: the next move sets the start
  }
}

// Sets the state of what was clicked or framed, over model groups 0 to 3. With Shift held the
// state set is Normal, which deselects.
void GLViewPortA::SelectByDrag(unsigned flags, ClientPoint point) {
  std::vector<Model*> models;
  for (int group = 0; group < 4; ++group) {
    for (Model* m : m_pEngine->GLViewPortAIF_GetModels(group)) models.push_back(m);
  }
  const int state = (flags & kFlagShift) ? MeshA::kStateNormal : MeshA::kStateSelected;
  const ClientPoint start = m_dragStart.m_client;
  // A release within 2 pixels of the start counts as a click and picks a single mesh; anything
  // longer selects facets by rectangle.
  if (std::hypot(point.x - start.x, point.y - start.y) <= 2.0) {
    if (MeshA* mesh = m_pEngine->GLViewPortAIF_GetMeshByPick(point)) mesh->m_state = state;
  } else {
    std::vector<GE3D::Plane> planes;
    if (ClipPlaneMgr* clip = m_pEngine->GLViewPortAIF_GetClipPlaneMgr()) planes = clip->GetPlanes();
    GLSelection selection(models, planes, this);
    // The direction of the drag picks the rule. From x = 100 to x = 160 crossing is false, from
    // 100 to 40 it is true, and a drag straight up or down counts as crossing too.
    // DrawRubberBandRect chooses its colour by the same direction, so the two must change
    // together.
    const bool crossing = !(point.x > start.x);
    for (Facet* f : selection.SelectFacets(GLTransform::ClientToWindow(GetWnd(), start),
                                           GLTransform::ClientToWindow(GetWnd(), point), crossing)) {
      f->m_state = state;
    }
  }
  // A selected facet selects the mesh it belongs to; a deselected one leaves it.
  for (Model* m : models) {
    for (Facet* f : m->m_facets) {
      if (f->IsDeleted() || f->m_state == MeshA::kStateNormal) continue;
      if (auto* parent = dynamic_cast<MeshA*>(f->m_parent)) parent->m_state = f->m_state;
    }
  }
  m_pWnd->GLView3dIF_Redraw();
}

// Turns the view about a pivot by the cursor's offset from the drag start. The result is always
// computed from m_dragStartMatrix, and the pivot keeps its place on the screen.
void GLViewPortA::Rotate(ClientPoint point) {
  if (m_viewMatrix.IsNan()) return;
  GE3D::Point3d pivot;
  // A depth below 1.0 means that the drag began over drawn geometry, and that point becomes the
  // pivot and is remembered. A drag begun over the background reuses the last such point, or the
  // centre of the model when there is none yet.
  if (m_dragStart.m_windowDepth.z < 1.0) {
    pivot = m_dragStart.m_model;
    m_pivot = pivot;
    m_bPivotValid = true;
  } else if (m_bPivotValid) {
    pivot = m_pivot;
  } else {
    // An empty extent, with DBL_MAX and -DBL_MAX as its limits, still gives a usable pivot: each
    // pair adds up to 0, which is the origin.
    const GE3D::Extent3d e = m_pEngine->GLViewPortAIF_GetExtent();
    pivot = GE3D::Point3d((e.m_minX + e.m_maxX) / 2, (e.m_minY + e.m_maxY) / 2, (e.m_minZ + e.m_maxZ) / 2);
  }
  const GE3D::Matrix3d& m0 = m_dragStartMatrix;
  const auto apply = [&](const GE3D::Point3d& p) {  // rows 0 to 2 of M0, translation included
    return GE3D::Point3d(m0.entry[0][0] * p.x + m0.entry[0][1] * p.y + m0.entry[0][2] * p.z + m0.entry[0][3],
                         m0.entry[1][0] * p.x + m0.entry[1][1] * p.y + m0.entry[1][2] * p.z + m0.entry[1][3],
                         m0.entry[2][0] * p.x + m0.entry[2][1] * p.y + m0.entry[2][2] * p.z + m0.entry[2][3]);
  };
  // The pivot in view coordinates, before any division by entry[3][3]. The whole computation stays
  // in these coordinates, so the zoom scale needs no correction.
  const GE3D::Point3d q = apply(pivot);
  const GE3D::Point2d w = GLTransform::ClientToWindow(GetWnd(), point);
  const double dx = w.x - m_dragStart.m_window.x;
  const double dy = w.y - m_dragStart.m_window.y;
  // The configured rate is in degrees per pixel. At a rate of 0.5, a move of 100 pixels to the
  // right turns the view by 50 degrees about the vertical screen axis.
  const double rate = GetConfig().m_pIsome->m_rot_rate * std::numbers::pi / 180.0;
  // Window y grows upwards, and a negative angle about X lifts the side nearest the viewer. With
  // the minus sign the front of the model follows the cursor up and down, as it does sideways.
  GE3D::Quaternion r(-dy * rate, GE3D::UnitVector3d(1, 0, 0));
  r *= GE3D::Quaternion(dx * rate, GE3D::UnitVector3d(0, 1, 0));
  const GE3D::Matrix3d rm = r.getMatrix3d();
  const auto turn = [&](const GE3D::Point3d& p) {  // p -> q + R (p - q)
    const GE3D::Vector3d v = p - q;
    return GE3D::Point3d(q.x + rm.entry[0][0] * v.x + rm.entry[0][1] * v.y + rm.entry[0][2] * v.z,
                         q.y + rm.entry[1][0] * v.x + rm.entry[1][1] * v.y + rm.entry[1][2] * v.z,
                         q.z + rm.entry[2][0] * v.x + rm.entry[2][1] * v.y + rm.entry[2][2] * v.z);
  };
  // The translation column is where the model's origin lands. Turning it, and then the tip of each
  // axis, and subtracting the turned origin gives the columns of R * M0 together with the matching
  // translation.
  const GE3D::Point3d o(m0.entry[0][3], m0.entry[1][3], m0.entry[2][3]);
  const GE3D::Point3d o2 = turn(o);
  GE3D::Matrix3d next;
  for (int c = 0; c < 3; ++c) {
    const GE3D::Point3d axis = turn(GE3D::Point3d(o.x + m0.entry[0][c], o.y + m0.entry[1][c], o.z + m0.entry[2][c]));
    next.entry[0][c] = axis.x - o2.x;
    next.entry[1][c] = axis.y - o2.y;
    next.entry[2][c] = axis.z - o2.z;
  }
  next.entry[0][3] = o2.x;
  next.entry[1][3] = o2.y;
  next.entry[2][3] = o2.z;
  next.entry[3][0] = next.entry[3][1] = next.entry[3][2] = 0.0;
  // The zoom scale lives in this entry and is carried over unchanged.
  next.entry[3][3] = m0.entry[3][3];
  // A result with NaN entries is dropped, and the view of the previous move stays.
  if (!next.IsNan()) m_viewMatrix = next;
}

// Sets the state afresh for each port, because the overlays drawn at the end of a port leave
// lighting and culling off and the line width changed. Blending is needed by the half transparent
// drag rectangle.
void GLViewPortA::SetFrameState() {
  glLineWidth(1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CCW);
  glShadeModel(GL_FLAT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_AUTO_NORMAL);
  glDisable(GL_NORMALIZE);
  SetLights();
  SetGLMatrix();
}

// Draws one port in layers: the models, then group 3 and the tools on a cleared depth buffer, then
// the overlays in pixel coordinates. A pick pass stops after the models. The layers depend on the
// matrices left by the step before, so their order matters.
void GLViewPortA::Draw(bool isCurrent, bool pickPass) {
  if (m_viewMatrix.IsNan()) return;
  SetFrameState();
  RefreshOverlayPoints();
  m_pEngine->GLViewPortAIF_EnableClipPlanes();
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 0);
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 2);
  // Group 1 is drawn after this and is therefore never cut by the clip planes, unlike groups 0 and
  // 2. The loop relies on the OpenGL names of the planes being consecutive numbers, and it
  // switches off all six whether or not they were on.
  for (int name = GL_CLIP_PLANE0; name <= GL_CLIP_PLANE5; ++name) glDisable(static_cast<GLenum>(name));
  m_pEngine->GLViewPortAIF_DrawModels(pickPass, 1);
  if (pickPass) return;  // overlays, tools and the cursor take no part in picking
  // With the depths gone, group 3 and the tools appear in front of the models even where they lie
  // behind them.
  glClear(GL_DEPTH_BUFFER_BIT);
  m_pEngine->GLViewPortAIF_DrawModels(false, 3);
  DrawTools();
  // Needs the port's own matrices, so it has to stand between DrawTools, which restores them, and
  // BeginPixelDrawing, which replaces them.
  ReadCursorPoint();
  BeginPixelDrawing();
  int x, y, w, h;
  GetDim(x, y, w, h);
  const Config::ViewConfig& view = *GetConfig().m_pView;
  if (isCurrent) {
    if (m_bDragging && (m_dragMode == kMouseSelect || m_dragMode == kMouseZoomWindow)) {
      // Cursor points are in window pixels, while the projection now starts at the port's corner.
      // In a port that begins at x = 400, window x = 450 is drawn at 50.
      const GE3D::Point2d origin = m_dragStart.m_portOrigin;
      DrawRubberBandRect(GE3D::Point2d(m_dragStart.m_window.x - origin.x, m_dragStart.m_window.y - origin.y),
                         GE3D::Point2d(m_cursor.m_window.x - origin.x, m_cursor.m_window.y - origin.y));
    }
    glDisable(GL_LIGHTING);
    glLineWidth(view.m_LineWidth[2]);
    SetColor(view.m_Color[Config::ViewConfig::kRubberband]);
    for (RubberBandA* band : m_pEngine->GLViewPortAIF_GetRubberBands()) {
      auto* curve = dynamic_cast<RubberBandCurve2d*>(band);
      if (!curve) continue;
      std::vector<GE3D::Point2d> pts;
      for (const GE3D::Point3d& p : curve->m_windowPts) pts.emplace_back(p.x - x, p.y - y);
      DrawLineSegments(pts);
    }
    glDisable(GL_LINE_STIPPLE);
  }
  SnapMgr* snaps = GetSnapMgr();
  // Unlike the rubber bands, the snap marker is not tied to the current port: while a point is
  // being queried, each port drawn shows it.
  if (snaps && snaps->GetCurrent() && m_pWnd->GLView3dIF_IsQueryPoint3d() && GetConfig().m_pSnap->m_bSnapFuncs[0]) {
    DrawSnap(snaps->GetCurrent());
  }
  if (view.m_Displays[Config::ViewConfig::kDisplayViewportOutLine]) {
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    SetColor(view.m_Color[isCurrent ? Config::ViewConfig::kViewPortEdgeCurrent : Config::ViewConfig::kViewPortEdge]);
    // One pixel inside the port: at 200 by 100 the outline runs from (1,1) to (199,99). Lines at 0
    // or at the full width would lie right on the viewport's border, where they can be clipped.
    DrawLineSegments({GE3D::Point2d(1, 1), GE3D::Point2d(w - 1, 1), GE3D::Point2d(w - 1, h - 1),
                      GE3D::Point2d(1, h - 1), GE3D::Point2d(1, 1)});
  }
  if (view.m_Displays[Config::ViewConfig::kDisplayOpenGLInfo]) DrawInfoText();
}

void GLViewPortA::RefreshOverlayPoints() {
  // Overlays follow the matrices just loaded, so they stay on their geometry in every port and while the view
  // animates.
  const GLTransform t(nullptr);
  for (RubberBandA* band : m_pEngine->GLViewPortAIF_GetRubberBands()) {
    if (auto* curve = dynamic_cast<RubberBandCurve2d*>(band)) {
      curve->m_windowPts = t._ObjectToWindow(curve->m_curve->GetVectorizedPt());
    }
  }
  SnapMgr* snaps = GetSnapMgr();
  if (!snaps || !snaps->GetCurrent()) return;
  // Projects the whole list and not just the current snap, because DrawSnap also reads the window
  // points of the records linked to it.
  for (SnapMgr::Snap* s : snaps->GetSnaps()) {
    const GE3D::Point3d w1 = t._ObjectToWindow(s->m_model);
    const GE3D::Point3d w2 = t._ObjectToWindow(s->m_model2);
    s->m_window = GE3D::Point2d(w1.x, w1.y);
    s->m_window2 = GE3D::Point2d(w2.x, w2.y);
  }
}

void GLViewPortA::DrawTools() {
  ToolMgr* tools = m_pEngine->GLViewPortAIF_GetToolMgr();
  if (!tools) return;
  // The tools share one model: each draws with only its own part meshes shown, reading this port's matrices.
  tools->m_pDrawingPort = this;
  try {
    for (Tool* tool : tools->m_tools) {
      // Hides the parts of every tool, this one included, before showing its own, so that nothing
      // of the tool drawn before remains visible. Parts without a mesh are skipped.
      for (Tool* other : tools->m_tools) {
        for (const auto& [part, mesh] : other->m_parts) {
          if (mesh) mesh->SetVisible(false);
        }
      }
      for (const auto& [part, mesh] : tool->m_parts) {
        if (mesh) mesh->SetVisible(true);
      }
      tool->Draw(this, false);
    }
  } catch (...) {
    // The drawing port is set only while the tools draw. It is cleared on this path too, so that
    // an exception does not leave it pointing at this port.
    tools->m_pDrawingPort = nullptr;
    throw;
  }
  tools->m_pDrawingPort = nullptr;
  SetGLMatrix();  // the port's own matrices again for the overlays after the tools
}

// Draws marker, caption and guide lines of a snap and of the snaps it was derived from. At an
// intersection the first link is drawn by recursion and the second by continuing the loop; a null
// record simply ends the walk.
void GLViewPortA::DrawSnap(const SnapMgr::Snap* r) {
  const Config::SnapConfig& snap = *GetConfig().m_pSnap;
  const Config::MarkerConfig& marker = *snap.m_pMarker;
  int x, y, w, h;
  GetDim(x, y, w, h);
  const auto guide = [&](const GE3D::Point2d& from, const GE3D::Point2d& to) {
    glDisable(GL_LIGHTING);
    SetColor(marker.m_ColorGuideLine);
    glLineWidth(static_cast<float>(marker.m_GuideLineWidth));
    // Window points, brought into this port's pixels like the marker, so that the line meets it in any port.
    DrawLineSegments({GE3D::Point2d(from.x - x, from.y - y), GE3D::Point2d(to.x - x, to.y - y)});
  };
  // A chain of linked records: an intersection of guides links the snaps whose lines cross, a tracking snap the
  // point it tracks. Links never form a loop, but the walk is bounded all the same.
  for (int step = 0; r && step < 64; ++step) {
    // Polar and tracking snaps get no marker box, only their caption and, for tracking, the guide
    // line.
    if (r->m_kind != kSnapPolar && r->m_kind != kSnapOTrack) {
      glDisable(GL_LIGHTING);
      glLineWidth(static_cast<float>(marker.m_MarkerWidth));
      // The kind is an index into a table of 17 colours. A kind outside 0 to 16 takes the caption
      // colour instead of reading past the table.
      const DRAWING::Color& c =
          r->m_kind >= 0 && r->m_kind < 17 ? marker.m_ColorMarkers[r->m_kind] : marker.m_ColorString;
      SetColor(c);
      const double half = static_cast<double>(marker.m_MarkerBBoxSize) / 2.0;
      const double cx = r->m_window.x - x;
      const double cy = r->m_window.y - y;
      DrawLineSegments({GE3D::Point2d(cx - half, cy - half), GE3D::Point2d(cx + half, cy - half),
                        GE3D::Point2d(cx + half, cy + half), GE3D::Point2d(cx - half, cy + half),
                        GE3D::Point2d(cx - half, cy - half)});
    }
    DrawSnapText2D(*r);
    // The range test covers the three intersection kinds that GetSnapCaption names alike. It holds
    // only as long as their enumerators stay adjacent and in this order.
    if (r->m_kind >= kSnapIntCurves && r->m_kind <= kSnapIntGuides) {
      if (const SnapMgr::Snap* f = r->m_pLink1) {
        guide(f->m_window2, r->m_window);
        DrawSnap(f->m_pLink1);
      }
      const SnapMgr::Snap* g = r->m_pLink2;
      if (!g) break;
      guide(g->m_window2, r->m_window);
      // Moves on to the snap from which the second guide starts. If it is null, the loop condition
      // ends the walk.
      r = g->m_pLink1;
    } else if (r->m_kind == kSnapOTrack) {
      guide(r->m_window2, r->m_window);
      r = r->m_pLink1;
    } else {
      break;
    }
  }
}

// Looks the caption up in the message library by snap kind; the three intersection kinds share one
// text. A kind without a text asserts and yields an empty string. A new snap kind therefore needs
// a case here.
CString GLViewPortA::GetSnapCaption(const SnapMgr::Snap& r) {
  const wchar_t* name = nullptr;
  switch (r.m_kind) {
    case kSnapEnd:
      name = L"GMSG_SNAP_END";
      break;
    case kSnapMid:
      name = L"GMSG_SNAP_MID";
      break;
    case kSnapCen:
      name = L"GMSG_SNAP_CEN";
      break;
    case kSnapIntCurves:
    case kSnapIntGrids:
    case kSnapIntGuides:
      name = L"GMSG_SNAP_INT";
      break;
    case kSnapTan:
      name = L"GMSG_SNAP_TAN";
      break;
    case kSnapPerp:
      name = L"GMSG_SNAP_PERP";
      break;
    case kSnapNear:
      name = L"GMSG_SNAP_NEAR";
      break;
    case kSnapSurfaceOn:
      name = L"GMSG_SNAP_SURFACE_ON";
      break;
    case kSnapSurfaceCen:
      name = L"GMSG_SNAP_SURFACE_CEN";
      break;
    case kSnapSurfacePerp:
      name = L"GMSG_SNAP_SURFACE_PERP";
      break;
    case kSnapPolar:
      name = L"GMSG_SNAP_POLAR";
      break;
    case kSnapOTrack:
      name = L"GMSG_SNAP_OTRACK";
      break;
    case kSnapGrid:
      name = L"GMSG_SNAP_GRID";
      break;
    default:
      GE3D_ASSERT_FALSE();
      return CString();
  }
  CString caption = GLOBAL::Global::GetMsgOfLibrary(name);
  if (r.m_kind == kSnapPolar || r.m_kind == kSnapOTrack) {
    CString angle;
    // The factor is 180 divided by pi: an angle of pi / 4 is shown as 45. The message serves as
    // the format string, so its text must hold one floating-point placeholder.
    angle.Format(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_SNAP_ANGLE"), r.m_angle * 57.29577951308232);
    caption += angle;
  }
  return caption;
}

void GLViewPortA::DrawSnapText2D(const SnapMgr::Snap& r) {
  const Config::MarkerConfig& marker = *GetConfig().m_pSnap->m_pMarker;
  const CString caption = GetSnapCaption(r);
  LOGFONTW font;
  int color = 0;
  GLOBAL::_GetSysVal<GLOBAL::SysValFont>(L"Font_OpenGLSnap")->GetFont(font, color);
  // The position stays in window pixels, without the port offset that DrawSnap subtracts for its
  // lines, because DrawText2D places text with glWindowPos2i, which ignores matrices and viewport.
  DrawText2D(GE3D::Point2d(r.m_window.x + marker.m_StringPt.x, r.m_window.y + marker.m_StringPt.y), caption,
             font.lfHeight, r.m_bTrackingPoint ? marker.m_ColorOTrackPointString : marker.m_ColorString,
             CString(font.lfFaceName));
}

void GLViewPortA::DrawInfoText() {
  LOGFONTW font;
  int color = 0;
  GLOBAL::_GetSysVal<GLOBAL::SysValFont>(L"Font_OpenGLInfo")->GetFont(font, color);
  int x, y, w, h;
  GetDim(x, y, w, h);
  // A font height can be negative, which in Windows means character height rather than cell
  // height. Only its size matters for placing the text: with h = 600 and a height of -16 the first
  // baseline is at 583.
  const int height = std::abs(static_cast<int>(font.lfHeight));
  // Red is in the lowest byte, then green, then blue. The value 0x0080FF gives red 255, green 128
  // and blue 0, each divided by 255 for OpenGL.
  const DRAWING::Color c(static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                         static_cast<float>((color >> 16) & 0xFF) / 255.0f, 1.0f);
  // An absolute window position: ports of equal height write their texts at the same place of the window.
  DrawText2D(GE3D::Point2d(1, h - height - 1), L"OpenGL Info\n" + m_pEngine->GLViewPortAIF_GetInfoText(), font.lfHeight,
             c, CString(font.lfFaceName));
}

// Writes the text line by line downwards from a first baseline in window pixels. The sign of the
// size is ignored, but its magnitude must be at least 2. An empty face name falls back to Arial.
void GLViewPortA::DrawText2D(const GE3D::Point2d& position, const CString& text, int size, const DRAWING::Color& color,
                             const CString& face) {
  GE3D_ASSERT_AT(std::abs(size) > 1, L"iSize > 1", L"", L"DrawText2D");
  glDisable(GL_LIGHTING);
  // Comes before glWindowPos2i, because OpenGL fixes the colour of bitmap text when the raster
  // position is set; a later change would not reach that line.
  SetColor(color);
  GLStringDrawerW drawer;
  drawer.CreateW(face.IsEmpty() ? CString(L"Arial") : face, std::abs(size));
  double baseline = position.y;
  for (const CString& piece : SplitLines(text)) {
    glWindowPos2i(static_cast<GLint>(position.x), static_cast<GLint>(baseline));
    drawer.DrawW(piece);  // the text itself, never a format: a percent sign is drawn as it stands
    baseline -= std::abs(size);
  }
}

// Cuts at line feeds, trims each piece and drops the empty ones, so blank lines take up no height
// when drawn. "A\n\n B " gives "A" and "B".
std::vector<CString> GLViewPortA::SplitLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  // The start may equal the length, which covers an empty text and one ending in a line feed. The
  // last piece ends at the length, so the next start lies beyond it and the loop stops.
  while (start <= text.GetLength()) {
    int end = text.Find(L'\n', start);
    if (end < 0) end = text.GetLength();
    CString piece = text.Mid(start, end - start);
    piece.Trim();
    if (!piece.IsEmpty()) lines.push_back(piece);
    start = end + 1;
  }
  return lines;
}

void GLViewPortA::SetColor(const DRAWING::Color& c) { glColor4f(c.m_red, c.m_green, c.m_blue, c.m_alpha); }

// Refreshes m_cursor from the mouse position with the matrices of the frame. A reading at depth
// 1.0 hits nothing drawn and is ignored, so the last point on geometry remains; the perspective
// wheel zoom measures its step by that point's distance.
void GLViewPortA::ReadCursorPoint() {
  try {
    const GLViewPortPoint2d cursor(*this, GetWnd()->GLWndIF_GetCursorPos());
    if (cursor.m_windowDepth.z < 1.0) m_cursor = cursor;
  } catch (const _WindowToObjectError&) {
    // no model point under the cursor with these matrices: the last one stays
  }
}

// Takes port pixels, a being the drag start and b the cursor. Nothing is drawn until the two
// differ in both directions.
void GLViewPortA::DrawRubberBandRect(const GE3D::Point2d& a, const GE3D::Point2d& b) {
  if (!(std::fabs(b.y - a.y) > 1e-9 && std::fabs(b.x - a.x) > 1e-9)) return;
  const Config::ViewConfig& view = *GetConfig().m_pView;
  DRAWING::Color c =
      view.m_Color[b.x - a.x > 0 ? Config::ViewConfig::kRubberbandRectRight : Config::ViewConfig::kRubberbandRectLeft];
  glDisable(GL_LIGHTING);
  // The fill is half transparent so that the model shows through; the border is then drawn over it
  // in the same colour, opaque.
  c.m_alpha = 0.5f;
  SetColor(c);
  glRectd(a.x, a.y, b.x, b.y);
  c.m_alpha = 1.0f;
  SetColor(c);
  glLineWidth(2.0f);
  DrawLineSegments({a, GE3D::Point2d(b.x, a.y), b, GE3D::Point2d(a.x, b.y), a});
}

// Hands over a list with a single target, together with the configured timing. Until the animation
// ends IsAnimating is true and the mouse button handlers do nothing.
void GLViewPortA::AnimateTo(const GE3D::Matrix3d& target) {
  const Config::ViewConfig::TimerConfig& timer = *GetConfig().m_pView->m_pTimer;
  m_pTimerMgr->StartAnimation(this, {ViewTransform(target)}, timer.m_evenErapse, timer.m_evenCnt);
}

bool GLViewPortA::IsAnimating() const { return m_pTimerMgr->IsAnimating(); }

SnapMgr* GLViewPortA::GetSnapMgr() { return m_pEngine->GLViewPortAIF_GetSnapMgr(); }

GE3D::Transform3d GLViewPortA::ViewTransform(const GE3D::Matrix3d& m) {
  // The three places of the matrix form, read without the check of Transform3d's constructor: a view matrix a
  // command set need not be a rigid placement, and the animation only interpolates what it reads.
  GE3D::Transform3d t;
  t.pt = GE3D::Point3d(m.entry[0][3], m.entry[1][3], m.entry[2][3]);
  t.m_q = GE3D::Quaternion(m);
  t.m_fScale = m.entry[3][3];
  return t;
}

GE3D::Transform3d GLViewPortA::TimerMgrIF_GetTransform3d() { return ViewTransform(m_viewMatrix); }

// The counterpart of ViewTransform: writes rotation, position and scale back to the same places of
// the matrix, so that a rigid view survives the round trip. The port passed in is not used; the
// call changes this port. It does not redraw, which is left to TimerMgrIF_Redraw.
void GLViewPortA::TimerMgrIF_SetTransform3d(GLViewPortA*, const GE3D::Transform3d& transform) {
  const GE3D::Matrix3d rotation = transform.m_q.getMatrix3d();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m_viewMatrix.entry[r][c] = rotation.entry[r][c];
  }
  m_viewMatrix.entry[0][3] = transform.pt.x;
  m_viewMatrix.entry[1][3] = transform.pt.y;
  m_viewMatrix.entry[2][3] = transform.pt.z;
  m_viewMatrix.entry[3][0] = m_viewMatrix.entry[3][1] = m_viewMatrix.entry[3][2] = 0.0;
  m_viewMatrix.entry[3][3] = transform.m_fScale;
}

void GLViewPortA::TimerMgrIF_Redraw() { m_pWnd->GLView3dIF_Redraw(); }

GE3D::Matrix3d GLViewPortA::GridMgrIF_GetUCS() { return GetConfig().m_pUCS->m_matUCS; }

}  // namespace GL3D
