// The display model: registration and ids, creation and copies of meshes, undoable deletion.
#include "LibGL/Model.h"

#include <algorithm>
#include <climits>
#include <typeinfo>
#include <unordered_set>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/GLTesselater.h"
#include "Lib3d/Ge3d/SectionedSpine.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/MeshUndoUnits.h"

namespace GL3D {
namespace {

// The process's mesh ids. Ids are unique across every model of the run and never reused, so the counter is
// neither reset nor torn down with the global objects. User-interface thread only.
int& LastId() {
  static int lastId = 0;
  return lastId;
}

}  // namespace

MeshUndoUnit::MeshUndoUnit(MeshA* mesh) : m_pObject(mesh) {
  GE3D_ASSERT(m_pObject);
  // The token lets the unit find out later that the model, and with it the mesh, has been
  // destroyed; the bare mesh pointer could not tell.
  if (m_pObject->m_model) m_modelAlive = m_pObject->m_model->GetLifetimeToken();
}

void MeshUndoUnit::Undo() {
  if (!IsAlive()) return;  // the model went with its meshes: nothing left to flip
  // Flips the flag instead of restoring a saved value, so a second call brings back the state
  // before the first.
  m_pObject->SetDeleted(!m_pObject->IsDeleted());
}

Model::Model(ModelIF* owner) : m_owner(owner) {}

// The model owns its registered meshes, including those merely marked as deleted.
Model::~Model() {
  for (Facet* f : m_facets) delete f;
  for (LineSegs* l : m_lineSegs) delete l;
}

int Model::GetLastId() { return LastId(); }

// The next mesh gets the number after this one: after setting 41, Add hands out 42.
void Model::SetLastIdForTesting(int lastId) { LastId() = lastId; }

// Takes the mesh into the model's lists and gives it its id. The casts rely on the dynamic type,
// so a mesh under construction may call this from the Facet or LineSegs constructor but not from
// the MeshA one, where the object is not yet either of them.
int Model::Add(MeshA* mesh) {
  Facet* facet = dynamic_cast<Facet*>(mesh);
  LineSegs* lines = facet ? nullptr : dynamic_cast<LineSegs*>(mesh);
  if (!facet && !lines) GE3D_ASSERT_FALSE();
  // Ids past INT_MAX would wrap into negative ids that alias others.
  GE3D_ASSERT_AT(LastId() < INT_MAX, L"lastId < INT_MAX", L"", L"Add");
  const int id = ++LastId();
  mesh->m_id = id;
  Touch();
  if (facet) {
    m_facets.push_back(facet);
    m_facetById[id] = facet;
  } else {
    m_lineSegs.push_back(lines);
  }
  return id;
}

// Line strips come before facets, and meshes marked as deleted are included.
std::vector<MeshA*> Model::GetMeshes() const {
  std::vector<MeshA*> meshes(m_lineSegs.begin(), m_lineSegs.end());
  meshes.insert(meshes.end(), m_facets.begin(), m_facets.end());
  return meshes;
}

const GE3D::Extent3d& Model::GetShownExtent() const {
  // The extent is rebuilt only when the revision has moved on, so a change to what is shown, or
  // where, must touch the model or the old box is returned.
  if (m_shownExtentRevision == m_revision) return m_shownExtent;
  ++m_extentWalks;
  GE3D::Extent3d extent;
  const auto add = [&](const MeshA* mesh) {
    // Meshes with an invalid extent or one beyond the drawing bound are left out, so a single
    // stray mesh cannot blow up the box.
    if (mesh->IsShown() && mesh->m_extent.IsValid() && IsWithinDrawingBound(mesh->m_extent)) extent.Add(mesh->m_extent);
  };
  for (const LineSegs* lines : m_lineSegs) add(lines);
  for (const Facet* facet : m_facets) add(facet);
  m_shownExtent = extent;
  m_shownExtentRevision = m_revision;
  return m_shownExtent;
}

std::vector<std::pair<Facet*, std::vector<Triangle>>> Model::GetVisibleFacetTriangles() const {
  std::vector<std::pair<Facet*, std::vector<Triangle>>> out;
  for (Facet* f : m_facets) {
    if (f->IsShown()) out.emplace_back(f, f->GetPlacedTriangles());
  }
  return out;
}

// Hands out pointers into the meshes instead of copies. They must not be used after a mesh is
// freed, and moving a facet rewrites its placed triangles.
std::vector<std::pair<Facet*, const std::vector<Triangle>*>> Model::GetVisibleFacetTriangleRefs() const {
  std::vector<std::pair<Facet*, const std::vector<Triangle>*>> out;
  for (Facet* f : m_facets) {
    if (f->IsShown()) out.emplace_back(f, &f->GetPlacedTriangles());
  }
  return out;
}

// Really destroys meshes, where DeleteMeshes only marks them. The set removes duplicates, so a
// mesh listed twice is deleted once; null entries and meshes of other models are skipped.
void Model::Free(const std::vector<MeshA*>& meshes) {
  std::unordered_set<const MeshA*> gone;
  for (MeshA* mesh : meshes) {
    if (mesh && mesh->m_model == this) gone.insert(mesh);
  }
  if (gone.empty()) return;
  std::erase_if(m_facets, [&](Facet* f) { return gone.contains(f); });
  std::erase_if(m_lineSegs, [&](LineSegs* l) { return gone.contains(l); });
  for (const MeshA* mesh : gone) {
    // The id is read from the mesh, so the map entry has to go before the delete.
    if (auto* f = dynamic_cast<const Facet*>(mesh)) m_facetById.erase(f->m_id);
    delete mesh;
  }
  ++m_revision;
}

// Knows facets only: the id of a line strip gives null, while a facet marked as deleted is still
// found.
Facet* Model::FindFacet(int id) const {
  const auto it = m_facetById.find(id);
  return it == m_facetById.end() ? nullptr : it->second;
}

// Adds an undo unit for a creation or a deletion. Without an owner or an undo manager nothing is
// recorded and the change itself still goes ahead.
void Model::Record(MeshA* mesh, bool created) {
  UTIL::DocUndoMgr* mgr = m_owner ? m_owner->ModelIF_GetUndoMgr() : nullptr;
  if (!mgr) return;
  if (!created) {
    mgr->Add(new UTIL::UndoUnitDel2<MeshA>(mesh));
  } else if (auto* f = dynamic_cast<Facet*>(mesh)) {
    mgr->Add(new UTIL::UndoUnitNew2<Facet>(f));
  } else {
    mgr->Add(new UTIL::UndoUnitNew2<LineSegs>(static_cast<LineSegs*>(mesh)));
  }
}

// Whether an object is a mesh, answered by one cast per dynamic type: a model holds tens of thousands of meshes
// over a handful of source types, and a model's deletion of one instance's meshes asks for every mesh.
class Model::MeshTypes {
 public:
  bool IsMesh(const ABSTRUCT::OBJECT& object) {
    const std::type_info* type = &typeid(object);
    for (const auto& [known, mesh] : m_known)
      if (known == type) return mesh;
    const bool mesh = dynamic_cast<const MeshA*>(&object) != nullptr;
    m_known.emplace_back(type, mesh);
    return mesh;
  }

 private:
  std::vector<std::pair<const std::type_info*, bool>> m_known;
};

// The mark step: a mesh hanging from a mesh (a capping mesh from its cut facet) follows its parent; any other
// mesh is marked when its source is listed. Walked as a chain, so a long or looping chain cannot recurse.
void Model::MarkDeleted(MeshA* mesh, const std::vector<ABSTRUCT::OBJECT*>& sortedSources, MeshTypes& types) {
  // Most meshes show a source object that is no mesh: their mark needs no chain.
  if (!mesh->m_parent || !types.IsMesh(*mesh->m_parent)) {
    // The binary search needs the sources in the order DeleteMeshes sorted them.
    if (mesh->IsDeleted() || !std::binary_search(sortedSources.begin(), sortedSources.end(), mesh->m_parent)) return;
    Record(mesh, false);
    mesh->SetDeleted(true);
    return;
  }
  std::vector<MeshA*> chain{mesh};
  for (;;) {
    auto* parent = dynamic_cast<MeshA*>(chain.back()->m_parent);
    // The chain ends at a parent that is no mesh, or at one already in it, which breaks a loop.
    if (!parent || std::find(chain.begin(), chain.end(), parent) != chain.end()) break;
    chain.push_back(parent);
  }
  // Goes from the topmost mesh down, so each mesh sees the final state of its parent. For a cap C
  // on a facet F with source S, the chain is {C, F}: listing S marks F, and C follows. C is also
  // marked when F had been deleted earlier.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    MeshA* m = *it;
    if (m->IsDeleted()) continue;
    bool mark;
    if (it == chain.rbegin()) {
      // In a loop the topmost mesh still has a mesh as parent, so the source list cannot mark it.
      mark = !(m->m_parent && types.IsMesh(*m->m_parent)) &&
             std::binary_search(sortedSources.begin(), sortedSources.end(), m->m_parent);
    } else {
      mark = (*(it - 1))->IsDeleted();
    }
    if (!mark) continue;
    Record(m, false);
    m->SetDeleted(true);
  }
}

// Marks the meshes that show the given sources. Because each mesh settles its parents first, the
// order of the two lists does not matter. Naming a mesh as a source has no effect by itself: its
// children follow its deleted flag, not the list.
void Model::DeleteMeshes(std::vector<ABSTRUCT::OBJECT*> sources) {
  std::sort(sources.begin(), sources.end());
  MeshTypes types;
  for (Facet* f : m_facets) MarkDeleted(f, sources, types);
  for (LineSegs* l : m_lineSegs) MarkDeleted(l, sources, types);
}

// The constructor registers the facet, so it already has its id when the undo unit is made. The
// model owns the result; callers must not delete it.
Facet* Model::CreateFacetFromBuffer(const float* vertices, const float* normals, std::uint64_t count) {
  auto* facet = new Facet(this, vertices, normals, count);
  Record(facet, true);
  return facet;
}

Facet* Model::CreateFacetFromTriangles(const std::vector<Triangle>& triangles) {
  auto* facet = new Facet(this, triangles);
  Record(facet, true);
  return facet;
}

Facet* Model::CreateFacetFromContents(Facet::Contents contents) {
  auto* facet = new Facet(this, std::move(contents));
  Record(facet, true);
  return facet;
}

// Tessellates each polygon on its own and joins the triangles into one facet. Triangles that fail
// the sanity check are dropped, so the facet can end up with none.
Facet* Model::CreateFacet(const std::vector<GE3D::Polygon3d>& polys) {
  GE3D_ASSERT_AT(!polys.empty(), L"polys.size()>0", L"", L"CreateFacet");
  std::vector<Triangle> triangles;
  for (const GE3D::Polygon3d& poly : polys) {
    GE3D::GLTesselater tess;
    std::vector<GE3D::TriangleIdx> idx;
    std::vector<GE3D::Point3d> verts;
    tess.Tesselate({poly.m_pts}, idx, verts);
    for (const GE3D::TriangleIdx& t : idx) {
      const Triangle tri{verts[t[0]], verts[t[1]], verts[t[2]]};
      if (GE3D::Tetra3d::SanityCheck(tri[0], tri[1], tri[2])) triangles.push_back(tri);
    }
  }
  return CreateFacetFromTriangles(triangles);
}

// Gives all contours to one tessellation, unlike CreateFacet, so that they are treated as one
// shape.
std::vector<Triangle> Model::TesselateContours(const std::vector<GE3D::Polygon3d>& contours) {
  std::vector<std::vector<GE3D::Point3d>> points;
  points.reserve(contours.size());
  for (const GE3D::Polygon3d& poly : contours) points.push_back(poly.m_pts);
  GE3D::GLTesselater tess;
  std::vector<GE3D::TriangleIdx> idx;
  std::vector<GE3D::Point3d> verts;
  tess.Tesselate(points, idx, verts);
  std::vector<Triangle> triangles;
  for (const GE3D::TriangleIdx& t : idx) {
    const Triangle tri{verts[t[0]], verts[t[1]], verts[t[2]]};
    if (GE3D::Tetra3d::SanityCheck(tri[0], tri[1], tri[2])) triangles.push_back(tri);
  }
  return triangles;
}

Facet* Model::CreateFacetFromContours(const std::vector<GE3D::Polygon3d>& contours) {
  GE3D_ASSERT_AT(!contours.empty(), L"polys.size()>0", L"", L"CreateFacetFromContours");
  return CreateFacetFromTriangles(TesselateContours(contours));
}

LineSegs* Model::CreateLineSegs(const std::vector<std::vector<GE3D::Point3d>>& strips) {
  auto* lines = new LineSegs(this, strips);
  Record(lines, true);
  return lines;
}

LineSegs* Model::CreateLineSegsFromContents(LineSegs::Contents contents) {
  auto* lines = new LineSegs(this, std::move(contents));
  Record(lines, true);
  return lines;
}

LineSegs* Model::CreateLineSegsFromPolygons(const std::vector<GE3D::Point3d>& points) {
  return CreateLineSegs({points});
}

LineSegs* Model::CreateLineSegsFromBuffer(const std::vector<std::uint64_t>& lengths, const float* floats,
                                          std::uint64_t count) {
  auto* lines = new LineSegs(this, lengths, floats, count);
  Record(lines, true);
  return lines;
}

// The copy joins the source's model, which must exist, and Add replaces the copied id with a new
// one.
Facet* Model::CopyFacet(const Facet& source) {
  GE3D_ASSERT(source.m_model);
  auto* copy = new Facet(source);
  source.m_model->Add(copy);
  Record(copy, true);
  return copy;
}

// Accepts the base type but asserts that the source is a line strip mesh that belongs to a model.
LineSegs* Model::CopyLineSegs(const MeshA& source) {
  const auto* lines = dynamic_cast<const LineSegs*>(&source);
  GE3D_ASSERT(lines);
  GE3D_ASSERT(lines->m_model);
  auto* copy = new LineSegs(*lines);
  lines->m_model->Add(copy);
  Record(copy, true);
  return copy;
}

// Sweeps the profile from the origin to the extrusion vector, with both ends parallel. Returns
// null, and creates no mesh, when the sections fail the sanity check.
Facet* Model::CreateExtrudedFacet(Model& model, const GE3D::Vector3d& extrusion,
                                  const std::vector<GE3D::Point2d>& profile, int mode) {
  GE3D::Matrix3d top;
  top.setOrigin(GE3D::Point3d::kOrigin + extrusion);
  const std::vector<GE3D::SectionedSpine::Segment> sections{
      GE3D::SectionedSpine::Segment(profile, GE3D::Matrix3d::kIdentity, true),
      GE3D::SectionedSpine::Segment(profile, top, true)};
  if (!GE3D::SectionedSpine::SanityCheck(sections)) return nullptr;
  const GE3D::SectionedSpine spine(sections, 1);
  std::vector<GE3D::SectionedSpine::Facet> facets;
  spine.CreateFacet(facets);
  std::vector<Triangle> triangles;
  for (const auto& f : facets) triangles.insert(triangles.end(), f.begin(), f.end());
  Facet* facet = model.CreateFacetFromTriangles(triangles);
  // Mode 1 centres the body on the profile plane: an extrusion of (0, 0, 10) is moved by -5 and
  // spans z from -5 to 5. The move goes into the placement, so the local triangles keep running
  // from 0 to 10.
  if (mode == 1) {
    GE3D::Matrix3d shift;
    shift.setOrigin(GE3D::Point3d::kOrigin - extrusion * 0.5);
    facet->transformBy(shift);
  }
  return facet;
}

}  // namespace GL3D
