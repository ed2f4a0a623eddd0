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

struct LoaderEntry {
  std::int32_t code;
  ArchiveLoader loader;
};

// Values that are never archived alone (step data, surface parameters, 4D values, the interval, bounding
// spheres) have no entry: their codes fail like the codes of no class. A class built
// later joins with one line here.
constexpr LoaderEntry kLoaders[] = {
    {kTypeParamDomain, &LoadFromArchive<ParamDomain>},
    {kTypeMatrix, &LoadFromArchive<Matrix>},
    {kTypeMatrix2d, &LoadFromArchive<Matrix2d>},
    {kTypeMatrix3d, &LoadFromArchive<Matrix3d>},
    {kTypeLocalPlacement2d, &LoadFromArchive<LocalPlacement2d>},
    {kTypeLocalPlacement3d, &LoadFromArchive<LocalPlacement3d>},
    {kTypeVector2d, &LoadFromArchive<Vector2d>},
    {kTypeVector3d, &LoadFromArchive<Vector3d>},
    {kTypeUnitVector2d, &LoadFromArchive<UnitVector2d>},
    {kTypeUnitVector3d, &LoadFromArchive<UnitVector3d>},
    {kTypePoint2d, &LoadFromArchive<Point2d>},
    {kTypePoint3d, &LoadFromArchive<Point3d>},
    {kTypeQuaternion, &LoadFromArchive<Quaternion>},
    {kTypePlane, &LoadFromArchive<Plane>},
    {kTypeTransform3d, &LoadFromArchive<Transform3d>},
    {kTypeExtent2d, &LoadFromArchive<Extent2d>},
    {kTypeExtent3d, &LoadFromArchive<Extent3d>},
    {kTypeTetra2d, &LoadFromArchive<Tetra2d>},
    {kTypeTetra3d, &LoadFromArchive<Tetra3d>},
    {kTypePolygon2d, &LoadFromArchive<Polygon2d>},
    {kTypePolygon3d, &LoadFromArchive<Polygon3d>},
    // Planar curves.
    {kTypeLine2d, &LoadFromArchive<Line2d>},
    {kTypeRay2d, &LoadFromArchive<Ray2d>},
    {kTypeRect2d, &LoadFromArchive<Rect2d>},
    {kTypeCircle2d, &LoadFromArchive<Circle2d>},
    {kTypeArc2d, &LoadFromArchive<Arc2d>},
    {kTypeEllipse2d, &LoadFromArchive<Ellipse2d>},
    {kTypeEllipseArc2d, &LoadFromArchive<EllipseArc2d>},
    {kTypeLineSegments2d, &LoadFromArchive<LineSegments2d>},
    {kTypeCompositeCurve2d, &LoadFromArchive<CompositeCurve2d>},
    {kTypeBezier2d, &LoadFromArchive<Bezier2d>},
    // Space curves.
    {kTypeLine3d, &LoadFromArchive<Line3d>},
    {kTypeRay3d, &LoadFromArchive<Ray3d>},
    {kTypeCompositeCurve3d, &LoadFromArchive<CompositeCurve3d>},
    {kTypeHelix3d, &LoadFromArchive<Helix3d>},
    {kTypeLineSegments3d, &LoadFromArchive<LineSegments3d>},
    {kTypePlanerCurve3d, &LoadFromArchive<PlanerCurve3d>},
    // Surfaces.
    {kTypePlaneSurface, &LoadFromArchive<PlaneSurface>},
    {kTypeExtrusionSurface, &LoadFromArchive<ExtrusionSurface>},
    {kTypeConicalSurface, &LoadFromArchive<ConicalSurface>},
    {kTypeToroidalSurface, &LoadFromArchive<ToroidalSurface>},
    {kTypeSphereSurface, &LoadFromArchive<SphereSurface>},
    {kTypeRevolveSurface, &LoadFromArchive<RevolveSurface>},
};

}  // namespace

ArchiveLoader FindArchiveLoader(std::int32_t code) {
  for (const LoaderEntry& entry : kLoaders)
    if (entry.code == code) return entry.loader;
  return nullptr;
}

}  // namespace GE3D
