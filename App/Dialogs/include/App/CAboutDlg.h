// The about dialog: the product name and version as title and first line, the build date, and the components
// this build uses, one per line.
#pragma once

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxStaticText;
class wxTextCtrl;

// What the about dialog shows, apart from its window.
struct AboutTexts {
  CString title;      // " <product name> <product version>", also the first line
  CString version;    // the product version
  CString buildDate;  // "Build date [<date> <time>]" of this build
  CString tools;      // the components, each line ended by CR LF
};

// The texts for the product name and version (the build's version block in the program).
VELA_EXPORT AboutTexts MakeAboutTexts(const CString& productName, const CString& productVersion);

class VELA_EXPORT CAboutDlg : public DlgVelaA {
 public:
  static constexpr int kId = 210;
  static constexpr int kIdTarget = 576;
  static constexpr int kIdVersion = 452;
  static constexpr int kIdBuildDate = 455;
  static constexpr int kIdCopyright = 581;
  static constexpr int kIdToolsLabel = 584;
  static constexpr int kIdTools = 451;

  CAboutDlg() : DlgVelaA(kId) {}
  // The base's start, then the texts of the running application (no GUI-definition lookup).
  bool OnInitDialog() override;

 protected:
  void BuildControls() override;
};
