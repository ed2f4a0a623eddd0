// The lengths a dialog remembers in its settings section: numbers in the length unit of the model they were typed
// for, with that unit's millimetres stored beside them, so that a model in another unit is offered the same lengths.
#pragma once

#include <span>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class RegHelper;
}

// Reads and writes the remembered lengths of one settings section against the current model's length unit. A
// section without the stored unit (written by earlier versions) holds lengths in the current model's unit.
class VELA_EXPORT DlgRememberedLengths {
 public:
  // The key of the stored unit: one length unit in millimetres.
  static constexpr const wchar_t* kUnitKey = L"LengthUnitMillimetres";

  explicit DlgRememberedLengths(UTIL::RegHelper& settings);

  // The remembered length in the current model's unit; the default, already in that unit, when none is stored.
  double ReadLength(const CString& key, double def) const;
  // A remembered text of lengths separated by blanks in the current model's unit, each number in its shortest form
  // joined by single blanks; a text that is not numbers only comes back as it was stored. The default when none
  // is stored.
  CString ReadLengths(const CString& key, const CString& def) const;
  // Stores the current model's unit as the unit of the section's lengths; called with the writing of the lengths.
  void WriteUnit() const;

 private:
  UTIL::RegHelper& m_settings;
  double m_stored;   // millimetres of the unit the lengths were stored in
  double m_current;  // millimetres of the current model's unit
};

// The numbers in their shortest form (C locale), separated by single blanks.
VELA_EXPORT CString LengthsText(std::span<const double> lengths);
