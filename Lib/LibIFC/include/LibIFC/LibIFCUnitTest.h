// The IFC library's built-in self-tests, run by the self-test command after the STEP layer's: the building query and
// the mesher on small files below the self-test data folder (LIBUNITTEST::GetUnitTestConfig()). Each check is an
// assertion: the first that fails throws EXCEPTION::ExceptionAssert with the check's text; a passing test returns.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/Logger.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBSOLIDIF {
class SolidA;
}

namespace UTIL {
class ProgressBarIF1;
}

namespace LIBIFC {

class MesherIfcStepcodeResultA;

// "IFC/TestData/UnitTestLIBIFCCommonGetBuildings.ifc": three buildings of one, two and three storeys, each storey
// holding an IfcGrid.
void DoUnitTestGetBuildings();
// "IFC/MesherIfcStepcodeTestData/00_柱.ifc" (a column) and "00_ドア.ifc" (a door): what the mesher makes of them.
void UnitTest00_柱();
void UnitTest00_ドア();

// The self-test data folder, "/IFC/MesherIfcStepcodeTestData/" and the file name.
CString GetMesherTestDataPath(const CString& fileName);

// Keeps every line logged.
class LoggerForUnitTest : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString& message) override { m_errorLogs.push_back(message); }

  std::vector<CString> m_errorLogs;
};

// Opens a file, meshes the whole model and keeps what the mesher returned, sorted by kind.
class MesherIfcStepcodeTester : public UTIL::LoggerIF {
 public:
  struct SolidRecord {
    STPIF::Instance* item = nullptr;
    LIBSOLIDIF::SolidA* solid = nullptr;  // owned by the tester
  };
  struct InstanceRecord {
    STPIF::Instance* IfcElement = nullptr;
    STPIF::Instance* IfcShapeRepresentationItem = nullptr;
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GE3D::Matrix3d mat3d;
  };

  // The logger and the progress sink may be null; neither is owned.
  MesherIfcStepcodeTester(const CString& fileName, UTIL::ProgressBarIF1* progress, UTIL::LoggerIF* logger,
                          bool parallel = true);
  ~MesherIfcStepcodeTester() override;
  MesherIfcStepcodeTester(const MesherIfcStepcodeTester&) = delete;
  MesherIfcStepcodeTester& operator=(const MesherIfcStepcodeTester&) = delete;

  // Opens the file (an error of the opening is logged, "FileName[<file>], ErrorLog=[<error>]", and nothing is
  // meshed), meshes every product and sorts the results into the four lists.
  void Run();
  // Mesh results first (items with triangles, items with edge polylines), then instances and solids; the solids
  // are taken over (the records' pointers cleared).
  void AddResults(const std::vector<MesherIfcStepcodeResultA*>& results);

  void LoggerIF_Log(const CString& message) override;

  std::vector<SolidRecord> m_stAddSolids;
  std::vector<InstanceRecord> m_stAddInstances;
  std::vector<STPIF::Instance*> m_stAddFacets;
  std::vector<STPIF::Instance*> m_stAddLineSegs;
  CString m_fileName;
  UTIL::ProgressBarIF1* m_pProgressBar;
  UTIL::LoggerIF* m_pLogger;
  STPIF::STPHelper* m_pSTPHelper = nullptr;  // owned
  bool m_parallel;
};

}  // namespace LIBIFC
