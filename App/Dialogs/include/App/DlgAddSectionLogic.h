// What the section view dialog decides, apart from its window: the remembered inputs, the work plane made a
// right-handed orthonormal frame, and OK, which hands the inputs to the opener's callback and only then remembers
// them (the corrected frame, so that the next opening shows it).
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibPlatform/CString.h"

// The callback of the section view command: it creates the view inside OK.
class DlgAddSectionIF {
 public:
  // workPlane: columns 0 to 2 the x, y and z (eye) axes, column 3 the origin.
  virtual void DlgAddSection_Execute(const CString& name, bool frontOn, double frontOffset, bool backOn,
                                     double backOffset, const GE3D::Matrix3d& workPlane, bool orthographic,
                                     bool negate) = 0;

 protected:
  ~DlgAddSectionIF() = default;
};

// A right-handed orthonormal frame.
struct SectionFrame {
  GE3D::Vector3d x, y, z;
};

// The frame of three axes as typed, keeping the direction of z: each axis normalised, a zero (or not finite) one
// replaced by its unit axis; y parallel to z (within 1e-9 on the dot product) takes y from z and x, and when x
// is parallel to z too, both come from z's arbitrary axes; otherwise x from y and z, then y from z and x.
VELA_EXPORT SectionFrame MakeSectionFrame(const GE3D::Vector3d& x, const GE3D::Vector3d& y, const GE3D::Vector3d& z);

class VELA_EXPORT DlgAddSectionLogic {
 public:
  static constexpr const wchar_t* kSection = L"DlgAddSection";
  // The spins: offsets, the axis columns (0 to 2) and the origin column (3).
  static constexpr double kOffsetMin = -999999.0, kOffsetMax = 999999.0, kOffsetStep = 1.0;
  static constexpr int kOffsetDigits = 1;
  static constexpr double kAxisMin = -9999.9, kAxisMax = 9999.9, kAxisStep = 0.1;
  static constexpr int kAxisDigits = 5;
  static constexpr double kOriginMin = -999999.0, kOriginMax = 999999.0, kOriginStep = 0.1;
  static constexpr int kOriginDigits = 1;

  explicit DlgAddSectionLogic(DlgAddSectionIF* callback) : m_callback(callback) {}

  // The remembered inputs, or the first use's: identity placement, front 0.0 and back -1000.0 both on,
  // orthographic, not negated. The name is not remembered.
  void ReadRemembered();
  // OK with the inputs in the members: a blank name is refused in a message box ("MSG_SECTION_NAME_EMPTY"; false,
  // nothing called or remembered, the dialog stays open); the frame made orthonormal, the callback called. A
  // VelaException out of it is printed and false returned (nothing remembered, the dialog stays open); any other error
  // reaches the caller. Otherwise the inputs and the corrected frame are remembered and true returned.
  bool Ok();
  // The work plane of the members (corrected frame and origin).
  GE3D::Matrix3d WorkPlane() const;

  CString m_name;
  int m_viewType = 0;  // 0 orthographic, 1 perspective
  bool m_negate = false;
  bool m_frontOn = true;
  bool m_backOn = true;
  double m_frontOffset = 0.0;
  double m_backOffset = -1000.0;
  double m_matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};  // [row x, y, z][column axis X, Y, Z, origin]

 private:
  DlgAddSectionIF* m_callback;
};
