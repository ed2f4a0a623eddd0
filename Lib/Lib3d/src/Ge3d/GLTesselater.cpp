// Polygon tessellation through the GLU tessellator: the callbacks that collect triangles, and the 2D and 3D
// entry points.
#include "Lib3d/Ge3d/GLTesselater.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "GLTesselaterImp.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Tolerance.h"

namespace GE3D {

namespace {

// The vertex index travels through the callbacks' data pointer.
void* IndexToData(std::uint64_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)); }
std::uint64_t DataToIndex(void* data) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data)); }

GLTesselater::Imp* ToImp(void* polygonData) { return static_cast<GLTesselater::Imp*>(polygonData); }

// Runs a callback's work; the first exception is kept for the caller of the run.
template <class F>
void Guarded(GLTesselater::Imp* imp, F&& work) {
  // After the first failure the remaining callbacks do nothing. GLU still runs on to the end of
  // the polygon, but no later error can replace the one that explains the failure.
  if (imp->m_error) return;
  try {
    work();
  } catch (...) {
    imp->m_error = std::current_exception();
  }
}

void GLAPIENTRY beginCallback(GLenum type, void* polygonData) {
  GLTesselater::Imp* imp = ToImp(polygonData);
  Guarded(imp, [&] { imp->OnBegin(type); });
}

void GLAPIENTRY vertexCallback(void* vertexData, void* polygonData) {
  GLTesselater::Imp* imp = ToImp(polygonData);
  Guarded(imp, [&] { imp->OnVertex(DataToIndex(vertexData)); });
}

void GLAPIENTRY combineCallback(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** outData,
                                void* polygonData) {
  GLTesselater::Imp* imp = ToImp(polygonData);
  *outData = IndexToData(0);
  // The zero stored above gives GLU a defined value when the work throws or is skipped. It does
  // not reach a result, because Tesselate rethrows before it copies anything out.
  Guarded(imp, [&] { *outData = IndexToData(imp->OnCombine(coords)); });
}

void GLAPIENTRY endCallback(void* polygonData) {
  GLTesselater::Imp* imp = ToImp(polygonData);
  Guarded(imp, [&] { imp->OnEnd(); });
}

}  // namespace

// ---- Imp -----------------------------------------------------------------------------------------------

GLTesselater::Imp::Imp() {
  m_tess = gluNewTess();
  if (!m_tess) throw std::bad_alloc();
  // With boundary mode off GLU delivers filled primitives. No edge flag callback is registered, so
  // these may be fans and strips as well as separate triangles, and OnEnd has to split them.
  gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  // Under the odd rule a contour nested in another cuts a hole whatever direction either runs in,
  // and a third one inside that hole is filled again.
  gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  SetCallbacks();
}

GLTesselater::Imp::~Imp() { gluDeleteTess(m_tess); }

void GLTesselater::Imp::SetCallbacks() {
  // The _DATA variants pass the pointer given to gluTessBeginPolygon as the last argument. That is
  // how these free functions find their Imp, so the plain variants would not fit their signatures.
  gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&beginCallback));
  gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&endCallback));
  gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&vertexCallback));
  gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&combineCallback));
}

void GLTesselater::Imp::Tesselate(const std::vector<std::vector<Point3d>>& contours, std::vector<TriangleIdx>& tris,
                                  std::vector<std::vector<std::uint64_t>>& loops, std::vector<Point3d>& verts) {
  // Emptied before the run, so tris and verts stay empty if it ends in an exception. The members
  // are reset as well, because one Imp serves many runs.
  tris.clear();
  verts.clear();
  m_curIdx.clear();
  m_tris.clear();
  m_loops.clear();
  m_verts.clear();
  m_error = nullptr;
  // All contours share one numbering. An outline of 4 points and a hole of 3 take indices 0 to 3
  // and 4 to 6, and the first crossing point becomes 7.
  for (const auto& contour : contours) m_verts.insert(m_verts.end(), contour.begin(), contour.end());

  // The coordinates handed to the tessellator stay in place until the polygon ends; m_verts may grow
  // meanwhile through the combine callback.
  std::vector<std::array<GLdouble, 3>> coords;
  coords.reserve(m_verts.size());
  for (const Point3d& pt : m_verts) coords.push_back({pt.x, pt.y, pt.z});

  // This pointer comes back as polygonData in each callback. No normal is set, so GLU derives the
  // projection plane from the points themselves.
  gluTessBeginPolygon(m_tess, this);
  // Declared outside the loop on purpose: it must run on across contours to match the order in
  // m_verts.
  std::uint64_t index = 0;
  for (const auto& contour : contours) {
    gluTessBeginContour(m_tess);
    for (std::size_t i = 0; i < contour.size(); ++i, ++index)
      gluTessVertex(m_tess, coords[index].data(), IndexToData(index));
    gluTessEndContour(m_tess);
  }
  // By the time this returns, the callbacks have delivered the primitives and any crossing points.
  gluTessEndPolygon(m_tess);
  // The exchange leaves m_error null, so the object does not hold on to an exception it has
  // already reported.
  if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));

  tris = m_tris;
  loops = m_loops;
  verts = m_verts;
}

void GLTesselater::Imp::OnBegin(unsigned type) {
  // GLU names the primitive only here, while the triangles are formed in OnEnd, so the type has to
  // be kept until then.
  m_type = static_cast<int>(type);
  m_curIdx.clear();
}

void GLTesselater::Imp::OnVertex(std::uint64_t index) { m_curIdx.push_back(index); }

// Appends the crossing point and returns its index, which GLU then hands to OnVertex like that of
// an input point. Appending keeps the indices already given out valid.
std::uint64_t GLTesselater::Imp::OnCombine(const double coords[3]) {
  m_verts.emplace_back(coords[0], coords[1], coords[2]);
  return m_verts.size() - 1;
}

void GLTesselater::Imp::OnEnd() {
  const std::vector<std::uint64_t>& e = m_curIdx;
  const std::size_t n = e.size();
  switch (m_type) {
    case GL_TRIANGLES:
      // Writing k + 2 < n rather than k < n - 2 matters: n is unsigned and would wrap for fewer
      // than two vertices. An incomplete last group is dropped.
      for (std::size_t k = 0; k + 2 < n; k += 3) m_tris.push_back({e[k], e[k + 1], e[k + 2]});
      break;
    case GL_TRIANGLE_STRIP:
      // Every other triangle of a strip is turned so that all keep one orientation.
      for (std::size_t k = 0; k + 2 < n; ++k) {
        // A strip 0, 1, 2, 3 gives (0, 1, 2) and then (1, 3, 2).
        if (k % 2 == 0)
          m_tris.push_back({e[k], e[k + 1], e[k + 2]});
        else
          m_tris.push_back({e[k], e[k + 2], e[k + 1]});
      }
      break;
    case GL_TRIANGLE_FAN:
      // Each triangle shares the first vertex: a fan 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
      for (std::size_t k = 0; k + 2 < n; ++k) m_tris.push_back({e[0], e[k + 1], e[k + 2]});
      break;
    case GL_LINE_LOOP:
      m_loops.push_back(e);
      break;
    default:
      GE3D_ASSERT_FALSE();
  }
}

// ---- GLTesselater --------------------------------------------------------------------------------------

GLTesselater::GLTesselater() : m_imp(std::make_unique<Imp>()) {}

// Defined here, where GLTesselaterImp.h makes Imp a complete type, since deleting it through the
// unique_ptr needs the full definition.
GLTesselater::~GLTesselater() = default;

void GLTesselater::Tesselate(const std::vector<std::vector<Point3d>>& contours, std::vector<TriangleIdx>& tris,
                             std::vector<Point3d>& verts) {
  // Needed only for the call; with boundary mode off it comes back empty.
  std::vector<std::vector<std::uint64_t>> loops;
  m_imp->Tesselate(contours, tris, loops, verts);
}

void GLTesselater::Tesselate2d(const std::vector<std::vector<Point2d>>& contours, std::vector<TriangleIdx>& tris,
                               std::vector<Point2d>& verts) {
  std::vector<std::vector<Point3d>> lifted;
  lifted.reserve(contours.size());
  for (const auto& contour : contours) {
    std::vector<Point3d>& pts = lifted.emplace_back();
    pts.reserve(contour.size());
    for (const Point2d& pt : contour) pts.emplace_back(pt.x, pt.y, 0.0);
  }
  std::vector<Point3d> verts3d;
  Tesselate(lifted, tris, verts3d);
  verts.clear();
  verts.reserve(verts3d.size());
  for (const Point3d& pt : verts3d) {
    // The negated comparison also rejects a z that is not a number. Crossing points are computed
    // by GLU, so their z is checked rather than assumed to be zero.
    if (!(std::fabs(pt.z) < GTOL::kDefault.GetSclTol())) throw Exception(L"The z component of the point is not zero.");
    verts.emplace_back(pt.x, pt.y);
  }
}

}  // namespace GE3D
