// The list of loaders by type code: every class that can be read back from its polymorphic archive form
// joins here with its code and its loading constructor.
#include <iterator>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Bezier2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/EllipseArc2d.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Helix3d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/LocalPlacement2d.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Matrix.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/ParamDomain.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Polygon2d.h"
#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Ray3d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/SphereSurface.h"
#include "Lib3d/Ge3d/Tetra2d.h"
#include "Lib3d/Ge3d/Tetra3d.h"
#include "Lib3d/Ge3d/ToroidalSurface.h"
#include "Lib3d/Ge3d/Transform3d.h"
#include "Lib3d/Ge3d/UnitVector2d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3D {

namespace {

// Turns the type code that stands for a class in an archive into the function that loads an object
// of that class. An entry pairs one code with one instance of the LoadFromArchive template, which
// makes the table the place where a plain number becomes a C++ type. FindArchiveLoader searches
// the table and hands the function back without calling it, so reading the object is left to the
// caller. The table is constexpr and is only read: lookups share no changing state and need no
// setup call first.
struct LoaderEntry {
  // Must be unique in the table, since the search stops at the first equal code and a second entry
  // with the same one would never be reached. An archive names its classes by these numbers, so a
  // changed number no longer finds the loader for data written before.
  std::int32_t code;
  // A plain function address, fixed when the program is built; the entry owns nothing and needs no
  // release.
  ArchiveLoader loader;
};

// Values that are never archived alone (step data, surface parameters, 4D values, the interval, bounding
// spheres) have no entry: their codes fail like the codes of no class. A class built
// later joins with one line here.
constexpr LoaderEntry kLoaders[] = {
    {TypeParamDomain, &LoadFromArchive<ParamDomain>},
    {TypeMatrix, &LoadFromArchive<Matrix>},
    {TypeMatrix2d, &LoadFromArchive<Matrix2d>},
    {TypeMatrix3d, &LoadFromArchive<Matrix3d>},
    {TypeLocalPlacement2d, &LoadFromArchive<LocalPlacement2d>},
    {TypeLocalPlacement3d, &LoadFromArchive<LocalPlacement3d>},
    {TypeVector2d, &LoadFromArchive<Vector2d>},
    {TypeVector3d, &LoadFromArchive<Vector3d>},
    {TypeUnitVector2d, &LoadFromArchive<UnitVector2d>},
    {TypeUnitVector3d, &LoadFromArchive<UnitVector3d>},
    {TypePoint2d, &LoadFromArchive<Point2d>},
    {TypePoint3d, &LoadFromArchive<Point3d>},
    {TypeQuaternion, &LoadFromArchive<Quaternion>},
    {TypePlane, &LoadFromArchive<Plane>},
    {TypeTransform3d, &LoadFromArchive<Transform3d>},
    {TypeExtent2d, &LoadFromArchive<Extent2d>},
    {TypeExtent3d, &LoadFromArchive<Extent3d>},
    {TypeTetra2d, &LoadFromArchive<Tetra2d>},
    {TypeTetra3d, &LoadFromArchive<Tetra3d>},
    {TypePolygon2d, &LoadFromArchive<Polygon2d>},
    {TypePolygon3d, &LoadFromArchive<Polygon3d>},
    // Planar curves.
    {TypeLine2d, &LoadFromArchive<Line2d>},
    {TypeRay2d, &LoadFromArchive<Ray2d>},
    {TypeRect2d, &LoadFromArchive<Rect2d>},
    {TypeCircle2d, &LoadFromArchive<Circle2d>},
    {TypeArc2d, &LoadFromArchive<Arc2d>},
    {TypeEllipse2d, &LoadFromArchive<Ellipse2d>},
    {TypeEllipseArc2d, &LoadFromArchive<EllipseArc2d>},
    {TypeLineSegments2d, &LoadFromArchive<LineSegments2d>},
    {TypeCompositeCurve2d, &LoadFromArchive<CompositeCurve2d>},
    {TypeBezier2d, &LoadFromArchive<Bezier2d>},
    // Space curves.
    {TypeLine3d, &LoadFromArchive<Line3d>},
    {TypeRay3d, &LoadFromArchive<Ray3d>},
    {TypeCompositeCurve3d, &LoadFromArchive<CompositeCurve3d>},
    {TypeHelix3d, &LoadFromArchive<Helix3d>},
    {TypeLineSegments3d, &LoadFromArchive<LineSegments3d>},
    {TypePlanerCurve3d, &LoadFromArchive<PlanerCurve3d>},
    // Surfaces.
    {TypePlaneSurface, &LoadFromArchive<PlaneSurface>},
    {TypeExtrusionSurface, &LoadFromArchive<ExtrusionSurface>},
    {TypeConicalSurface, &LoadFromArchive<ConicalSurface>},
    {TypeToroidalSurface, &LoadFromArchive<ToroidalSurface>},
    {TypeSphereSurface, &LoadFromArchive<SphereSurface>},
    {TypeRevolveSurface, &LoadFromArchive<RevolveSurface>},
};

}  // namespace

// Gives the loader for the code, or nullptr for a code without an entry, so a caller has to test
// the result before calling through it. The code comes from stored data and can be any 32-bit
// value, negative ones included; it is only compared, never used as an index.
ArchiveLoader FindArchiveLoader(std::int32_t code) {
  // Codes are compared for equality alone, so the order of the entries does not matter, not even
  // between a base and its derived class: Circle2d standing before Arc2d cannot take an arc's
  // code.
  for (const LoaderEntry& entry : kLoaders)
    if (entry.code == code) return entry.loader;
  // Reached when the whole table holds no such code; nothing has been read from an archive or
  // created by then.
  return nullptr;
}

}  // namespace GE3D
