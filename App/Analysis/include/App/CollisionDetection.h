// The collision detection of the current IFC model: the elements of two groups of entity types, meshed and
// placed as the STL export places them, and the pairs (one element of each group) whose volumes overlap, listed in
// the table "Collision Detection" under the Misc group.
#pragma once

#include <cstdint>
#include <vector>

#include "App/GridData.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// One colliding pair: the STEP ids of the group-1 and the group-2 element.
struct VELA_EXPORT Collision {
  Collision() = default;
  Collision(std::int64_t id1, std::int64_t id2) : m_id1(id1), m_id2(id2) {}
  virtual ~Collision() = default;
  Collision(const Collision&) = default;
  Collision& operator=(const Collision&) = default;
  bool operator==(const Collision& other) const { return m_id1 == other.m_id1 && m_id2 == other.m_id2; }

  std::int64_t m_id1 = 0;
  std::int64_t m_id2 = 0;
};

// The clash test on placed triangles, independent of any model. Two elements collide when their volumes overlap
// by more than the tolerance: a point of the one lies inside the other farther than the tolerance from its
// surface. Touching faces, edges and corners and thinner overlaps do not count.
namespace UTIL {
class ProgressBarIF1;
}

namespace CLASH {

// An element: its STEP id and its triangles in world coordinates, three points each (closed meshes).
struct VELA_EXPORT Element {
  std::int64_t id = 0;
  std::vector<GE3D::Point3d> triangles;
};

struct VELA_EXPORT Figures {
  std::size_t candidatePairs = 0;  // pairs of the broad phase, the exact test's input
};

// The colliding pairs (group-1 id, group-2 id), ordered by the two ids. An element never collides with itself,
// and of two elements that are each in both groups only the pair with the smaller id first is given. The broad
// phase is a sort-and-sweep over the world extents; the exact test of the candidates runs on UTIL::Parallel when
// parallel is set, its results joined in the candidates' order. With a progress sink (any thread may read its flag:
// a UTIL::ProgressRelay) the exact test reports in eighths and no pair starts once the sink's Cancel flag is set:
// the result is then incomplete, and the caller asks the flag.
VELA_EXPORT std::vector<Collision> FindCollisions(const std::vector<Element>& group1,
                                                  const std::vector<Element>& group2, double tolerance, bool parallel,
                                                  Figures* figures = nullptr, UTIL::ProgressBarIF1* progress = nullptr);

// Whether the two closed meshes collide by the rule above.
VELA_EXPORT bool Collide(const Element& a, const Element& b, double tolerance);

}  // namespace CLASH

// One millimetre in the model's length unit (LIBIFC::LengthUnitScaleFromMillimetres).
VELA_EXPORT double CollisionTolerance(STPIF::STPHelper* stp);

class VELA_EXPORT CollisionDetection {
 public:
  // Over the current document's model (the errors of GetSTPHelper without one).
  CollisionDetection();
  virtual ~CollisionDetection() = default;
  CollisionDetection(const CollisionDetection&) = delete;
  CollisionDetection& operator=(const CollisionDetection&) = delete;

  // The colliding pairs of the elements of the two type groups in the current model (any order; the table
  // sorts them). The products of both groups are meshed with the IFC mesher; hidden elements count too, and an
  // element without geometry collides with nothing.
  static std::vector<Collision> Detect(const std::vector<CString>& types1, const std::vector<CString>& types2);
  // Every live instance of the model that is of one of the types or a subtype, each once, in model order.
  std::vector<STPIF::Instance*> GetInstances(const std::vector<CString>& types) const;
  // The whole run on this object: the groups, the meshes, the test; fills the members below. The figures of the
  // run go to the last argument when it is given (the benchmark's).
  struct RunFigures {
    std::size_t candidatePairs = 0;
    double meshMs = 0;
    double detectMs = 0;
  };
  void Run(RunFigures* figures = nullptr);

  STPIF::STPHelper* m_stp;
  std::vector<CString> m_types1;
  std::vector<CString> m_types2;
  std::vector<STPIF::Instance*> m_instances1;
  std::vector<STPIF::Instance*> m_instances2;
  std::vector<Collision> m_collisions;
};

// The table "Collision Detection" of the pairs under Misc: six columns of width 100, the type, name and id of
// each element, a row per pair keyed by its group-1 id, ordered by the group-1 type and name. When the current
// document already has that table, its frame only comes to the front and the pairs are not shown.
VELA_EXPORT void ShowCollisions(std::vector<Collision> collisions);
// The type, name and id cells of the instance of the id in the three columns of the row.
VELA_EXPORT void SetCollisionCells(std::vector<PSET::Property*>& cells, int typeColumn, int nameColumn, int idColumn,
                                   std::int64_t id);
// The columns of the collision table.
VELA_EXPORT GridHeader CollisionTableHeader();
