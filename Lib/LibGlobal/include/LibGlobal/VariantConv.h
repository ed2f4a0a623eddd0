// Conversions between automation VARIANTs and the system's values: texts, switches, points and matrices.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace GLOBAL {

// The text of a VT_BSTR; any other type throws GE3D::Exception.
CString ConvAsStr(const VARIANT& v);
// VT_I2 and VT_I4: not 0; VT_BOOL: VARIANT_TRUE only; VT_BSTR: "yes"/"true" or "no"/"false", ignoring case.
// Anything else throws GE3D::Exception.
bool ConvAsBool(const VARIANT& v);
// A one-dimensional array of VT_R8 (also by reference) with exactly 2, 3, 16 or 9 elements taken from its
// lower to its upper bound; anything else throws GE3D::Exception.
GE3D::Point2d ConvAsPoint2d(const VARIANT& v);
GE3D::Point3d ConvAsPoint3d(const VARIANT& v);
GE3D::Matrix3d ConvAsMatrix3d(const VARIANT& v);  // row by row
GE3D::Matrix2d ConvAsMatrix2d(const VARIANT& v);  // row by row

// A VT_BSTR holding a copy of the text. Throws std::bad_alloc when the text cannot be allocated.
VARIANT ConvStrToVariant(const CString& text);
// A VT_ARRAY | VT_R8 vector with lower bound 0 and the values in order.
VARIANT ConvRealsToVariant(std::vector<double> values);

// The elements of a one-dimensional VT_R8 array (also by reference) from its lower to its upper bound,
// skipping elements that cannot be read; false when v is not such an array.
bool ConvAsReals(const VARIANT& v, std::vector<double>& values);

}  // namespace GLOBAL
