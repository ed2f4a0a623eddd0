// A display model: the triangle and line meshes of a document or a view, with process-wide ids, creation
// from buffers, triangles, polygons and points, copies, and undoable deletion marks.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibGL/Facet.h"
#include "LibGL/GLObject.h"
#include "LibGL/LineSegs.h"
#include "LibGL/ModelIF.h"

namespace GL3D {

// Creations, copies and deletions are recorded as undo units in the owner's undo manager (nothing is recorded
// without owner or manager). Meshes are never freed before the model: deletion is a mark that undo and redo
// toggle. Units hold the model's lifetime token weakly, so a unit that outlives its model does nothing.
//
// User-interface thread only: the id counter and the lists are not synchronised.
class Model : public Object {
 public:
  explicit Model(ModelIF* owner);
  // Deletes every facet, then every line mesh, deleted ones included.
  ~Model() override;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Appends a facet or line mesh and gives it the next id of the process (the first is 1); any other mesh
  // fails "FALSE" and gets no id. The mesh constructors call it. Asserts before the counter would pass
  // INT_MAX.
  virtual int Add(MeshA* mesh);

  // Line meshes, then facets, each in order; deleted and hidden ones included.
  std::vector<MeshA*> GetMeshes() const;
  // Each shown facet with a copy of its placed triangles, in order.
  std::vector<std::pair<Facet*, std::vector<Triangle>>> GetVisibleFacetTriangles() const;
  // The same facets with their placed triangles in place, for readers on other threads while the model does
  // not change.
  std::vector<std::pair<Facet*, const std::vector<Triangle>*>> GetVisibleFacetTriangleRefs() const;
  // Marks deleted, undoably, every mesh whose source is listed, and meshes hanging from marked meshes.
  void DeleteMeshes(std::vector<ABSTRUCT::OBJECT*> sources);

  Facet* CreateFacetFromBuffer(const float* vertices, const float* normals, std::uint64_t count);
  Facet* CreateFacetFromTriangles(const std::vector<Triangle>& triangles);
  // A facet of contents made beforehand (Facet::MakeContents, on any thread).
  Facet* CreateFacetFromContents(Facet::Contents contents);
  // Each polygon triangulated by itself (an inner polygon is filled as a region of its own); collinear
  // triangles dropped. Asserts "polys.size()>0".
  Facet* CreateFacet(const std::vector<GE3D::Polygon3d>& polys);
  // The contours of one face tessellated together by the odd rule (an inner contour is a hole), collinear
  // triangles dropped. Touches no model: safe on any thread.
  static std::vector<Triangle> TesselateContours(const std::vector<GE3D::Polygon3d>& contours);
  // A facet of TesselateContours. Asserts "polys.size()>0".
  Facet* CreateFacetFromContours(const std::vector<GE3D::Polygon3d>& contours);
  LineSegs* CreateLineSegs(const std::vector<std::vector<GE3D::Point3d>>& strips);
  // A mesh of strips made beforehand (LineSegs::MakeContents, on any thread).
  LineSegs* CreateLineSegsFromContents(LineSegs::Contents contents);
  // One strip; a closed outline repeats its first point at the end.
  LineSegs* CreateLineSegsFromPolygons(const std::vector<GE3D::Point3d>& points);
  LineSegs* CreateLineSegsFromBuffer(const std::vector<std::uint64_t>& lengths, const float* floats,
                                     std::uint64_t count);
  // A copy in the source's model with every field of the source and its shared buffers, and a new id; the
  // unit goes to this model's undo manager.
  Facet* CopyFacet(const Facet& source);
  LineSegs* CopyLineSegs(const MeshA& source);
  // A prism of the profile swept by the extrusion, in the model; null when the two sections fail the spine's
  // check. Mode 1 centres it on the profile's plane.
  static Facet* CreateExtrudedFacet(Model& model, const GE3D::Vector3d& extrusion,
                                    const std::vector<GE3D::Point2d>& profile, int mode);

  // Takes the meshes out of the model and deletes them (their buffers go with the last mesh sharing them).
  // Only for meshes no undo unit names: a model without undo manager, such as the section planes' capping.
  // Meshes of other models are left alone.
  void Free(const std::vector<MeshA*>& meshes);

  // The facet of the id (deleted or not), or null: picks find facets here without walking the lists.
  Facet* FindFacet(int id) const;
  ModelIF* GetOwner() const { return m_owner; }
  // Counts the changes that can move the model's extent: meshes added or freed, deletion marks set or cleared
  // (deletion, undo, redo), meshes shown or hidden, meshes moved.
  std::uint64_t GetRevision() const { return m_revision; }
  void Touch() { ++m_revision; }
  // The box of the shown meshes whose extent lies within the drawing bound (kDrawingBound; invalid when there is
  // none): walked once per change of the model (GetRevision), however many views and frames ask for it.
  const GE3D::Extent3d& GetShownExtent() const;
  // How often GetShownExtent walked the meshes.
  int GetExtentWalkCount() const { return m_extentWalks; }
  // Alive exactly as long as the model; undo units watch it.
  std::weak_ptr<const int> GetLifetimeToken() const { return m_lifetime; }

  // The last id given in the process.
  static int GetLastId();
  // Tests only: sets the counter, so that they reach large ids (and put it back afterwards).
  static void SetLastIdForTesting(int lastId);

  float m_modelMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column order
  bool m_bIdentity = true;                                                     // true: the model matrix is not applied
  std::vector<LineSegs*> m_lineSegs;                                           // owned
  std::vector<Facet*> m_facets;                                                // owned

 private:
  void Record(MeshA* mesh, bool created);
  class MeshTypes;
  void MarkDeleted(MeshA* mesh, const std::vector<ABSTRUCT::OBJECT*>& sortedSources, MeshTypes& types);

  ModelIF* m_owner;  // not owned; may be null
  std::uint64_t m_revision = 0;
  mutable GE3D::Extent3d m_shownExtent;                             // GetShownExtent's box at m_shownExtentRevision
  mutable std::uint64_t m_shownExtentRevision = ~std::uint64_t{0};  // none yet
  mutable int m_extentWalks = 0;
  std::unordered_map<int, Facet*> m_facetById;
  std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

}  // namespace GL3D
