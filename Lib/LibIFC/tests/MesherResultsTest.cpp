// The mesher's result records: what each kind holds, and who owns what.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <memory>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibOpenCascade/OssSolid.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "TestSupport.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFCTEST::Id;

// The tests add records through the Imp, take the list and check the kind, order and fields of
// what comes out. TakeResults hands over raw pointers and empties the Imp's list, so from then on
// the taker must free them, and Taken does so. A solid record does not free its solid when
// deleted, so a taker has to free the solid as well. Records that are not taken stay with the
// mesher.
class MesherResults : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model = LIBIFCTEST::OpenFixture("mesher_items.ifc");
  MesherIfcStepcode m_mesher{m_model.get(), false, nullptr, nullptr};
  // The members depend on each other in this order: the mesher holds a raw pointer to the model,
  // and m_imp refers into the mesher. Destruction runs backwards, so the mesher goes before its
  // model.
  MesherIfcStepcode::Imp& m_imp = *m_mesher.m_imp;
};

// Owns what the mesher handed over, solids included.
struct Taken {
  std::vector<std::unique_ptr<LIBIFC::MesherIfcStepcodeResultA>> records;
  explicit Taken(std::vector<LIBIFC::MesherIfcStepcodeResultA*> list) {
    for (auto* record : list) {
      // Deleting the record would leave the solid behind, so its pointer gets an owner of its own.
      if (auto* solid = dynamic_cast<LIBIFC::MesherIfcStepcodeResultSolid*>(record))
        m_solids.emplace_back(solid->solid);
      records.emplace_back(record);
    }
  }
  template <class T>
  T* At(size_t i) const {
    // Gives null for a record of another kind, so the null checks in the tests also check the
    // kind; at() throws for an index past the end.
    return dynamic_cast<T*>(records.at(i).get());
  }
  std::vector<std::unique_ptr<LIBSOLIDIF::SolidA>> m_solids;
};

TEST_F(MesherResults, EveryKindHoldsItsFields) {
  STPIF::Instance* wall = Id(*m_model, 31);
  STPIF::Instance* brep = Id(*m_model, 14);
  STPIF::Instance* withVoids = Id(*m_model, 15);
  GE3D::Matrix3d placement;
  placement.setOrigin(GE3D::Point3d(1, 2, 3));
  const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  auto* solid = new LIBOPENCASCADE::OssSolid(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  m_imp.AddResultSolid(brep, solid);
  m_imp.AddResultInstance(wall, brep, rgba, placement);
  m_imp.AddResultLineSegs(withVoids, {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0)},
                                      {GE3D::Point3d(0, 1, 0), GE3D::Point3d(1, 1, 0), GE3D::Point3d(1, 2, 0.5)}});
  m_imp.AddResultLineSegs(brep, {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0)}});  // a faceted model: nothing
  m_imp.OccGPropSurfaceLinear(brep, BRepPrimAPI_MakeBox(2, 3, 4).Shape());

  const Taken taken(m_imp.TakeResults());
  EXPECT_TRUE(m_imp.TakeResults().empty());
  ASSERT_EQ(5u, taken.records.size());

  auto* solidRecord = taken.At<LIBIFC::MesherIfcStepcodeResultSolid>(0);
  ASSERT_NE(nullptr, solidRecord);
  EXPECT_EQ(brep, solidRecord->IfcShapeRepresentationItem);
  EXPECT_EQ(solid, solidRecord->solid);

  auto* instance = taken.At<LIBIFC::MesherIfcStepcodeResultInstance>(1);
  ASSERT_NE(nullptr, instance);
  EXPECT_EQ(wall, instance->IfcElement);
  EXPECT_EQ(brep, instance->IfcShapeRepresentationItem);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rgba[i], instance->rgba[i]);
  EXPECT_TRUE(placement.isEqualTo(instance->mat3d));

  auto* lines = taken.At<LIBIFC::MesherIfcStepcodeResultMesh>(2);
  ASSERT_NE(nullptr, lines);
  EXPECT_EQ(withVoids, lines->IfcShapeRepresentationItem);
  EXPECT_TRUE(lines->vertices.empty() && lines->normals.empty());
  // The counts split the flat coordinate array: the first polyline takes 2 points or 6 floats, the
  // second 3 points or 9 floats.
  EXPECT_EQ((std::vector<std::int64_t>{2, 3}), lines->edgeCounts);
  EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 2, 0.5f}), lines->edgeVertices);

  // The area, then the length of every edge occurrence (each edge of a box belongs to two faces).
  auto* area = taken.At<LIBIFC::MesherIfcStepcodeResultProp>(3);
  auto* length = taken.At<LIBIFC::MesherIfcStepcodeResultProp>(4);
  ASSERT_NE(nullptr, area);
  ASSERT_NE(nullptr, length);
  EXPECT_EQ(LIBIFC::MesherIfcStepcodeResultProp::PROP_AREA, area->kind);
  EXPECT_EQ(brep, area->IfcShapeRepresentationItem);
  // 2 * (2*3 + 2*4 + 3*4) = 52.
  EXPECT_NEAR(52.0, area->value, 1e-9);
  EXPECT_EQ(LIBIFC::MesherIfcStepcodeResultProp::PROP_EDGE_LENGTH, length->kind);
  // The twelve edges add up to 4 * (2 + 3 + 4) = 36, and each counts twice.
  EXPECT_NEAR(72.0, length->value, 1e-9);
}

TEST_F(MesherResults, DeletingASolidRecordLeavesItsSolidUsable) {
  m_imp.AddResultSolid(Id(*m_model, 14), new LIBOPENCASCADE::OssSolid(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
  std::vector<LIBIFC::MesherIfcStepcodeResultA*> list = m_imp.TakeResults();
  ASSERT_EQ(1u, list.size());
  // The pointer has to be read out before the record is deleted.
  std::unique_ptr<LIBSOLIDIF::SolidA> solid(dynamic_cast<LIBIFC::MesherIfcStepcodeResultSolid&>(*list[0]).solid);
  delete list[0];
  EXPECT_EQ(6u, solid->GetFaces().size());
  // The ray starts inside the box, at z = 0.4, yet two hits are expected: z = 3 ahead of it and z
  // = 0 behind it.
  EXPECT_EQ(2u, solid->GetIntRay(GE3D::Ray3d(GE3D::Point3d(0.5, 1, 0.4), GE3D::UnitVector3d(0, 0, 1))).size());
}

TEST_F(MesherResults, RecordsNeverHandedOutGoWithTheMesher) {
  // Under the leak checker: a mesher deleted before its list was taken frees the records and their solids.
  m_imp.AddResultSolid(Id(*m_model, 14), new LIBOPENCASCADE::OssSolid(BRepPrimAPI_MakeBox(1, 1, 1).Shape()));
  m_imp.MesherAddFacet(Id(*m_model, 14), {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)}});
  // Looks at the list without taking it, so that both records are still the mesher's when the
  // fixture is destroyed.
  EXPECT_EQ(2u, m_imp.m_results.size());
}

}  // namespace
