// The property kinds whose value is a geometric value: 3D and 2D points and the two transform matrices.
// Only the 3D point is built by the system itself; readers test for the others.
#pragma once

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Pset/Property.h"

namespace PSET {

class PropertyPoint3d : public Property {
 public:
  PropertyPoint3d(void* pData, const wchar_t* name, const GE3D::Point3d& value)
      : Property(pData, name, false), m_value(value) {}
  // A null point (the origin).
  PropertyPoint3d(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  const GE3D::Point3d& GetValue() const { return m_value; }
  GE3D::Point3d m_value;
};

class PropertyPoint2d : public Property {
 public:
  PropertyPoint2d(void* pData, const wchar_t* name, const GE3D::Point2d& value)
      : Property(pData, name, false), m_value(value) {}
  PropertyPoint2d(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  const GE3D::Point2d& GetValue() const { return m_value; }
  GE3D::Point2d m_value;
};

class PropertyMatrix2d : public Property {
 public:
  PropertyMatrix2d(void* pData, const wchar_t* name, const GE3D::Matrix2d& value)
      : Property(pData, name, false), m_value(value) {}
  PropertyMatrix2d(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  const GE3D::Matrix2d& GetValue() const { return m_value; }
  GE3D::Matrix2d m_value;
};

class PropertyMatrix3d : public Property {
 public:
  PropertyMatrix3d(void* pData, const wchar_t* name, const GE3D::Matrix3d& value)
      : Property(pData, name, false), m_value(value) {}
  PropertyMatrix3d(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  const GE3D::Matrix3d& GetValue() const { return m_value; }
  GE3D::Matrix3d m_value;
};

}  // namespace PSET
