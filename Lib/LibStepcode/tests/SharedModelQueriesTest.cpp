// Over every shared IFC model: the world placement of every product and the property tree of every property set.
#include <gtest/gtest.h>

#include "LibUnitTest/Prerequisite.h"

#include <memory>

#include "DocumentSupport.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "Lib3d/Pset/PropertySet.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;

namespace {

// Opens each shared model in turn and walks all its instances, computing a matrix for each product
// with a local placement and building a property tree for each property set. A matrix with NaN is
// reported with the instance's id and the walk goes on. The totals are printed for reading, not
// compared with expected numbers.
TEST(SharedModelQueries, PlacementsOfProductsAndTreesOfPropertySets) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code a missing folder gives an empty range instead of an exception, so the
  // requirement below can report it.
  for (const auto& entry : std::filesystem::directory_iterator(SharedData() / "ifc", error)) files.push_back(entry.path());
  KESTREL_REQUIRE(!files.empty(), "the shared models under " << SharedData());
  // Directory order is unspecified; sorting keeps the output in the same order between runs.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
    STPIF::LibStepcodeCommon common;
    std::size_t products = 0;
    std::size_t placed = 0;
    std::size_t psets = 0;
    std::size_t nodes = 0;
    for (const auto& pair : document->GetInstMgr()->GetInstances()) {
      STPIF::Instance* inst = pair.second;
      if (inst->IsDerivedFrom(L"IfcProduct")) {
        ++products;
        if (const STPIF::Instance* placement = inst->GetInstance(L"ObjectPlacement")) {
          // Products without a placement, or with one of another kind, count as products but not
          // as placed.
          if (placement->IsDerivedFrom(L"IfcLocalPlacement")) {
            const GE3D::Matrix3d m = common.GetMatrix3d(placement);
            EXPECT_FALSE(m.IsNan()) << inst->GetId();
            ++placed;
          }
        }
      }
      if (inst->IsDerivedFrom(L"IfcPropertySet")) {
        ++psets;
        STPIF::AttributesGet get(document.get());
        std::unique_ptr<PSET::PropertySet> tree(get.GetPropertySet(inst));
        // Counts the first level only; properties nested deeper are built but not added.
        nodes += tree->GetProperties().size();
      }
    }
    std::cout << path.filename().string() << ": " << products << " products, " << placed << " placed, " << psets
              << " property sets, " << nodes << " top-level properties\n";
  }
}

}  // namespace
