// The digits-only filter of an edit field: typed characters other than digits are dropped; text set by the
// program (a spin's "4000.0") and control keys are left alone.
#pragma once

class wxTextCtrl;

namespace CT {

// Filters what is typed into the edit from now on, for the life of the control.
void AllowDigitsOnly(wxTextCtrl* edit);

}  // namespace CT
