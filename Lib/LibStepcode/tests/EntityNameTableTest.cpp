// The generated entity-name tables: their sizes, spellings and orders, and how the IFC2X3 and IFC4 sets relate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EntityNameTables.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"

namespace {

using STPIF::NameTables::EntityNameTable;

// Checks the generated entity-name tables against the schema registry and against each other. A
// table holds two lists, each a pointer with a count: canonical names in the schema's spelling,
// and create rows in the library's spelling. The helpers copy a list into a vector in table order,
// and Folded lowers the case where names of different spelling must meet. The parameterized tests
// put the same rules to the header, IFC2X3 and IFC4 tables; the single tests pin the order, the
// unusual spellings and the differences between the two IFC sets.
std::vector<std::string> Canonical(const EntityNameTable& t) { return {t.canonical, t.canonical + t.canonicalCount}; }
std::vector<std::string> Chain(const EntityNameTable& t) { return {t.create, t.create + t.createCount}; }

// The set drops repeats, so names that differ only in case, such as IfcZone and IFCZONE, become
// one entry and the size falls below the number of names.
std::set<std::string> Folded(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const std::string& n : names) out.insert(SDAI::ToLowerAscii(n));
  return out;
}

// Canonical IFC4 names that have no create row. They stand in the order of the IFC4 table, because
// the test that uses them compares whole vectors; a new name has to go in at its sorted place.
const std::vector<std::string> kLaterIfc4 = {"IfcCartesianPointList2D",
                                             "IfcIndexedPolyCurve",
                                             "IfcIndexedPolygonalFace",
                                             "IfcIndexedPolygonalFaceWithVoids",
                                             "IfcIntersectionCurve",
                                             "IfcPolygonalFaceSet",
                                             "IfcSeamCurve",
                                             "IfcSphericalSurface",
                                             "IfcSurfaceCurve",
                                             "IfcToroidalSurface"};

// One schema's table with the function that registers the schema and the two list sizes expected
// of it.
struct TableCase {
  const char* label;
  const EntityNameTable* table;
  CF_init init;
  std::uint32_t canonical;
  std::uint32_t create;
};

class EntityNameTableOf : public ::testing::TestWithParam<TableCase> {};

TEST_P(EntityNameTableOf, HasItsSizesAndNoNameTwiceIgnoringCase) {
  const EntityNameTable& t = *GetParam().table;
  EXPECT_EQ(t.canonicalCount, GetParam().canonical);
  EXPECT_EQ(t.createCount, GetParam().create);
  // The folded set is as large as the list only if no name occurs twice, whatever its case.
  EXPECT_EQ(Folded(Canonical(t)).size(), t.canonicalCount);
  EXPECT_EQ(Folded(Chain(t)).size(), t.createCount);
}

TEST_P(EntityNameTableOf, ChainRowsAreTheSchemaEntitiesInTheLibrarySpelling) {
  const EntityNameTable& t = *GetParam().table;
  const Registry reg(GetParam().init);
  const Schema* schema = reg.FindSchema(t.schemaName);
  // The schema pointer is used right below, so a missing schema must end the test here.
  ASSERT_NE(schema, nullptr);
  // The loop reads both lists with one index, so unequal sizes must end the test before it starts.
  ASSERT_EQ(schema->Entities().size(), t.createCount);
  for (std::uint32_t i = 0; i < t.createCount; ++i) {
    // Row i must name entity i: the order of the create rows is that of the schema's entities, not
    // just their content.
    EXPECT_EQ(schema->Entities()[i]->Name(), t.create[i]);
    // A row is already in the library's spelling, so converting it again must leave it unchanged.
    EXPECT_EQ(SDAI::LibrarySpelling(t.create[i]), t.create[i]);
  }
}

TEST_P(EntityNameTableOf, EveryChainRowHasACanonicalName) {
  const std::set<std::string> canonical = Folded(Canonical(*GetParam().table));
  // This holds in one direction only: the IFC4 table has canonical names without a create row.
  // Both sides are folded because the two lists spell names differently.
  for (const std::string& row : Chain(*GetParam().table))
    EXPECT_EQ(canonical.count(SDAI::ToLowerAscii(row)), 1u) << row;
}

TEST_P(EntityNameTableOf, CanonicalNamesAreTheSchemaSpellings) {
  const EntityNameTable& t = *GetParam().table;
  const Registry reg(GetParam().init);
  const Schema* schema = reg.FindSchema(t.schemaName);
  for (const std::string& name : Canonical(t)) {
    const EntityDescriptor* e = schema->FindEntity(name);
    if (e == nullptr) continue;  // the later IFC4 names
    // The header table keeps the library's spelling in its canonical list as well, so it is
    // compared with Name(); the IFC tables are compared with the schema's own spelling. Making a
    // std::string of the schema name compares its characters, not the pointer.
    const std::string expected = std::string(t.schemaName) == "HEADER" ? e->Name() : e->OriginalName();
    EXPECT_EQ(name, expected);
  }
}

// Only IFC4 has unequal sizes: 776 canonical names less 766 create rows leaves the ten later
// names. The labels become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Schemas, EntityNameTableOf,
    ::testing::Values(TableCase{"Header", &STPIF::NameTables::kHeader, HeaderSchemaInit, 6, 6},
                      TableCase{"IFC2X3", &STPIF::NameTables::kIFC2X3, ifc2x3::SchemaInit_IFC2X3, 653, 653},
                      TableCase{"IFC4", &STPIF::NameTables::kIFC4, ifc4::SchemaInit_IFC4, 776, 766}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EntityNameTable, HeaderNamesAndChainAreTheSameSixInTheSameOrder) {
  // These six are not in alphabetical order, so the sequence is written out in full.
  const std::vector<std::string> expected = {"Section_language", "File_population",  "File_name",
                                             "Section_context",  "File_description", "File_schema"};
  EXPECT_EQ(Canonical(STPIF::NameTables::kHeader), expected);
  EXPECT_EQ(Chain(STPIF::NameTables::kHeader), expected);
}

TEST(EntityNameTable, Ifc2x3NamesAscendByCharacterCode) {
  const std::vector<std::string> names = Canonical(STPIF::NameTables::kIFC2X3);
  // Plain string comparison goes by character code, where digits come before capitals and capitals
  // before small letters. That puts Ifc2DCompositeCurve first and IfcZShapeProfileDef before
  // IfcZone.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Ifc2DCompositeCurve", "IfcActionRequest", "IfcActor"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"IfcWorkSchedule", "IfcZShapeProfileDef", "IfcZone"}));
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // The capital S sorts before the small e; with case ignored, these two would change places.
  EXPECT_LT(at("IfcBSplineCurve"), at("IfcBeam"));
}

TEST(EntityNameTable, Ifc2x3HasTheIrregularSpellings) {
  const std::set<std::string> names = [] {
    const auto v = Canonical(STPIF::NameTables::kIFC2X3);
    return std::set<std::string>(v.begin(), v.end());
  }();
  // Names whose capitals follow no simple rule, such as 2DnonUniform with its small n after the D.
  for (const char* n : {"Ifc2DCompositeCurve",
                        "IfcAsymmetricIShapeProfileDef",
                        "IfcAxis1Placement",
                        "IfcAxis2Placement2D",
                        "IfcAxis2Placement3D",
                        "IfcBSplineCurve",
                        "IfcCShapeProfileDef",
                        "IfcCartesianTransformationOperator2D",
                        "IfcCartesianTransformationOperator2DnonUniform",
                        "IfcCartesianTransformationOperator3D",
                        "IfcCartesianTransformationOperator3DnonUniform",
                        "IfcCraneRailAShapeProfileDef",
                        "IfcCraneRailFShapeProfileDef",
                        "IfcCsgPrimitive3D",
                        "IfcIShapeProfileDef",
                        "IfcLShapeProfileDef",
                        "IfcOffsetCurve2D",
                        "IfcOffsetCurve3D",
                        "IfcSIUnit",
                        "IfcTShapeProfileDef",
                        "IfcUShapeProfileDef",
                        "IfcZShapeProfileDef"}) {
    // The set is not folded, so a name with one letter in the wrong case counts as absent.
    EXPECT_EQ(names.count(n), 1u) << n;
  }
}

TEST(EntityNameTable, Ifc4NamesAscendIgnoringCase) {
  const std::vector<std::string> names = Canonical(STPIF::NameTables::kIFC4);
  // This table is sorted by the folded names, unlike the IFC2X3 one, so a search that relies on
  // the order must fold case for this table and not for the other.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return SDAI::ToLowerAscii(a) < SDAI::ToLowerAscii(b);
  }));
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"IfcActionRequest", "IfcActor", "IfcActorRole"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"IfcWorkTime", "IfcZone", "IfcZShapeProfileDef"}));
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // Folded, the o comes before the s. By character code the capital S would come first and the
  // order would be reversed.
  EXPECT_LT(at("IfcBoxedHalfSpace"), at("IfcBSplineCurve"));
}

TEST(EntityNameTable, Ifc4HasTheIrregularSpellings) {
  const auto v = Canonical(STPIF::NameTables::kIFC4);
  const std::set<std::string> names(v.begin(), v.end());
  for (const char* n : {"IfcAsymmetricIShapeProfileDef",
                        "IfcAxis1Placement",
                        "IfcAxis2Placement2D",
                        "IfcAxis2Placement3D",
                        "IfcBSplineCurve",
                        "IfcBSplineCurveWithKnots",
                        "IfcBSplineSurface",
                        "IfcBSplineSurfaceWithKnots",
                        "IfcCartesianPointList2D",
                        "IfcCartesianPointList3D",
                        "IfcCartesianTransformationOperator2D",
                        "IfcCartesianTransformationOperator2DnonUniform",
                        "IfcCartesianTransformationOperator3D",
                        "IfcCartesianTransformationOperator3DnonUniform",
                        "IfcCsgPrimitive3D",
                        "IfcCShapeProfileDef",
                        "IfcIShapeProfileDef",
                        "IfcLShapeProfileDef",
                        "IfcOffsetCurve2D",
                        "IfcOffsetCurve3D",
                        "IfcProjectedCRS",
                        "IfcRationalBSplineCurveWithKnots",
                        "IfcRationalBSplineSurfaceWithKnots",
                        "IfcRelSpaceBoundary1stLevel",
                        "IfcRelSpaceBoundary2ndLevel",
                        "IfcSIUnit",
                        "IfcTShapeProfileDef",
                        "IfcUShapeProfileDef",
                        "IfcZShapeProfileDef"}) {
    EXPECT_EQ(names.count(n), 1u) << n;
  }
}

TEST(EntityNameTable, Ifc4AddsExactlyTheTenLaterNamesWithoutCreateRows) {
  const auto canonical = Canonical(STPIF::NameTables::kIFC4);
  const std::set<std::string> chain = Folded(Chain(STPIF::NameTables::kIFC4));
  std::vector<std::string> withoutRow;
  for (const std::string& n : canonical) {
    // The create rows are in the library's spelling, so the canonical name has to be folded before
    // it is looked up among them.
    if (chain.count(SDAI::ToLowerAscii(n)) == 0) withoutRow.push_back(n);
  }
  // Names were collected in table order, so this compares their order as well as which ones they
  // are.
  EXPECT_EQ(withoutRow, kLaterIfc4);
}

TEST(EntityNameTable, Ifc4Shares539NamesWithIfc2x3InTheSameSpelling) {
  const auto ifc2x3 = Canonical(STPIF::NameTables::kIFC2X3);
  const auto ifc4 = Canonical(STPIF::NameTables::kIFC4);
  const std::set<std::string> exact4(ifc4.begin(), ifc4.end());
  const std::set<std::string> folded4 = Folded(ifc4);
  int shared = 0;
  for (const std::string& n : ifc2x3) {
    if (exact4.count(n) != 0) ++shared;
    // Both counts are 1 for a name spelt alike in both schemas and 0 for one that IFC4 lacks. A
    // name that IFC4 has in another case gives 0 and 1, and fails.
    EXPECT_EQ(exact4.count(n), folded4.count(SDAI::ToLowerAscii(n))) << n << " is spelt differently in IFC4";
  }
  // Of the 653 IFC2X3 names, 114 are therefore not in IFC4, and 237 of the 776 IFC4 names are not
  // in IFC2X3.
  EXPECT_EQ(shared, 539);
  // Two of the names that only IFC2X3 has.
  EXPECT_EQ(exact4.count("Ifc2DCompositeCurve"), 0u);
  EXPECT_EQ(exact4.count("IfcCalendarDate"), 0u);
}

}  // namespace
