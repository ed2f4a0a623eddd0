// Point and matrix system variables: Pt2d, Pt3d, Matrix2d and Matrix3d.
#pragma once

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibGlobal/SysVal.h"

namespace GLOBAL {

class SysValPt2d : public SysVal {
 public:
  // Value "x,y"; any other count of numbers leaves the origin.
  explicit SysValPt2d(const XMLIF::Element* elm);
  int GetType() const override { return enmSysValTypePt2d; }
  CString GetTypeName() const override { return L"Pt2d"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // an array of 2 doubles
  VARIANT GetVariant() const override;
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(const GE3D::Point2d& value) { m_value = value; }
  const GE3D::Point2d& GetValue() const { return m_value; }

 private:
  GE3D::Point2d m_value;
};

class SysValPt3d : public SysVal {
 public:
  // Value "x,y,z"; any other count of numbers leaves the origin.
  explicit SysValPt3d(const XMLIF::Element* elm);
  int GetType() const override { return enmSysValTypePt3d; }
  CString GetTypeName() const override { return L"Pt3d"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // an array of 3 doubles
  VARIANT GetVariant() const override;
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(const GE3D::Point3d& value) { m_value = value; }
  const GE3D::Point3d& GetValue() const { return m_value; }

 private:
  GE3D::Point3d m_value;
};

class SysValMatrix2d : public SysVal {
 public:
  // Value: 9 numbers row by row; any other count leaves the identity.
  explicit SysValMatrix2d(const XMLIF::Element* elm);
  int GetType() const override { return enmSysValTypeMatrix2d; }
  CString GetTypeName() const override { return L"Matrix2d"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // an array of 9 doubles, row by row
  VARIANT GetVariant() const override;
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(const GE3D::Matrix2d& value) { m_value = value; }
  const GE3D::Matrix2d& GetValue() const { return m_value; }

 private:
  GE3D::Matrix2d m_value;
};

class SysValMatrix3d : public SysVal {
 public:
  // Value: the text form of a 4 x 4 matrix (16 numbers row by row); any other text leaves the identity.
  explicit SysValMatrix3d(const XMLIF::Element* elm);
  int GetType() const override { return enmSysValTypeMatrix3d; }
  CString GetTypeName() const override { return L"Matrix3d"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // an array of 16 doubles, row by row
  VARIANT GetVariant() const override;
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(const GE3D::Matrix3d& value) { m_value = value; }
  const GE3D::Matrix3d& GetValue() const { return m_value; }

 private:
  GE3D::Matrix3d m_value;
};

}  // namespace GLOBAL
