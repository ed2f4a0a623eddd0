// The commands that edit the IFC model: the instances that parameters name by id, and the bases that hold the
// current model's STEP document.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/VelaCommandIfcModifyA.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "CommandsTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

// Checks what the IFC command bases take from the open document: constructing one stores the
// current model, and getInstFromParam turns id parameters into instances of that model. The two
// commands do nothing themselves and are there to be constructed and to show the pointer their
// base holds. A document has to be opened first, except in the test that expects the failure.
CString Fixture(const char* name) {
  return PLATFORM::FromNativePath((std::filesystem::path(KESTREL_TEST_DATA_DIR) / name).string());
}

class Delete : public VelaCommandIfcModifyA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override { return 0; }
  std::vector<STPIF::Instance*> Execute() override { return {}; }
  // Makes the pointer inherited from the base readable, so that a test can compare it with the
  // current model.
  STPIF::STPHelper* Model() const { return m_pSTPHelper; }
};

class Create : public VelaCommandIfcCreateA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override { return 0; }
  std::vector<STPIF::Instance*> Execute() override { return {}; }
  STPIF::STPHelper* Model() const { return m_pSTPHelper; }
};

using IfcCommands = CommandsTest;

TEST_F(IfcCommands, WithoutAModelTheBasesAndTheIdLookupFail) {
  for (int kind = 0; kind < 3; ++kind) {
    try {
      // The declaration is the whole check: constructing the base has to throw while no document
      // is open.
      if (kind == 0) Delete command;
      if (kind == 1) Create command;
      // Even an empty list of ids needs a model; with one open, the same call returns an empty
      // result.
      if (kind == 2) getInstFromParam({});
      ADD_FAILURE() << "nothing thrown, case " << kind;
    } catch (const VelaException& e) {
      EXPECT_EQ(e.GetMessage().Str(), L"Open a ifc file.") << kind;
    }
  }
}

TEST_F(IfcCommands, TheBasesHoldTheCurrentModel) {
  ASSERT_NE(m_context.OpenDocument(Fixture("walls.ifc")), nullptr);
  STPIF::STPHelper* model = GetSTPHelper();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Delete().Model(), model);
  EXPECT_EQ(Create().Model(), model);
}

TEST_F(IfcCommands, IdsNameTheInstancesInTheirOrder) {
  ASSERT_NE(m_context.OpenDocument(Fixture("walls.ifc")), nullptr);
  STPIF::STPHelper* model = GetSTPHelper();
  model->FindInstanceById(8)->Delete();
  PSET::PropertyInt slab(nullptr, L"", 30), wall(nullptr, L"", 7), none(nullptr, L"", 99), deleted(nullptr, L"", 8);
  const std::vector<STPIF::Instance*> found = getInstFromParam({&slab, &wall, &none, &deleted});
  // An unknown id and a deleted one both keep their place as null, so results line up with the
  // parameters.
  EXPECT_EQ(found,
            (std::vector<STPIF::Instance*>{model->FindInstanceById(30), model->FindInstanceById(7), nullptr, nullptr}));
  // Without this, the comparison above would also pass if both lookups of 30 gave null.
  EXPECT_NE(found[0], nullptr);
  EXPECT_TRUE(getInstFromParam({}).empty());

  PSET::PropertyBool notAnId(nullptr, L"", true);
  try {
    // The valid id comes first, so one wrong parameter fails the whole call instead of giving a
    // partial result.
    getInstFromParam({&wall, &notAnId});
    ADD_FAILURE() << "a parameter that is no integer was taken";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(e.GetMessage().Find(L"Expression=[id]"), -1) << e.GetMessage().Str();
  }
}

}  // namespace
