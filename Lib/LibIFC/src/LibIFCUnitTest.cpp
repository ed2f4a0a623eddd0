// The mesher's self-tests: a column and a door, each meshed whole, their results counted and the first placed
// instance's item, product, colour and placement compared within the scale tolerance.
#include "LibIFC/LibIFCUnitTest.h"

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "Solid/SolidA.h"

namespace LIBIFC {
namespace {

// The progress bar is optional, and both tests below run without one.
void SetPos(UTIL::ProgressBarIF1* progress, double fraction) {
  if (progress != nullptr) progress->ProgressBarIF1_SetPos(fraction);
}

// The instance number of a record's item or product, asserted on before it is read.
void CheckId(const STPIF::Instance* instance, std::int64_t expected, const wchar_t* expression) {
  // A null instance fails the assertion before its number is asked for.
  GE3D_ASSERT_IMPL(instance != nullptr && instance->GetId() == expected, expression, L"");
}

// The colour and the 16 entries of the placement of an instance record.
void CheckColourAndPlacement(const MesherIfcStepcodeTester::InstanceRecord& data, const double (&m)[4][4]) {
  // Both tests expect this same colour, given as red, green, blue and alpha. The texts below
  // repeat the numbers for the assertion message, so the two arrays must be changed together.
  static const double kColour[4] = {0.592941165, 0.596470594, 0.557647049, 1.0};
  static const wchar_t* const kColourText[4] = {L"0.592941165", L"0.596470594", L"0.557647049", L"1.0"};
  for (int i = 0; i < 4; ++i) {
    CString expression;
    expression.Format(L"GE3D::_Equal(data.rgba[%d], %s)", i, kColourText[i]);
    GE3D_ASSERT_IMPL(GE3D::_Equal(data.rgba[i], kColour[i]), expression, L"");
  }
  // The entries are compared row by row, with the translation in the last column. The message is
  // built from the expected value, so a failure shows the entry and its number.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      CString expression;
      expression.Format(L"GE3D::_Equal(data.mat3d.entry[%d][%d], %.17g)", r, c, m[r][c]);
      GE3D_ASSERT_IMPL(GE3D::_Equal(data.mat3d.entry[r][c], m[r][c]), expression, L"");
    }
  }
}

}  // namespace

CString GetMesherTestDataPath(const CString& fileName) {
  return LIBUNITTEST::GetUnitTestConfig().GetDataFolder() + L"/IFC/MesherIfcStepcodeTestData/" + fileName;
}

MesherIfcStepcodeTester::MesherIfcStepcodeTester(const CString& fileName, UTIL::ProgressBarIF1* progress,
                                                 UTIL::LoggerIF* logger, bool parallel)
    : m_fileName(fileName), m_pProgressBar(progress), m_pLogger(logger), m_parallel(parallel) {}

// The solids belong to the tester since AddResults took them over. The items and products in the
// records point into the document deleted here, so they must not be used after the tester is gone.
MesherIfcStepcodeTester::~MesherIfcStepcodeTester() {
  for (SolidRecord& record : m_stAddSolids) delete record.solid;
  delete m_pSTPHelper;
}

// Puts the file name around each message, as in FileName[a.ifc], ErrorLog=[text]. Without a logger
// the message is dropped.
void MesherIfcStepcodeTester::LoggerIF_Log(const CString& message) {
  if (m_pLogger == nullptr) return;
  CString line;
  line.Format(L"FileName[%s], ErrorLog=[%s]", m_fileName, message);
  m_pLogger->LoggerIF_Log(line);
}

// Opens the model, meshes it and copies the results into the tester's lists. Run it once per
// tester: a second run would replace the document that the first records point into and add to the
// same lists.
void MesherIfcStepcodeTester::Run() {
  SetPos(m_pProgressBar, 0.0);
  try {
    m_pSTPHelper = STPIF::STPHelper::Open(m_fileName, nullptr, nullptr, m_pProgressBar);
  } catch (const CString& error) {
    // A model that cannot be opened leaves the lists unfilled and the progress short of 1. Errors
    // thrown as other types pass on to the caller.
    LoggerIF_Log(error);
    return;
  }
  std::vector<MesherIfcStepcodeResultA*> results;
  {
    // The mesher lives only in this block, while its results are used after it.
    MesherIfcStepcode mesher(m_pSTPHelper, m_parallel, nullptr, m_pProgressBar);
    results = mesher.CreateMeshInstances({});
  }
  // The records must be taken before the results are deleted in the next step.
  AddResults(results);
  DeleteMesherResults(results);
  SetPos(m_pProgressBar, 1.0);
}

// Sorts the results by their dynamic type into four lists. Results of other types are passed over.
void MesherIfcStepcodeTester::AddResults(const std::vector<MesherIfcStepcodeResultA*>& results) {
  for (const MesherIfcStepcodeResultA* result : results) {
    if (const auto* mesh = dynamic_cast<const MesherIfcStepcodeResultMesh*>(result)) {
      // One mesh can enter both lists: the column test finds item 137 among the facets and again
      // among the line segments.
      if (!mesh->vertices.empty()) m_stAddFacets.push_back(mesh->IfcShapeRepresentationItem);
      if (!mesh->edgeCounts.empty()) m_stAddLineSegs.push_back(mesh->IfcShapeRepresentationItem);
    }
  }
  for (MesherIfcStepcodeResultA* result : results) {
    if (const auto* instance = dynamic_cast<const MesherIfcStepcodeResultInstance*>(result)) {
      InstanceRecord record;
      record.IfcElement = instance->IfcElement;
      record.IfcShapeRepresentationItem = instance->IfcShapeRepresentationItem;
      for (int i = 0; i < 4; ++i) record.rgba[i] = instance->rgba[i];
      record.mat3d = instance->mat3d;
      m_stAddInstances.push_back(record);
    } else if (auto* solid = dynamic_cast<MesherIfcStepcodeResultSolid*>(result)) {
      m_stAddSolids.push_back({solid->IfcShapeRepresentationItem, solid->solid});
      // Ownership moves to the record, whose solid the destructor deletes. Clearing the pointer
      // leaves the result with nothing to free.
      solid->solid = nullptr;
    }
  }
}

// The column is the simplest case, with one solid, one facet mesh, one line mesh and one placed
// instance, all of item 137, drawn for product 162.
void UnitTest00_柱() {
  LoggerForUnitTest logger;
  MesherIfcStepcodeTester m(GetMesherTestDataPath(L"00_柱.ifc"), nullptr, &logger);
  m.Run();
  GE3D_ASSERT(logger.m_errorLogs.size() == 0);
  GE3D_ASSERT_IMPL(m.m_stAddSolids.size() == 1, L"m.m_stAddSolids.size()== 1", L"");
  {
    // Each count is asserted before front is called, which is undefined on an empty list.
    const MesherIfcStepcodeTester::SolidRecord& data = m.m_stAddSolids.front();
    GE3D_ASSERT(data.solid);
    CheckId(data.item, 137, L"id == 137");
  }
  GE3D_ASSERT_IMPL(m.m_stAddFacets.size() == 1, L"m.m_stAddFacets.size()== 1", L"");
  CheckId(m.m_stAddFacets.front(), 137, L"id == 137");
  GE3D_ASSERT_IMPL(m.m_stAddLineSegs.size() == 1, L"m.m_stAddLineSegs.size()== 1", L"");
  CheckId(m.m_stAddLineSegs.front(), 137, L"id == 137");
  GE3D_ASSERT_IMPL(m.m_stAddInstances.size() == 1, L"m.m_stAddInstances.size()== 1", L"");
  const MesherIfcStepcodeTester::InstanceRecord& data = m.m_stAddInstances.front();
  CheckId(data.IfcShapeRepresentationItem, 137, L"data.IfcShapeRepresentationItem->GetId() == 137");
  CheckId(data.IfcElement, 162, L"data.IfcElement->GetId() == 162");
  // A pure translation: the upper left 3 x 3 part is the identity and the last column holds the
  // offset.
  static const double kPlacement[4][4] = {
      {1, 0, 0, -469.30422226200000}, {0, 1, 0, -2460.3661889099999}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  CheckColourAndPlacement(data, kPlacement);
}

// The door has several parts, so the counts differ between the lists: six solids and six facet
// meshes, but two line meshes and five instances. Only the first instance is compared in detail.
void UnitTest00_ドア() {
  LoggerForUnitTest logger;
  MesherIfcStepcodeTester meshIFcStepCodeTester(GetMesherTestDataPath(L"00_ドア.ifc"), nullptr, &logger);
  meshIFcStepCodeTester.Run();
  GE3D_ASSERT(logger.m_errorLogs.size() == 0);
  GE3D_ASSERT_IMPL(meshIFcStepCodeTester.m_stAddSolids.size() == 6, L"meshIFcStepCodeTester.m_stAddSolids.size()== 6",
                   L"");
  GE3D_ASSERT_IMPL(meshIFcStepCodeTester.m_stAddFacets.size() == 6, L"meshIFcStepCodeTester.m_stAddFacets.size()== 6",
                   L"");
  GE3D_ASSERT_IMPL(meshIFcStepCodeTester.m_stAddLineSegs.size() == 2,
                   L"meshIFcStepCodeTester.m_stAddLineSegs.size()== 2", L"");
  GE3D_ASSERT_IMPL(meshIFcStepCodeTester.m_stAddInstances.size() == 5,
                   L"meshIFcStepCodeTester.m_stAddInstances.size()== 5", L"");
  const MesherIfcStepcodeTester::InstanceRecord& data = meshIFcStepCodeTester.m_stAddInstances.front();
  CheckId(data.IfcShapeRepresentationItem, 245, L"id == 245");
  CheckId(data.IfcElement, 179, L"id2 == 179");
  // A rotation about z with an offset: the cosine 0.99962 and the sine 0.02766 make an angle of
  // about 1.585 degrees.
  static const double kPlacement[4][4] = {{0.99961737063480494, -0.027660663859694602, 0, -1673.2380779299999},
                                          {0.027660663859694602, 0.99961737063480494, 0, -2034.1945288500001},
                                          {0, 0, 1, 0},
                                          {0, 0, 0, 1}};
  CheckColourAndPlacement(data, kPlacement);
}

}  // namespace LIBIFC
