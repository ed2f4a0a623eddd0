// Helpers of the surface tests: placements, the surfaces that only the archive makes (cone, sphere, torus),
// and the bytes of archive forms.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Lib3d/Base/Archive.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Ge3d/SphereSurface.h"
#include "Lib3d/Ge3d/ToroidalSurface.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace GE3DTEST {

using Bytes = std::vector<std::uint8_t>;

inline void AppendInt(Bytes& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

inline void AppendDouble(Bytes& bytes, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

inline void AppendBytes(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// The body of an object as its Serialize writes it.
inline Bytes Body(GE3D::Object& object) {
  CArchive ar;
  object.Serialize(ar);
  return ar.GetBytes();
}

// The polymorphic form: type code, then body.
inline Bytes Form(GE3D::Object& object) {
  CArchive ar;
  GE3D::Object* obj = &object;
  GE3D::Serialize2(ar, obj);
  return ar.GetBytes();
}

// The object read back from its polymorphic form; the caller owns it.
inline std::unique_ptr<GE3D::Object> LoadForm(const Bytes& bytes) {
  CArchive in{Bytes(bytes)};
  GE3D::Object* obj = nullptr;
  GE3D::Serialize2(in, obj);
  return std::unique_ptr<GE3D::Object>(obj);
}

// A right-handed placement at origin whose z axis is z and whose x axis is xHint made perpendicular to it.
inline GE3D::Matrix3d Placement(const GE3D::Point3d& origin, const GE3D::Vector3d& z, const GE3D::Vector3d& xHint) {
  const GE3D::Vector3d zAxis = z.normalized();
  const GE3D::Vector3d xAxis = (xHint - zAxis * xHint.dotProduct(zAxis)).normalized();
  const GE3D::Vector3d yAxis = zAxis.crossProduct(xAxis);
  GE3D::Matrix3d mat;
  mat.setCoordSystem(origin, xAxis, yAxis, zAxis);
  return mat;
}

// A placement turned away from the model axes, used where the axes must not be the world's.
inline GE3D::Matrix3d TiltedPlacement() { return Placement({1, -2, 3}, {0.3, -0.4, 1}, {1, 0.2, 0}); }

// The stored forms of the classes without a constructor from values: three zero words (or the given ones),
// the placement, then the doubles.
inline Bytes ElementaryBody(const GE3D::Matrix3d& mat, std::initializer_list<double> values, std::int32_t word = 0) {
  Bytes bytes;
  for (int i = 0; i < 3; ++i) AppendInt(bytes, word);
  GE3D::Matrix3d copy = mat;
  AppendBytes(bytes, Body(copy));
  for (const double value : values) AppendDouble(bytes, value);
  return bytes;
}

inline std::unique_ptr<GE3D::ConicalSurface> MakeCone(double r, double semiAngle,
                                                      const GE3D::Matrix3d& mat = GE3D::Matrix3d()) {
  CArchive in{ElementaryBody(mat, {r, semiAngle})};
  return std::make_unique<GE3D::ConicalSurface>(in);
}

inline std::unique_ptr<GE3D::SphereSurface> MakeSphere(double r, const GE3D::Matrix3d& mat = GE3D::Matrix3d()) {
  CArchive in{ElementaryBody(mat, {r})};
  return std::make_unique<GE3D::SphereSurface>(in);
}

inline std::unique_ptr<GE3D::ToroidalSurface> MakeTorus(double R, double r,
                                                        const GE3D::Matrix3d& mat = GE3D::Matrix3d()) {
  CArchive in{ElementaryBody(mat, {R, r})};
  return std::make_unique<GE3D::ToroidalSurface>(in);
}

}  // namespace GE3DTEST
