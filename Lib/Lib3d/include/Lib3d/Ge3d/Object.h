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
  TypeStepData = -3,
  TypeParam2d = -2,
  TypeParamDomain = -1,
  TypeParamDomainUV = 0,
  TypeMatrix = 1,
  TypeMatrix2d = 2,
  TypeMatrix3d = 3,
  TypeLocalPlacement2d = 4,
  TypeLocalPlacement3d = 5,
  TypeVector2d = 6,
  TypeVector3d = 7,
  TypeVector4d = 8,
  TypeUnitVector2d = 9,
  TypeUnitVector3d = 10,
  TypePoint2d = 11,
  TypePoint3d = 12,
  TypePoint4d = 13,
  TypeQuaternion = 14,
  TypePlane = 15,
  TypeTransform3d = 16,
  TypeExtent1d = 17,
  TypeExtent2d = 18,
  TypeExtent3d = 19,
  TypeTetra2d = 21,
  TypeTetra3d = 22,
  TypeLine2d = 23,
  TypeRay2d = 24,
  TypeRect2d = 25,
  TypeCircle2d = 26,
  TypeArc2d = 27,
  TypeEllipse2d = 28,
  TypeEllipseArc2d = 29,
  TypeLineSegments2d = 30,
  TypeCompositeCurve2d = 32,
  TypeCompositeCurve3d = 33,
  TypeBezier2d = 34,
  TypePolygon2d = 35,
  TypePolygon3d = 36,
  TypeLine3d = 37,
  TypeRay3d = 38,
  TypeHelix3d = 39,
  TypeLineSegments3d = 40,
  TypeBoundingSphere = 41,
  TypePlanerCurve3d = 43,
  TypePlaneSurface = 45,
  TypeExtrusionSurface = 46,
  TypeConicalSurface = 47,
  TypeToroidalSurface = 48,
  TypeSphereSurface = 49,
  TypeRevolveSurface = 50,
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
