// A solid as the document, the views and the snap ask it, whatever built it: plane sections, faces, copies,
// placement and the hits of a line.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Solid/FaceA.h"

namespace LIBSOLIDIF {

// Implemented over an OpenCASCADE shape (LIBOPENCASCADE::OssSolid, the solids of the mesher's representation
// items) and over planar faces bounded by curves (the mesh-based solids of grids and section outlines).
//
// A solid answers in its own coordinate system, the one its geometry lies in after every TransformBy: a
// caller that shows it under a placement brings its plane or ray into those coordinates first.
//
// Threads: GetIntWithPlane and GetIntRay change nothing and may run for different solids on several threads
// at once (the clip-plane capping); Copy and TransformBy are called while the document builds its visual
// data, before any view uses the solid.
class SolidA : public ABSTRUCT::OBJECT {
 public:
  // One crossing of a line with a face of the solid.
  struct RayHit {
    FaceA* face = nullptr;  // the face hit, owned by the solid; may be null
    GE3D::Point3d point;
    // The unit normal of the face's surface at the point as the surface defines it (not corrected for the
    // face's orientation).
    GE3D::UnitVector3d normal;
  };

  // One face of a plane section, triangulated: the array layout of the mesher's mesh records.
  struct SectionFace {
    std::vector<float> vertices;           // x, y, z of the three corners of each triangle, one after another
    std::vector<float> normals;            // x, y, z per corner; the three corners of a triangle share one
    std::vector<std::int64_t> edgeCounts;  // the number of points of each edge polyline
    std::vector<float> edgeVertices;       // x, y, z of every polyline point, the polylines one after the other
  };

  // Global properties of a solid. No implementation computes them and no caller reads them.
  struct GProps {
    virtual ~GProps() = default;
    double m_value0 = 0.0;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
  };

  SolidA() = default;
  SolidA(const SolidA&) = delete;
  SolidA& operator=(const SolidA&) = delete;
  ~SolidA() override;

  // The triangulated faces of the section by the plane through the origin of placement (column 3) normal to
  // its z axis (column 2). Empty for a mesh-based solid.
  virtual std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d placement) const = 0;
  // The same section, given up as soon as stop answers true (asked from the thread that cuts, while it cuts: an
  // OpenCASCADE solid asks it through its boolean cut's user break, so that a cut of a large solid stops within
  // moments); then empty. A solid whose section is quick asks nothing.
  virtual std::vector<SectionFace> GetIntWithPlaneUntil(GE3D::Matrix3d placement,
                                                        const std::function<bool()>& stop) const {
    (void)stop;
    return GetIntWithPlane(placement);
  }
  virtual GProps GetGProps() const = 0;
  // The faces in the solid's own order; the solid owns them (see FaceA).
  virtual std::vector<FaceA*> GetFaces() const = 0;
  // A new, independent solid (faces, surfaces and curves new objects); the caller owns it.
  virtual SolidA* Copy() const = 0;
  // Moves the solid. An OpenCASCADE solid composes the matrix with its placement (GetMatrix becomes matrix
  // times the earlier one) and replaces its faces; a mesh-based solid takes the matrix as its placement.
  virtual void TransformBy(GE3D::Matrix3d matrix) = 0;
  // The current placement.
  virtual GE3D::Matrix3d GetMatrix() const = 0;
  // The crossings of the whole line through the ray's origin along its direction with the solid's faces,
  // points behind the origin included (an OpenCASCADE solid sorts them by distance from the origin).
  virtual std::vector<RayHit> GetIntRay(GE3D::Ray3d ray) const = 0;
};

}  // namespace LIBSOLIDIF
