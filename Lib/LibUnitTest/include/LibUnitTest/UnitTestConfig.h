// The configuration of the built-in self-tests: where their data folder is and which progress sink the
// STEP layer reports to while they run.
#pragma once

#include "LibPlatform/CString.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/ProgressBar.h"

namespace LIBUNITTEST {

class UnitTestConfig {
 public:
  // Data folder empty, developer-test flag from DEVTEST as it is now, no progress sink.
  UnitTestConfig();
  virtual ~UnitTestConfig() = default;

  // The data folder when it is set; otherwise "<root>/Projects/Data" below the built-in root, without a
  // trailing '/'. Callers append paths that begin with '/', such as "/IFC/TestData/column.ifc".
  CString GetDataFolder() const;

  // The root chosen when the program was configured (the source tree), or the value of the environment
  // variable KESTREL_UNITTEST_ROOT when it is set and not empty; '/'-separated, without a trailing '/'.
  static CString GetBuiltInRoot();

  CString m_dataFolder;                       // empty: the program never sets it
  bool m_bDevTest;                            // DEVTEST at construction; later changes do not count
  UTIL::ProgressBarIF1* m_pProgressBar;       // the main frame's, set by the start-up; not owned
};

// The process's configuration, built with the global objects (row kUnitTestConfig). Throws GE3D::Exception
// outside their lifetime.
UnitTestConfig& GetUnitTestConfig();

// Joins the configuration to the list of global objects.
void JoinGlobalObjects(UTIL::GlobalObjects& list);

}  // namespace LIBUNITTEST
