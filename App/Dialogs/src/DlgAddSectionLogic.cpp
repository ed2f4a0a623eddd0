// The inputs of the section view dialog.
#include "App/DlgAddSectionLogic.h"

#include <cmath>

#include "App/DlgRememberedLengths.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibPlatform/Prompt.h"

namespace {

// Turns the entered axes into a right-handed, perpendicular frame and runs the section command
// with it. Ok checks the name, builds the plane through WorkPlane and MakeSectionFrame, and calls
// the callback. Only after that succeeds does it take the corrected plane over and store the
// inputs under the keys that ReadRemembered uses.
constexpr double kParallelTol = 1e-9;

// The negated comparison also catches NaN, so a zero, NaN or infinite length yields the fallback
// instead of a division that spoils the frame.
GE3D::Vector3d UnitOr(const GE3D::Vector3d& v, const GE3D::Vector3d& fallback) {
  const double length = v.length();
  if (!(length > 0.0) || !std::isfinite(length)) return fallback;
  return GE3D::Vector3d(v.x / length, v.y / length, v.z / length);
}

// Both vectors must have length 1. Opposite directions count as parallel too. The tolerance is on
// the cosine, so it corresponds to an angle of about 4.5e-5 radians.
bool Parallel(const GE3D::Vector3d& a, const GE3D::Vector3d& b) {
  return std::fabs(std::fabs(a.dotProduct(b)) - 1.0) < kParallelTol;
}

// Row and column count from 0: the origin's y, row 1 and column 3, is stored as m_spinM13.
CString MatrixKey(int row, int column) {
  CString key;
  key.Format(L"m_spinM%d%d", row, column);
  return key;
}

}  // namespace

// z keeps its direction and y is only a hint. For z = (0,0,1) and y = (0,1,1), y cross z gives x =
// (1,0,0), and z cross x straightens y to (0,1,0).
SectionFrame MakeSectionFrame(const GE3D::Vector3d& xIn, const GE3D::Vector3d& yIn, const GE3D::Vector3d& zIn) {
  SectionFrame f{UnitOr(xIn, GE3D::Vector3d(1, 0, 0)), UnitOr(yIn, GE3D::Vector3d(0, 1, 0)),
                 UnitOr(zIn, GE3D::Vector3d(0, 0, 1))};
  if (Parallel(f.z, f.y)) {
    if (Parallel(f.z, f.x)) {
      // All three directions coincide, so x is derived from z alone; y is then computed again from
      // z and x.
      GE3D::GetArbitraryAxis(GE3D::UnitVector3d(f.z), f.x, f.y);
      f.x = UnitOr(f.x, GE3D::Vector3d(1, 0, 0));
      f.y = UnitOr(f.z.crossProduct(f.x), GE3D::Vector3d(0, 1, 0));
    } else {
      // y says nothing beside z here, so the entered x takes its place as the hint.
      f.y = UnitOr(f.z.crossProduct(f.x), GE3D::Vector3d(0, 1, 0));
      f.x = UnitOr(f.y.crossProduct(f.z), GE3D::Vector3d(1, 0, 0));
    }
  } else {
    // x has to come first, because the next line builds the final y from it.
    f.x = UnitOr(f.y.crossProduct(f.z), GE3D::Vector3d(1, 0, 0));
    f.y = UnitOr(f.z.crossProduct(f.x), GE3D::Vector3d(0, 1, 0));
  }
  return f;
}

void DlgAddSectionLogic::ReadRemembered() {
  UTIL::RegHelper settings(kSection);
  m_viewType = settings.ReadInt(L"m_proj", 0);
  m_negate = settings.ReadInt(L"m_Negate", 0) != 0;
  m_frontOn = settings.ReadInt(L"m_OnFront", 1) != 0;
  m_backOn = settings.ReadInt(L"m_OnBack", 1) != 0;
  m_frontOffset = settings.ReadReal(L"m_spinOffsetFront", 0.0);
  m_backOffset = settings.ReadReal(L"m_spinOffsetBack", -1000.0);
  // The offsets are millimetres in every model; the work plane's origin (the last column) is a length in the unit
  // stored with it, its axes are directions.
  const DlgRememberedLengths lengths(settings);
  // Without stored values the axes are those of the identity matrix and the origin is zero.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      m_matrix[row][column] = settings.ReadReal(MatrixKey(row, column), row == column ? 1.0 : 0.0);
    m_matrix[row][3] = lengths.ReadLength(MatrixKey(row, 3), 0.0);
  }
}

GE3D::Matrix3d DlgAddSectionLogic::WorkPlane() const {
  // An axis is a column of the matrix, read downwards through the three rows.
  auto column = [this](int c) { return GE3D::Vector3d(m_matrix[0][c], m_matrix[1][c], m_matrix[2][c]); };
  const SectionFrame frame = MakeSectionFrame(column(0), column(1), column(2));
  GE3D::Matrix3d plane;
  plane.setCoordSystem(GE3D::Point3d(m_matrix[0][3], m_matrix[1][3], m_matrix[2][3]), frame.x, frame.y, frame.z);
  return plane;
}

// The blank test trims a copy, so the name is passed on with its spaces as typed.
bool DlgAddSectionLogic::Ok() {
  // The name labels the view's tab and its node in the tree: a blank one would leave both without a label.
  if (CString(m_name).Trim().IsEmpty()) {
    VelaMessageBox(GetVelaMsg(L"MSG_SECTION_NAME_EMPTY"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const GE3D::Matrix3d plane = WorkPlane();
  try {
    m_callback->DlgAddSection_Execute(m_name, m_frontOn, m_frontOffset, m_backOn, m_backOffset, plane, m_viewType == 0,
                                      m_negate);
  } catch (const VelaExceptionCanceled&) {
    // The work was cancelled (the status bar's Cancel, the quit): the dialog ends as cancelled, and its command.
    throw;
  } catch (const VelaException& e) {
    PrintMessage(e.GetMessage());
    return false;
  }
  // Takes over the straightened axes, so the next start shows the plane that was used and not the
  // raw entries.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) m_matrix[row][column] = plane.entry[row][column];
  }
  UTIL::RegHelper settings(kSection);
  settings.WriteInt(L"m_Negate", m_negate ? 1 : 0);
  settings.WriteInt(L"m_proj", m_viewType);
  settings.WriteInt(L"m_OnFront", m_frontOn ? 1 : 0);
  settings.WriteInt(L"m_OnBack", m_backOn ? 1 : 0);
  settings.WriteReal(L"m_spinOffsetFront", m_frontOffset);
  settings.WriteReal(L"m_spinOffsetBack", m_backOffset);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) settings.WriteReal(MatrixKey(row, column), m_matrix[row][column]);
  }
  // The origin was written as plain numbers in the model's unit; ReadLength needs this unit beside
  // them to read them in another model.
  DlgRememberedLengths(settings).WriteUnit();
  return true;
}
