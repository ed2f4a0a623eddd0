// Failed toolkit assertions in the optimised program: a line on the standard error stream, never a stop.
#include "LibMfc/ToolkitAssertions.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>

namespace MFC {

namespace {

wxAssertHandler_t g_previous = nullptr;
bool g_installed = false;

void ReportToolkitAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                            const wxString& message) {
  // Nothing may escape into the toolkit's code that called it; a line that cannot be written is lost.
  try {
    const std::string text = ToolkitAssertionLine(file, line, function, condition, message);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  } catch (...) {
  }
}

}  // namespace

std::string ToolkitAssertionLine(const wxString& file, int line, const wxString& function, const wxString& condition,
                                 const wxString& message) {
  wxString text = "wxWidgets assertion failed at " + file + "(" + wxString::Format("%d", line) + ")";
  if (!function.empty()) text += " in " + function + "()";
  if (!condition.empty()) text += ": " + condition;
  if (!message.empty()) text += ": " + message;
  return std::string(text.utf8_str());
}

bool InstallToolkitAssertionReport() {
#ifdef NDEBUG
  // Another handler installed since (a test's) is replaced too, and given back by RemoveToolkitAssertionReport.
  if (wxTheAssertHandler != &ReportToolkitAssertion) g_previous = wxSetAssertHandler(&ReportToolkitAssertion);
  g_installed = true;
  return true;
#else
  return false;
#endif
}

void RemoveToolkitAssertionReport() {
  if (!g_installed) return;
  // Only the handler installed here is taken back: one that replaced it since (a test's) stays.
  if (wxTheAssertHandler == &ReportToolkitAssertion) wxSetAssertHandler(g_previous);
  g_previous = nullptr;
  g_installed = false;
}

}  // namespace MFC
