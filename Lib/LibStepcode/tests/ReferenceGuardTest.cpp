// The reference-cycle guard: a new reference is refused when the instance that would hold it can be reached from
// the new value, through entity references, SELECT values and elements of nested lists; long chains and cycles
// elsewhere neither overflow the stack nor hang.
#include <gtest/gtest.h>

#include <memory>

#include "DocumentSupport.h"
#include "InstanceImp.h"
#include "Lib3d/Base/Exception.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;

namespace {

std::unique_ptr<STPIF::STPHelper> ReferencesModel() {
  const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/references_ifc4.ifc");
  return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
}

// Whether the guard refuses a reference from the owner to the start.
bool Refused(const STPIF::STPHelper& document, std::int64_t start, std::int64_t owner) {
  try {
    STPIF::Instance::Imp::CheckInfiniteLoops(document.FindInstanceById(start)->GetImp(),
                                             document.FindInstanceById(owner)->GetImp());
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, L"There are infinite loops.");
    return true;
  }
  return false;
}

struct GuardCase {
  const char* what;
  std::int64_t start;  // the instance about to be referenced
  std::int64_t owner;  // the instance whose attribute changes
  bool refused;
};

class ReferenceGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ReferenceGuard, RefusesOnlyCycles) {
  const GuardCase& c = GetParam();
  const auto document = ReferencesModel();
  EXPECT_EQ(Refused(*document, c.start, c.owner), c.refused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceGuard,
                         ::testing::Values(GuardCase{"an instance referencing itself", 1, 1, true},
                                           GuardCase{"A references B: B may not reference A", 1, 2, true},
                                           GuardCase{"B may reference an instance that references nothing", 4, 2,
                                                     false},
                                           GuardCase{"a cycle elsewhere that never reaches the owner", 5, 1, false},
                                           GuardCase{"reached through a SELECT attribute", 2, 4, true},
                                           GuardCase{"reached through an entity reference", 3, 4, true},
                                           GuardCase{"reached through a list nested in a list", 7, 11, true},
                                           GuardCase{"reached through a list of references", 13, 9, true},
                                           GuardCase{"a SELECT holding a label references nothing", 12, 4, false},
                                           GuardCase{"nothing leads back from a point", 4, 3, false}));

// An element set to none keeps its old reference in the node; it is unset and leads nowhere.
TEST(ReferenceGuardElements, UnsetAndRemovedElementsLeadNowhere) {
  const auto document = ReferencesModel();
  SDAI_Application_instance* polyline = document->FindInstanceById(13)->GetSdaiInstance();
  STEPaggregate* points = polyline->GetSTEPattribute("Points")->Aggregate();
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(Refused(*document, 13, 8));
  points->GetHead()->SetNull(true);
  EXPECT_FALSE(Refused(*document, 13, 8));
  EXPECT_TRUE(Refused(*document, 13, 9));
  points->GetHead()->NextNode()->SetDeleted(true);
  EXPECT_FALSE(Refused(*document, 13, 9));
}

// A reference to an instance marked deleted still leads on.
TEST(ReferenceGuardElements, DeletedInstancesAreWalked) {
  const auto document = ReferencesModel();
  document->FindInstanceById(3)->Delete();
  EXPECT_TRUE(Refused(*document, 1, 4));
}

// A chain of 200,000 placements, each relative to the one before, is walked without recursion.
TEST(ReferenceGuardChain, LongChainsDoNotOverflow) {
  std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::CreateNew(2, nullptr, nullptr, nullptr));
  std::vector<STPIF::Instance*> chain;
  for (int i = 0; i < 200000; ++i) {
    STPIF::Instance* placement = document->CreateInstance(L"IfcLocalPlacement");
    if (!chain.empty()) {
      placement->GetSdaiInstance()->GetSTEPattribute("PlacementRelTo")->Entity(chain.back()->GetSdaiInstance());
    }
    chain.push_back(placement);
  }
  EXPECT_THROW(STPIF::Instance::Imp::CheckInfiniteLoops(chain.back()->GetImp(), chain.front()->GetImp()),
               GE3D::Exception);
  EXPECT_NO_THROW(STPIF::Instance::Imp::CheckInfiniteLoops(chain.front()->GetImp(), chain.back()->GetImp()));
}

}  // namespace
