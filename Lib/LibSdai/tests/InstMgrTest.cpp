// Tests of the instance list: new ids, lookups by id, deletion of all instances.
#include <gtest/gtest.h>

#include "SdaiTestModels.h"

namespace {

// Appends instances made from IFC2x3 entity descriptors to an instance list and checks the ids,
// positions and lookups that result. With newSE the list picks the id; the sparse case sets its
// ids itself and appends with completeSE. The last case uses no list, so it deletes its instance
// itself.
const EntityDescriptor* Entity(const char* name) { return SdaiTest::Ifc2x3Registry().FindEntity(name); }

TEST(InstMgr, AppendWithStateNewGivesTheNextFreeId) {
  auto m = SdaiTest::ReadData("#7=IFCDIRECTION((1.));\n#3=IFCDIRECTION((2.));\n");
  SDAI_Application_instance* point = SDAI_Application_instance::Create(Entity("IfcCartesianPoint"));
  // The highest id in the data is 7, although #3 was read after it, so the new id is 7 + 1 = 8.
  EXPECT_EQ(m->instances.Append(point, newSE), 8);
  EXPECT_EQ(point->StepFileId(), 8);
  EXPECT_EQ(m->instances.FindFileId(8), point);
  EXPECT_EQ(m->instances.InstanceCount(), 3);
  // Positions count from 0 in the order of appending: #7, #3, then the new instance at 2. Position
  // 3 is past the end and gives null.
  EXPECT_EQ(m->instances.GetSTEPentity(2), point);
  EXPECT_EQ(m->instances.GetSTEPentity(3), nullptr);
}

TEST(InstMgr, TheLargestPossibleIdLeavesTheSmallestFreeOne) {
  auto m = SdaiTest::ReadData("#9223372036854775807=IFCDIRECTION((1.));\n#1=IFCDIRECTION((2.));\n");
  SDAI_Application_instance* a = SDAI_Application_instance::Create(Entity("IfcDirection"));
  SDAI_Application_instance* b = SDAI_Application_instance::Create(Entity("IfcDirection"));
  // INT64_MAX has no successor, so the smallest unused id is taken: 1 is in use, hence 2, then 3.
  EXPECT_EQ(m->instances.Append(a, newSE), 2);
  EXPECT_EQ(m->instances.Append(b, newSE), 3);
  EXPECT_EQ(m->instances.FindFileId(INT64_MAX)->StepFileId(), INT64_MAX);
}

TEST(InstMgr, SparseIdsAreFoundWithoutATableOfTheirSize) {
  InstMgr list;
  std::vector<SDAI_Application_instance*> made;
  for (std::int64_t id : {5LL, 1000000000000LL, 3LL, 77777777777LL}) {
    SDAI_Application_instance* inst = SDAI_Application_instance::Create(Entity("IfcDirection"));
    inst->StepFileId(id);
    list.Append(inst, completeSE);
    made.push_back(inst);
  }
  EXPECT_EQ(list.FindFileId(1000000000000LL), made[1]);
  EXPECT_EQ(list.FindFileId(77777777777LL), made[3]);
  EXPECT_EQ(list.FindFileId(3), made[2]);
  // 4 lies between the used ids 3 and 5; a gap must give null, not a neighbour.
  EXPECT_EQ(list.FindFileId(4), nullptr);
  list.DeleteInstances();
  EXPECT_EQ(list.InstanceCount(), 0);
  EXPECT_EQ(list.FindFileId(5), nullptr);
}

TEST(InstMgr, ANewInstanceStartsUnsetAndUnmarked) {
  SDAI_Application_instance* inst = SDAI_Application_instance::Create(Entity("IfcOwnerHistory"));
  EXPECT_FALSE(inst->IsDeleted());
  EXPECT_EQ(inst->attributes.list_length(), 8);
  for (const STEPattribute& a : inst->attributes) EXPECT_TRUE(a.is_null()) << a.Name();
  ASSERT_NE(inst->GetSTEPattribute("changeaction")->Enum(), nullptr);
  inst->SetDeleted(true);
  EXPECT_TRUE(inst->IsDeleted());
  inst->SetDeleted(false);
  EXPECT_FALSE(inst->IsDeleted());
  delete inst;
}

}  // namespace
