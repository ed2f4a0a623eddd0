// What becomes of a failed assertion of wxWidgets (a toolkit's check of its own state, or of how it is called).
#pragma once

#include <string>

class wxString;

namespace MFC {

// The line a failed toolkit assertion writes to the standard error stream: where it failed, what was checked and the
// toolkit's message ("wxWidgets assertion failed at filectrl.cpp(215) in GetFilterIndex(): <condition>: <message>").
std::string ToolkitAssertionLine(const wxString& file, int line, const wxString& function, const wxString& condition,
                                 const wxString& message);

// In the optimised program a failed toolkit assertion is written to the standard error stream with its place
// (ToolkitAssertionLine) and the program goes on: no dialog asks a person to stop it and no trap ends it. Installed by
// the application object's start (MFCApp::OnInit); returns whether it was (false in a debugging build, which keeps
// the toolkit's own dialog). The test programs install their own handler, under which an assertion fails the test.
bool InstallToolkitAssertionReport();
// Gives back the handler that was there before InstallToolkitAssertionReport.
void RemoveToolkitAssertionReport();

}  // namespace MFC
