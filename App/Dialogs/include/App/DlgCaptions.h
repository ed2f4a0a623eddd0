// The captions of a dialog in the current language: its title and the texts of the controls listed in its
// caption table, from the dialog's Dlg element of the application's GUI definition.
#pragma once

#include <utility>
#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxWindow;

// (control id, control name) in the order the texts are set.
using DlgCaptionTable = std::vector<std::pair<int, CString>>;

struct DlgCaptions {
  CString title;
  std::vector<std::pair<int, CString>> controls;  // (control id, caption) in table order
};

// The title of the Dlg element of that name, then the caption of each listed control's Ctrl element inside it. A
// dialog or control name that the definition does not hold exactly once fails the assertion "elms.size() == 1".
VELA_EXPORT DlgCaptions GetDialogCaptions(const CString& dlgName, const DlgCaptionTable& table);
// Sets the dialog's title and the text of each listed child control (found by id; a missing one is skipped).
// Controls not in the table keep their texts.
VELA_EXPORT void SetDialogCaptions(wxWindow* dialog, const CString& dlgName, const DlgCaptionTable& table);
// The captions, with the current model's length unit after those of the listed controls ("Level (mm)"): the
// lengths typed there are in the model's unit (the metre without a current IFC model).
VELA_EXPORT DlgCaptions GetDialogCaptionsWithLengthUnit(const CString& dlgName, const DlgCaptionTable& table,
                                                        const std::vector<int>& lengthIds);
VELA_EXPORT void SetDialogCaptionsWithLengthUnit(wxWindow* dialog, const CString& dlgName, const DlgCaptionTable& table,
                                                 const std::vector<int>& lengthIds);
