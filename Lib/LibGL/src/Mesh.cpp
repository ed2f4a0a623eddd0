// Meshes: construction from floats, triangles and point lists, and placement.
#include <cmath>
#include <numeric>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"

namespace GL3D {
namespace {

// Builds the two kinds of mesh, triangles and line strips, and keeps their placement. A
// constructor fills the local geometry, the extent and the vertex buffers, and registers with the
// model as its last step, so the model receives a complete mesh. Moving a mesh leaves the buffers
// alone: transformBy updates the placement matrix and the extent. Changes to visibility, deletion
// or placement touch the model, whose cached extent depends on that signal.
GE3D::Matrix3d FromColumnOrder(const double (&a)[16]) {
  GE3D::Matrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = a[c * 4 + r];
  return m;
}

void ToColumnOrder(const GE3D::Matrix3d& m, double (&a)[16]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[c * 4 + r] = m.entry[r][c];
}

// The box of every started group of three floats.
GE3D::Extent3d ExtentOf(const float* floats, std::uint64_t count) {
  GE3D::Extent3d extent;
  for (std::uint64_t i = 0; i < count; i += 3) {
    // A last group that is cut short is filled with zeros: four floats give the points (f0, f1,
    // f2) and (f3, 0, 0).
    const double y = i + 1 < count ? floats[i + 1] : 0.0;
    const double z = i + 2 < count ? floats[i + 2] : 0.0;
    extent.Add(GE3D::Point3d(floats[i], y, z));
  }
  return extent;
}

}  // namespace

void MeshA::SetDeleted(bool deleted) {
  // An unchanged flag returns early, so the model is not touched and its cached extent stays
  // valid.
  if (deleted == m_bDeleted) return;
  m_bDeleted = deleted;
  if (m_model) m_model->Touch();
}

void MeshA::SetVisible(bool visible) {
  if (visible == m_bVisible) return;
  m_bVisible = visible;
  if (m_model) m_model->Touch();
}

GE3D::Matrix3d MeshA::GetPlacement() const { return FromColumnOrder(m_placement); }

// The new matrix is multiplied onto the current placement, so successive calls add up rather than
// replace each other. The extent is moved as a copy first, which leaves the mesh as it was if the
// assertion there stops the call.
void MeshA::transformBy(const GE3D::Matrix3d& m) {
  GE3D::Extent3d extent = m_extent;
  extent.transformBy(m);  // asserts a rigid placement before anything changes
  const GE3D::Matrix3d placement = GetPlacement() * m;
  ToColumnOrder(placement, m_placement);
  m_extent = extent;
  if (m_model) m_model->Touch();
  const double tol = GTOL::kDefault.GetSclTol();
  bool identity = true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(placement.entry[r][c] - GE3D::Matrix3d::kIdentity.entry[r][c]) < tol)) identity = false;
  m_bIdentity = identity;
}

// The count is in floats, nine to a triangle, and covers both arrays. Floats after the last whole
// triangle still go into the buffers and the extent but form no triangle: a count of 20 gives two
// triangles and two floats left over.
Facet::Facet(Model* model, const float* vertices, const float* normals, std::uint64_t count) : MeshA(model) {
  GE3D_ASSERT(count == 0 || (vertices && normals));
  m_nVertexCount = m_nNormalCount = count;
  m_nVertexSize = m_nNormalSize = count * sizeof(float);
  m_triangles.reserve(count / 9);
  for (std::uint64_t i = 0; i + 9 <= count; i += 9) {
    const float* f = vertices + i;
    m_triangles.push_back(
        {GE3D::Point3d(f[0], f[1], f[2]), GE3D::Point3d(f[3], f[4], f[5]), GE3D::Point3d(f[6], f[7], f[8])});
  }
  m_extent = ExtentOf(vertices, count);
  m_vboVertex = VertexBuffer::Create(std::vector<float>(vertices, vertices + count));
  m_vboNormal = VertexBuffer::Create(std::vector<float>(normals, normals + count));
  Register();
}

// Prepares the float arrays without touching a model or a vertex buffer. Each triangle gets one
// flat normal, repeated for its three corners; a triangle that fails the sanity check stays in and
// gets (0, 0, 1), so both arrays keep the same length.
Facet::Contents Facet::MakeContents(std::vector<Triangle> triangles) {
  Contents contents;
  const std::size_t count = 9 * triangles.size();
  contents.vertices.reserve(count);
  contents.normals.reserve(count);
  for (const Triangle& t : triangles) {
    GE3D::Vector3d n(0.0, 0.0, 1.0);
    if (GE3D::Tetra3d::SanityCheck(t[0], t[1], t[2])) n = GE3D::Tetra3d(t[0], t[1], t[2], false).GetNormal();
    for (const GE3D::Point3d& p : t) {
      const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
      contents.vertices.insert(contents.vertices.end(), {x, y, z});
      contents.normals.insert(contents.normals.end(),
                              {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
      // The extent takes the values after rounding to float, so it bounds what the buffer holds.
      contents.extent.Add(GE3D::Point3d(x, y, z));
    }
  }
  contents.triangles = std::move(triangles);
  return contents;
}

Facet::Facet(Model* model, const std::vector<Triangle>& triangles) : Facet(model, MakeContents(triangles)) {}

Facet::Facet(Model* model, Contents contents) : MeshA(model), m_triangles(std::move(contents.triangles)) {
  // The count must be read before the vertices are moved into the buffer below.
  const std::uint64_t count = contents.vertices.size();
  GE3D_ASSERT(contents.normals.size() == count && count == 9 * m_triangles.size());
  m_extent = contents.extent;
  m_nVertexCount = m_nNormalCount = count;
  m_nVertexSize = m_nNormalSize = count * sizeof(float);
  m_vboVertex = VertexBuffer::Create(std::move(contents.vertices));
  m_vboNormal = VertexBuffer::Create(std::move(contents.normals));
  Register();
}

void Facet::Register() {
  if (m_model) m_model->Add(this);
}

void Facet::transformBy(const GE3D::Matrix3d& m) {
  MeshA::transformBy(m);
  const GE3D::Matrix3d placement = GetPlacement();
  // Starts again from the local triangles and applies the whole placement, so rounding in the
  // points does not grow with the number of moves.
  m_placedTriangles = m_triangles;
  for (Triangle& t : m_placedTriangles)
    for (GE3D::Point3d& p : t) p.transformBy(placement);
  m_bPlacedAreLocal = false;
}

// Flattens the strips into one float array and keeps the points per strip: strips of 2 and 3
// points give lengths {2, 3} and 15 floats. An empty strip stays as a length of 0.
LineSegs::Contents LineSegs::MakeContents(const std::vector<std::vector<GE3D::Point3d>>& strips) {
  Contents contents;
  for (const auto& strip : strips) {
    contents.lengths.push_back(strip.size());
    for (const GE3D::Point3d& p : strip)
      contents.floats.insert(contents.floats.end(),
                             {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  contents.extent = ExtentOf(contents.floats.data(), contents.floats.size());
  return contents;
}

LineSegs::LineSegs(Model* model, const std::vector<std::vector<GE3D::Point3d>>& strips)
    : LineSegs(model, MakeContents(strips)) {}

LineSegs::LineSegs(Model* model, Contents contents) : MeshA(model), m_lengths(std::move(contents.lengths)) {
  GE3D_ASSERT(std::accumulate(m_lengths.begin(), m_lengths.end(), std::uint64_t{0}) * 3 == contents.floats.size());
  Init(std::move(contents.floats), contents.extent);
}

LineSegs::LineSegs(Model* model, const std::vector<std::uint64_t>& lengths, const float* floats, std::uint64_t count)
    : MeshA(model), m_lengths(lengths) {
  GE3D_ASSERT(count == 0 || floats);
  const std::uint64_t points = std::accumulate(lengths.begin(), lengths.end(), std::uint64_t{0});
  GE3D_ASSERT(points <= count / 3);  // the drawer reads that many points from the buffer
  Init(std::vector<float>(floats, floats + count), ExtentOf(floats, count));
}

// The common end of both construction paths. Registration comes last because Model::Add makes the
// mesh visible to the model's walks.
void LineSegs::Init(std::vector<float> floats, const GE3D::Extent3d& extent) {
  m_nCount = floats.size();
  m_nSize = m_nCount * sizeof(float);
  m_extent = extent;
  m_vbo = VertexBuffer::Create(std::move(floats));
  if (m_model) m_model->Add(this);
}

}  // namespace GL3D
