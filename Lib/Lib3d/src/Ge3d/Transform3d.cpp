// Rigid transforms: conversion from and to the matrix form, dump, archive and property set.
#include "Lib3d/Ge3d/Transform3d.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "ValueDump.h"

namespace GE3D {

// Stores a transform as the translation pt, m_q and one scale, and converts it to and from a 4x4
// matrix. The matrix constructor takes pt from the fourth column and the scale from entry[3][3],
// and getMatrix3d writes them back to the same places. The archive constructor sets defaults and
// then lets Serialize fill them.
Transform3d::Transform3d() : pt(), m_q(Matrix3d().setToIdentity()), m_fScale(1.0) {}

Transform3d::Transform3d(const Matrix3d& mat3d)
    : pt(mat3d.entry[0][3], mat3d.entry[1][3], mat3d.entry[2][3]), m_q(mat3d), m_fScale(mat3d.entry[3][3]) {
  // The check runs after the members are already set from the matrix.
  GE3D_ASSERT_IMPL(LocalPlacement3d::SanityCheck(mat3d), L"SanityCheck(mat3d)", L"");
}

Transform3d::Transform3d(CArchive& ar) : pt(), m_q(), m_fScale(1.0) {
  GE3D_ASSERT(!ar.IsStoring());
  Serialize(ar);
}

// Overwrites the fourth column and bottom row of the matrix from m_q: pt (1, 2, 3) with scale 1
// gives a fourth column of 1, 2, 3, 1.
Matrix3d Transform3d::getMatrix3d() const {
  Matrix3d mat = m_q.getMatrix3d();
  mat.entry[0][3] = pt.x;
  mat.entry[1][3] = pt.y;
  mat.entry[2][3] = pt.z;
  mat.entry[3][0] = 0.0;
  mat.entry[3][1] = 0.0;
  mat.entry[3][2] = 0.0;
  mat.entry[3][3] = m_fScale;
  return mat;
}

CString Transform3d::Debug() const {
  CString text;
  text.Format(L"Transform3d[%d] start\n%s", GetDebugId(this), GetIndentStr(1));
  text.AppendFormat(L"pt.x=%f, pt.y=%f, pt.z=%f, m_q.w=%f, m_q.x=%f, m_q.y=%f, m_q.z=%f, m_fScale=%f\n", pt.x, pt.y,
                    pt.z, m_q.w, m_q.x, m_q.y, m_q.z, m_fScale);
  return text;
}

void Transform3d::Serialize(CArchive& ar) {
  // The order of these calls is the archive layout.
  SerializeInt(ar, 0);
  pt.Serialize(ar);
  m_q.Serialize(ar);
  SerializeDouble(ar, m_fScale);
}

PSET::PropertySet* Transform3d::GetPset() const {
  return new PSET::PropertySet(nullptr, GetPsetName<Transform3d>(),
                               {pt.GetPset(), m_q.GetPset(), new PSET::PropertyReal(nullptr, L"Scale", m_fScale)});
}

}  // namespace GE3D
