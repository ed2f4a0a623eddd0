// Section capping: the visible facets of a document model are cut by a plane, the cut points chained into
// closed outlines, and the outlines become capping faces and capping edges in the colour of the facet they cut.
// ClipPlaneMakerSimple cuts the triangles itself, in eight chunks, the items of a chunk on several threads when
// asked; facets it cuts but cannot close are handed to the view (ClipPlaneMakerOss).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Util/CriticalSection.h"
#include "Lib3d/Util/Parallel.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/MeshA.h"

namespace GL3D {

class ClipPlaneMgrIF;
class Facet;
class Model;

// An edge shared by two triangles of one facet, in the first triangle's direction; the triangles by their
// position in the facet's list.
struct CutEdge {
  GE3D::Point3d m_start;
  GE3D::Point3d m_end;
  std::size_t m_first = 0;
  std::size_t m_second = 0;
};

// For each triangle A in order and each edge k of it (corner k to k + 1), the first later triangle that has
// the same edge in the opposite direction, corners within the point tolerance. Quadratic: the reference.
std::vector<CutEdge> FindSharedEdges(const std::vector<Triangle>& triangles);
// The same edges in the same order, the candidates found through a hash of rounded corners.
std::vector<CutEdge> FindSharedEdgesHashed(const std::vector<Triangle>& triangles);

// The cut of one facet's triangles: the outlines chained from the cut points of the shared edges, each facing
// away from the plane's normal, and the number of cut points. With skipFar, triangles with no corner near or
// beyond the plane are left out before the edge search and the hashed search is used; the result is the same.
void CutTriangles(const GE3D::Plane& plane, const std::vector<Triangle>& triangles,
                  std::vector<GE3D::Polygon3d>& polygons, int& cutPoints, bool skipFar = true);

// The builders' common part: the progress sink of the owner, the two capping flags (one must be set: asserts
// "m_bCappingFaces||m_bCappingLines"), the model that receives the meshes and the cutting placement (its z
// column the plane's normal, its origin a point of the plane).
class ClipPlaneMakerA : public UTIL::ProgressBar1 {
 public:
  ClipPlaneMakerA(Model* cappingModel, ClipPlaneMgrIF* owner, const GE3D::Matrix3d& placement, bool capLines,
                  bool capFaces);

  bool m_bCappingFaces;
  bool m_bCappingLines;
  Model* m_pModel;  // not owned
  GE3D::Matrix3d m_placement;
  ClipPlaneMgrIF* m_pOwner;  // not owned
};

// The facets the document model shows, cut in eight chunks ("UseMultiProcesser" read when the builder is made).
// Workers read the placed triangles in place and fill their own slots, the caps' buffers included; the meshes
// are only registered afterwards on the calling thread, in work-list order in both modes. The progress sink's
// Cancel flag (the status bar's: the person's Cancel, or the quit's) is read on the calling thread only, before
// each item in sequence and around each chunk in parallel: once it is set the loop breaks off and the Make makes
// nothing (WasStopped).
class ClipPlaneMakerSimple : public ClipPlaneMakerA, public UTIL::Parallel<std::size_t>, public UTIL::CriticalSection {
 public:
  ClipPlaneMakerSimple(Model* cappingModel, ClipPlaneMgrIF* owner, const GE3D::Matrix3d& placement, bool capLines,
                       bool capFaces);

  // Cuts every shown facet of docModel (may be null): the meshes are appended to out, the facets with more
  // than two cut points but no outline to left. Stopped by the sink's flag: out, left and the results untouched.
  void Make(std::vector<MeshA*>& out, Model* docModel, std::vector<Facet*>& left);
  // Whether the last Make broke off at the sink's Cancel flag.
  bool WasStopped() const { return m_bStopped; }
  // The facets the last Make took up (the sequential loop breaks off between two of them).
  std::size_t FacetsCut() const { return m_cut; }

  // The threads that cut a facet in the last Make (the calling thread included when it did).
  int ThreadsSeen() const { return static_cast<int>(m_threads.size()); }

  // The cut of one facet, filled by the worker that ran it.
  struct Result {
    std::vector<GE3D::Polygon3d> m_polygons;
    // The caps' contents, as the settings at the start of Make ask: one closed strip per polygon (capping
    // edges), and the polygons tessellated together (odd rule), facing away from n (capping faces; null when
    // off or when the tessellation leaves no triangle). Moved into the meshes at the end of Make.
    std::vector<LineSegs::Contents> m_lines;
    std::unique_ptr<Facet::Contents> m_face;
    bool m_bLeft = false;  // more than two cut points, no outline: for the view
  };
  // The cuts of the last Make, one per shown facet in the model's order.
  const std::vector<Result>& GetResults() const { return m_results; }

 private:
  void CutFacet(std::size_t item);
  void MakeCappingMeshes(std::vector<MeshA*>& out);

  GE3D::Plane m_plane;
  bool m_bFaces = false;  // the settings at the start of Make
  bool m_bLines = false;
  bool m_bStopped = false;  // the last Make broke off
  std::size_t m_cut = 0;    // facets cut by the last Make (under the lock)
  std::vector<std::pair<Facet*, const std::vector<Triangle>*>> m_work;
  std::vector<Result> m_results;  // one slot per work item
  std::vector<std::size_t> m_threads;
};

// Asks the owner to cap the facets the engine could not close.
class ClipPlaneMakerOss : public ClipPlaneMakerA {
 public:
  using ClipPlaneMakerA::ClipPlaneMakerA;
  void Make(std::vector<MeshA*>& out, const std::vector<Facet*>& left);
};

}  // namespace GL3D
