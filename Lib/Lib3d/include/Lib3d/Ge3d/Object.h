// The root of every geometric value and entity, its type codes, and the helpers that every class uses for
// its text dump and its property set.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "LibPlatform/CString.h"

class CArchive;

namespace PSET {
class PropertySet;
}

namespace GE3D {

// The class codes that GetType answers. They are written into archives and must never be renumbered;
// 20, 31, 42 and 44 belong to no class.
enum TypeCode : std::int32_t {
  kTypeStepData = -3,
  kTypeParam2d = -2,
  kTypeParamDomain = -1,
  kTypeParamDomainUV = 0,
  kTypeMatrix = 1,
  kTypeMatrix2d = 2,
  kTypeMatrix3d = 3,
  kTypeLocalPlacement2d = 4,
  kTypeLocalPlacement3d = 5,
  kTypeVector2d = 6,
  kTypeVector3d = 7,
  kTypeVector4d = 8,
  kTypeUnitVector2d = 9,
  kTypeUnitVector3d = 10,
  kTypePoint2d = 11,
  kTypePoint3d = 12,
  kTypePoint4d = 13,
  kTypeQuaternion = 14,
  kTypePlane = 15,
  kTypeTransform3d = 16,
  kTypeExtent1d = 17,
  kTypeExtent2d = 18,
  kTypeExtent3d = 19,
  kTypeTetra2d = 21,
  kTypeTetra3d = 22,
  kTypeLine2d = 23,
  kTypeRay2d = 24,
  kTypeRect2d = 25,
  kTypeCircle2d = 26,
  kTypeArc2d = 27,
  kTypeEllipse2d = 28,
  kTypeEllipseArc2d = 29,
  kTypeLineSegments2d = 30,
  kTypeCompositeCurve2d = 32,
  kTypeCompositeCurve3d = 33,
  kTypeBezier2d = 34,
  kTypePolygon2d = 35,
  kTypePolygon3d = 36,
  kTypeLine3d = 37,
  kTypeRay3d = 38,
  kTypeHelix3d = 39,
  kTypeLineSegments3d = 40,
  kTypeBoundingSphere = 41,
  kTypePlanerCurve3d = 43,
  kTypePlaneSurface = 45,
  kTypeExtrusionSurface = 46,
  kTypeConicalSurface = 47,
  kTypeToroidalSurface = 48,
  kTypeSphereSurface = 49,
  kTypeRevolveSurface = 50,
};

// Every geometric value and entity answers these six operations (the destructor is the first).
class Object : public ABSTRUCT::OBJECT {
 public:
  constexpr Object() = default;
  constexpr Object(const Object&) = default;
  constexpr Object& operator=(const Object&) = default;
  ~Object() override = default;

  // A human-readable dump: the unqualified class name and "[%d] start", then the values.
  virtual CString Debug() const = 0;
  // Stores the object when the archive is storing, loads it in place when it is loading.
  virtual void Serialize(CArchive& ar) = 0;
  // The class's type code (TypeCode); never fails.
  virtual std::int32_t GetType() const = 0;
  // A new heap object of the same class, equal in every field; the caller owns it.
  virtual Object* Copy() const = 0;
  // A new property set listing the object's values; the caller owns it.
  virtual PSET::PropertySet* GetPset() const = 0;
};

// count times four blanks.
CString GetIndentStr(int count);

// The number that tells objects apart in a dump header: the address taken as a signed 32-bit number.
inline int GetDebugId(const void* object) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object)));
}

// The readable name of a type as the platform's run-time type information gives it, demangled, the same
// on every run (for example "GE3D::Point3d const*").
CString GetTypeName(const std::type_info& type);

// The name of the property set of a value of class T: the type name of a pointer to the constant class.
template <class T>
CString GetPsetName() {
  static const CString name = GetTypeName(typeid(const T*));
  return name;
}

}  // namespace GE3D
