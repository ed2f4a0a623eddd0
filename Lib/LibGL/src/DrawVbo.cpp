// The vertex-buffer drawer and the shared GL functions.
#include "LibGL/DrawVbo.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Config.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLDrawFunctions.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"

namespace GL3D {
namespace {

void AssertDepthRange(double nearValue, const wchar_t* function) {
  GE3D_ASSERT_AT(0.0 <= nearValue && nearValue <= 1.0, L"0.0 <= range[0] && range[0] <= 1.0", L"", function);
}

void AssertModel(const Model* model, const wchar_t* function) {
  GE3D_ASSERT_AT(model != nullptr, L"model", L"", function);
}

// A placement that changes nothing needs no matrix push: a mesh's flag is false until its first transformBy,
// and most meshes are never placed.
bool NeedsPlacement(const MeshA& mesh) {
  if (mesh.m_bIdentity) return false;
  static constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The entries are compared exactly, without a tolerance, so even a tiny displacement is still
  // applied.
  return !std::equal(std::begin(mesh.m_placement), std::end(mesh.m_placement), std::begin(kIdentity));
}

// With lighting on, the material decides the colour instead of glColor, so facets are coloured
// through this function. Ambient and diffuse get the same value.
void MaterialColor(const DRAWING::Color& c) {
  const GLfloat rgba[4] = {c.m_red, c.m_green, c.m_blue, c.m_alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
}

}  // namespace

DRAWING::Color DrawA::GetColor(int index) { return m_pColors->GLDrawIF_GetColor(&index); }

void DrawA::SetDepthRangeLine(double nearValue, double farValue) {
  AssertDepthRange(nearValue, L"SetDepthRangeLine");
  m_lineRange[0] = nearValue;
  m_lineRange[1] = farValue;
}

void DrawA::SetDepthRangeFace(double nearValue, double farValue) {
  AssertDepthRange(nearValue, L"SetDepthRangeFace");
  m_faceRange[0] = nearValue;
  m_faceRange[1] = farValue;
}

// The general getter reports the range of the faces; the range of the lines is not part of it.
void DrawA::GetDepthRange(double range[2]) {
  range[0] = m_faceRange[0];
  range[1] = m_faceRange[1];
}

void DrawA::GetDepthRangeFace(double range[2]) { GetDepthRange(range); }

void DrawVbo::DrawModel(Model* model, GLColorPickA* picker) {
  const Config::ViewConfig& view = *GetConfig().m_pView;
  // While picking, only faces are drawn, as lines have no id colour here. Shade mode 2 is the
  // reverse case and leaves the faces out.
  if (!picker) {
    const DRAWING::Color& line = view.m_Color[Config::ViewConfig::kDefaultMeshLine];
    glColor4f(line.m_red, line.m_green, line.m_blue, line.m_alpha);
    glLineWidth(1.0f);
    DrawLines(model);
  }
  MaterialColor(view.m_Color[Config::ViewConfig::kDefaultMeshFace]);
  if (m_pColors->GLDrawIF_GetShadeMode() != 2) DrawFaces(model, picker);
}

void DrawVbo::DrawLines(Model* model) {
  AssertModel(model, L"DrawLines");
  // The guards pop their matrices when they go out of scope, so an early return or a continue
  // below still leaves the matrix stack balanced.
  GlPushMatrixHelper modelGuard;
  if (!model->m_bIdentity) modelGuard.Push(model->m_modelMatrix);
  glDepthRange(m_lineRange[0], m_lineRange[1]);
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (LineSegs* lines : model->m_lineSegs) {
    if (!lines->IsShown()) continue;
    GlPushMatrixHelper meshGuard;
    if (NeedsPlacement(*lines)) meshGuard.Push(lines->m_placement);
    if (!lines->m_vbo.Bind()) continue;
    // With a buffer bound, the null pointer means offset 0 into that buffer, so the bind has to
    // succeed first.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // All strips of a mesh lie one after another in a single buffer, and m_lengths holds their
    // vertex counts. Lengths of 3 and 5 draw vertices 0 to 2 and then 3 to 7; a single strip over
    // all 8 would join the two.
    GLint first = 0;
    for (std::uint64_t count : lines->m_lengths) {
      glDrawArrays(GL_LINE_STRIP, first, static_cast<GLsizei>(count));
      first += static_cast<GLint>(count);
    }
  }
  // Unbinding matters to later code: while a buffer is bound, an ordinary vertex pointer would be
  // taken as an offset into it.
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void DrawVbo::DrawFaces(Model* model, GLColorPickA* picker) {
  AssertModel(model, L"DrawFaces");
  const int location = picker ? picker->GetUniformLocation() : 0;
  GlPushMatrixHelper modelGuard;
  if (!model->m_bIdentity) modelGuard.Push(model->m_modelMatrix);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // Colours 1 and 3 are the ones DrawFacet uses for selected and preselected facets, so the
  // sorting below judges the opacity that will really be drawn.
  const float aSel = GetColor(1).m_alpha;
  const float aPre = GetColor(3).m_alpha;
  glDepthRange(m_faceRange[0], m_faceRange[1]);
  const int shadeMode = m_pColors->GLDrawIF_GetShadeMode();
  m_bMaterialSet = false;  // the caller may have set any material since the last model
  std::vector<Facet*> opaque;
  std::vector<Facet*> translucent;
  for (Facet* f : model->m_facets) {
    if (!f->IsShown()) continue;
    // A facet counts as opaque only if its final colour is: one with alpha 1 that is selected
    // while colour 1 has alpha 0.5 goes to the translucent list. In shade mode 1 all facets go
    // there. Opaque facets are drawn first, so that the translucent ones can blend over them.
    const bool isOpaque = shadeMode != 1 && f->m_color.m_alpha >= 1.0f &&
                          (f->m_state != MeshA::kStateSelected || aSel >= 1.0f) &&
                          (f->m_state != MeshA::kStatePreSelected || aPre >= 1.0f);
    (isOpaque ? opaque : translucent).push_back(f);
  }
  if (picker) {
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);  // ids above 2^24 travel in alpha: nothing may blend them
    glPolygonMode(GL_FRONT, GL_FILL);
    for (Facet* f : opaque) DrawFacet(*f, picker, location);
    for (Facet* f : translucent) DrawFacet(*f, picker, location);
  } else {
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (Facet* f : opaque) DrawFacet(*f, nullptr, location);
    glDepthRange(m_faceRange[0], m_faceRange[1]);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (Facet* f : translucent) DrawFacet(*f, nullptr, location);
    // The edges are a second pass over the same triangles, drawn as outlines in the depth range of
    // the lines. DrawFacet may still set materials, but these have no effect with lighting off.
    glDepthRange(m_lineRange[0], m_lineRange[1]);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);  // edges are black: with lighting off they take the current colour
    for (Facet* f : model->m_facets) {
      if (f->IsShown() && f->m_bEdge) DrawFacet(*f, nullptr, location);
    }
    // Polygon mode is global GL state; left at GL_LINE, whatever is drawn next would appear as
    // outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// Expects the caller to have enabled the vertex and normal arrays. If a buffer cannot be bound,
// the facet is skipped, and the guard still restores the matrix.
void DrawVbo::DrawFacet(Facet& facet, GLColorPickA* picker, int location) {
  GlPushMatrixHelper meshGuard;
  if (NeedsPlacement(facet)) meshGuard.Push(facet.m_placement);
  if (!facet.m_vboVertex.Bind()) return;
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  if (!facet.m_vboNormal.Bind()) return;
  glNormalPointer(GL_FLOAT, 0, nullptr);
  if (picker) {
    float r, g, b, a;
    picker->IdToColor(facet.m_id, r, g, b, a);
    glUniform4f(location, r, g, b, a);
  } else {
    DRAWING::Color c = facet.m_color;
    // The state goes before the shade mode: a selected facet in mode 1 takes colour 1 with its own
    // alpha, not the 0.5.
    if (facet.m_state == MeshA::kStateSelected) {
      c = GetColor(1);
    } else if (facet.m_state == MeshA::kStatePreSelected) {
      c = GetColor(3);
    } else if (m_pColors->GLDrawIF_GetShadeMode() == 1) {
      c.m_alpha = 0.5f;
    }
    // Neighbouring facets mostly share a colour: the material is set only when it changes.
    if (!m_bMaterialSet || !(c == m_lastMaterial)) {
      MaterialColor(c);
      m_lastMaterial = c;
      m_bMaterialSet = true;
    }
  }
  // m_nVertexCount counts single coordinates, three to a vertex: 36 stands for 12 vertices, or 4
  // triangles.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(facet.m_nVertexCount / 3));
}

std::vector<int> GetPlaneNos() {
  return {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5};
}

// True as soon as the point lies on or above one of the planes. For the normal (0, 0, 1) and d =
// -5, the point (0, 0, 7) gives v = (0, 0, 2) and is above, while (0, 0, 3) gives (0, 0, -2) and
// is not.
bool IsAbave(const std::vector<GE3D::Plane>& clipPlanes, const GE3D::Point3d& point) {
  GE3D_ASSERT_AT(!clipPlanes.empty(), L"clipPlanes.size() > 0", L"", L"IsAbave");
  const double tol = GTOL::kDefault.GetSclTol();
  for (const GE3D::Plane& plane : clipPlanes) {
    GE3D::Vector3d v = (point - GE3D::Point3d::kOrigin) + plane.normal * plane.d;
    const double length = v.length();
    // Has to come before the division, which a zero length would break; a vector this short counts
    // as lying on the plane.
    if (length < tol) return true;
    // Scaling to length 1 makes the test one of direction, so the tolerance limits an angle and
    // not a distance.
    v = v * (1.0 / length);
    if (v.dotProduct(plane.normal) >= -tol) return true;
  }
  return false;
}

bool IsBellowAll(const std::vector<GE3D::Plane>& clipPlanes, const std::array<GE3D::Point3d, 3>& triangle) {
  GE3D_ASSERT_AT(!clipPlanes.empty(), L"clipPlanes.size() > 0", L"", L"IsBellowAll");
  // A single corner above a single plane is enough to make the result false.
  return std::none_of(triangle.begin(), triangle.end(), [&](const GE3D::Point3d& p) { return IsAbave(clipPlanes, p); });
}

void DrawLineSegments(const std::vector<GE3D::Point2d>& pts) {
  GE3D_ASSERT_AT(pts.size() > 1, L"pts.size() > 1", L"", L"DrawLineSegments");
  glBegin(GL_LINES);
  // GL_LINES takes vertices in pairs, so each inner point is sent twice: 4 points give 3 segments.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glVertex3d(pts[i].x, pts[i].y, 0.0);
    glVertex3d(pts[i + 1].x, pts[i + 1].y, 0.0);
  }
  glEnd();
}

// A guard that never pushed must not pop, which lets callers declare one before they know whether
// a matrix is needed.
GlPushMatrixHelper::~GlPushMatrixHelper() {
  if (m_bPushed) glPopMatrix();
}

// To be called at most once per guard, since the destructor pops only one matrix.
void GlPushMatrixHelper::Push(const double (&matrix)[16]) {
  m_bPushed = true;
  glPushMatrix();
  glMultMatrixd(matrix);
}

void GlPushMatrixHelper::Push(const float (&matrix)[16]) {
  m_bPushed = true;
  glPushMatrix();
  glMultMatrixf(matrix);
}

}  // namespace GL3D
