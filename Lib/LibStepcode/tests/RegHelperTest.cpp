// The schema helpers: canonical names in every case, registries, creation by name and its refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EntityNameIndex.h"
#include "LibSdai/SchemaInit.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/RegHelperAP214.h"
#include "LibStepcode/RegHelperHeader.h"
#include "LibStepcode/RegHelperIFC.h"
#include "TestSupport.h"

namespace {

using STPIFTEST::CaptureAssert;

// Plain values let the parameter rows below stay copyable data. Get turns a value into the helper
// object and Label into its text; both treat a value without a case of its own as AP214, so a new
// enumerator needs a case in each.
enum class Helper { Header, IFC2X3, IFC4, AP214 };

// The helpers are function-local statics: the first call builds the four of them, whichever is
// asked for, and they live until the program ends. The returned reference therefore stays valid
// across tests, and IFC2X3 and IFC4 differ only in the schema id given to the same class.
const STPIF::RegHelperIFA& Get(Helper h) {
  static const STPIF::HeaderHelper header;
  static const STPIF::RegHelperIFC ifc2x3(STPIF::kSchemaIFC2X3);
  static const STPIF::RegHelperIFC ifc4(STPIF::kSchemaIFC4);
  static const STPIF::RegHelperAP214 ap214;
  switch (h) {
    case Helper::Header:
      return header;
    case Helper::IFC2X3:
      return ifc2x3;
    case Helper::IFC4:
      return ifc4;
    default:
      return ap214;
  }
}

// The text goes into failure messages and also becomes the last part of the CreateRegistry test
// names, so it must keep to letters and digits and be distinct for each helper.
const char* Label(Helper h) {
  switch (h) {
    case Helper::Header:
      return "Header";
    case Helper::IFC2X3:
      return "IFC2X3";
    case Helper::IFC4:
      return "IFC4";
    default:
      return "AP214";
  }
}

// ---- ConvEntityName ----

struct NameCase {
  Helper helper;
  const wchar_t* input;
  // Equal to the input where the helper has no entry for the name, which is how a row states that
  // nothing is folded or trimmed.
  const wchar_t* expected;
};

// GoogleTest finds this operator through the namespace of NameCase when it prints a parameter. The
// wide name has to become UTF-8 first, since a narrow stream does not print a const wchar_t* as
// text.
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << Label(c.helper) << " " << PLATFORM::WideToUtf8(c.input);
}

// The fixture holds no state; it lets one test body serve four tables, whose instantiation
// prefixes tell the schemas apart in the test names.
class ConvEntityName : public ::testing::TestWithParam<NameCase> {};

// Both sides are compared as CString, so a wrong letter case fails as surely as a wrong name. The
// row is streamed on failure because the two spellings alone do not say which helper gave them.
TEST_P(ConvEntityName, GivesTheCanonicalSpellingOrTheNameUnchanged) {
  EXPECT_EQ(Get(GetParam().helper).ConvEntityName(GetParam().input), CString(GetParam().expected)) << GetParam();
}

// A known header name comes back with a capital first letter and the rest in lower case, whatever
// the case of the input. The match covers the whole name: a missing underscore or a blank at
// either end makes it unknown, and an unknown name keeps its own letters.
INSTANTIATE_TEST_SUITE_P(Header, ConvEntityName,
                         ::testing::Values(NameCase{Helper::Header, L"FILE_NAME", L"File_name"},
                                           NameCase{Helper::Header, L"file_name", L"File_name"},
                                           NameCase{Helper::Header, L"fILe_NaMe", L"File_name"},
                                           NameCase{Helper::Header, L"FILE_DESCRIPTION", L"File_description"},
                                           NameCase{Helper::Header, L"section_language", L"Section_language"},
                                           NameCase{Helper::Header, L"FILE_POPULATION", L"File_population"},
                                           NameCase{Helper::Header, L"FILENAME", L"FILENAME"},
                                           NameCase{Helper::Header, L" FILE_NAME", L" FILE_NAME"},
                                           NameCase{Helper::Header, L"FILE_NAME ", L"FILE_NAME "},
                                           NameCase{Helper::Header, L"", L""},
                                           NameCase{Helper::Header, L"IfcWall", L"IfcWall"}));

// The canonical spellings follow no rule that could be computed, as the small n in 3DnonUniform
// and the capitals in SIUnit show, so they must come from a table. IfcLabel is a defined type and
// not an entity, which is why its three spellings come back as they went in.
INSTANTIATE_TEST_SUITE_P(IFC2X3, ConvEntityName,
                         ::testing::Values(NameCase{Helper::IFC2X3, L"IFCWALL", L"IfcWall"},
                                           NameCase{Helper::IFC2X3, L"ifcwall", L"IfcWall"},
                                           NameCase{Helper::IFC2X3, L"Ifcwall", L"IfcWall"},
                                           NameCase{Helper::IFC2X3, L"IFCAXIS2PLACEMENT3D", L"IfcAxis2Placement3D"},
                                           NameCase{Helper::IFC2X3, L"ifccartesiantransformationoperator3dnonuniform",
                                                    L"IfcCartesianTransformationOperator3DnonUniform"},
                                           NameCase{Helper::IFC2X3, L"IFCCSGPRIMITIVE3D", L"IfcCsgPrimitive3D"},
                                           NameCase{Helper::IFC2X3, L"ifc2dcompositecurve", L"Ifc2DCompositeCurve"},
                                           NameCase{Helper::IFC2X3, L"IFCSIUNIT", L"IfcSIUnit"},
                                           NameCase{Helper::IFC2X3, L"IfcLabel", L"IfcLabel"},
                                           NameCase{Helper::IFC2X3, L"IFCLABEL", L"IFCLABEL"},
                                           NameCase{Helper::IFC2X3, L"ifclabel", L"ifclabel"},
                                           NameCase{Helper::IFC2X3, L"IfcIndexedPolyCurve", L"IfcIndexedPolyCurve"},
                                           NameCase{Helper::IFC2X3, L"FILE_NAME", L"FILE_NAME"},
                                           NameCase{Helper::IFC2X3, L"Ifc_Wall", L"Ifc_Wall"},
                                           // Only ASCII letters fold: no locale turns these into IFCWALL.
                                           NameCase{Helper::IFC2X3, L"\u0130FCWALL", L"\u0130FCWALL"},
                                           NameCase{Helper::IFC2X3, L"IFCWALL\u00e9", L"IFCWALL\u00e9"}));

// IFCINDEXEDPOLYGONALFACE is the start of IFCINDEXEDPOLYGONALFACEWITHVOIDS, so these two rows fail
// if a lookup stops at a common prefix. IFCCALENDARDATE staying in capitals shows that the IFC4
// helper has no such name.
INSTANTIATE_TEST_SUITE_P(
    IFC4, ConvEntityName,
    ::testing::Values(NameCase{Helper::IFC4, L"IFCWALL", L"IfcWall"}, NameCase{Helper::IFC4, L"ifcwall", L"IfcWall"},
                      NameCase{Helper::IFC4, L"Ifcwall", L"IfcWall"},
                      NameCase{Helper::IFC4, L"IFCRELSPACEBOUNDARY1STLEVEL", L"IfcRelSpaceBoundary1stLevel"},
                      NameCase{Helper::IFC4, L"Ifcbsplinecurvewithknots", L"IfcBSplineCurveWithKnots"},
                      NameCase{Helper::IFC4, L"IFCPROJECTEDCRS", L"IfcProjectedCRS"},
                      NameCase{Helper::IFC4, L"IFCCARTESIANPOINTLIST2D", L"IfcCartesianPointList2D"},
                      NameCase{Helper::IFC4, L"IFCINDEXEDPOLYCURVE", L"IfcIndexedPolyCurve"},
                      NameCase{Helper::IFC4, L"IFCINDEXEDPOLYGONALFACE", L"IfcIndexedPolygonalFace"},
                      NameCase{Helper::IFC4, L"IFCINDEXEDPOLYGONALFACEWITHVOIDS", L"IfcIndexedPolygonalFaceWithVoids"},
                      NameCase{Helper::IFC4, L"IFCINTERSECTIONCURVE", L"IfcIntersectionCurve"},
                      NameCase{Helper::IFC4, L"IFCPOLYGONALFACESET", L"IfcPolygonalFaceSet"},
                      NameCase{Helper::IFC4, L"IFCSEAMCURVE", L"IfcSeamCurve"},
                      NameCase{Helper::IFC4, L"IFCSPHERICALSURFACE", L"IfcSphericalSurface"},
                      NameCase{Helper::IFC4, L"IFCSURFACECURVE", L"IfcSurfaceCurve"},
                      NameCase{Helper::IFC4, L"IFCTOROIDALSURFACE", L"IfcToroidalSurface"},
                      NameCase{Helper::IFC4, L"Ifc2DCompositeCurve", L"Ifc2DCompositeCurve"},
                      NameCase{Helper::IFC4, L"IFCCALENDARDATE", L"IFCCALENDARDATE"},
                      NameCase{Helper::IFC4, L"IfcLabel", L"IfcLabel"}));

// The AP214 helper changes no letter case here, not even for PRODUCT, and gives the empty name
// back as empty.
INSTANTIATE_TEST_SUITE_P(AP214, ConvEntityName,
                         ::testing::Values(NameCase{Helper::AP214, L"", L""},
                                           NameCase{Helper::AP214, L"PRODUCT", L"PRODUCT"},
                                           NameCase{Helper::AP214, L"Product", L"Product"},
                                           NameCase{Helper::AP214, L"IFCWALL", L"IFCWALL"},
                                           NameCase{Helper::AP214, L"IfcWall", L"IfcWall"}));

// Guards the length used by the lookup: a comparison that stops at the NUL would take this name
// for IFCWALL and answer IfcWall.
TEST(ConvEntityNameWhole, ANameWithAnEmbeddedNulMatchesNothing) {
  // The length must be given, because the string would otherwise end at the NUL. Nine characters
  // are the seven letters of IFCWALL, the NUL and the X.
  const CString name(std::wstring(L"IFCWALL\0X", 9));
  EXPECT_EQ(Get(Helper::IFC2X3).ConvEntityName(name), name);
}

// ---- CreateRegistry ----

struct RegistryCase {
  Helper helper;
  const char* schemaName;
  // An exact count, so an entity added to or dropped from a schema fails the row until the number
  // is changed with it.
  int entities;
};

class CreateRegistry : public ::testing::TestWithParam<RegistryCase> {};

// Checks both the number of entities and that a single schema is registered, so a helper that also
// registered the header entities, for example, would fail.
TEST_P(CreateRegistry, HoldsTheSchemaOnly) {
  const std::unique_ptr<Registry> reg = Get(GetParam().helper).CreateRegistry();
  // Fatal, because the following lines dereference the registry.
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->GetEntityCnt(), GetParam().entities);
  // Must stop the test when it fails: the next line indexes the first schema.
  ASSERT_EQ(reg->Schemas().size(), 1u);
  EXPECT_EQ(reg->Schemas()[0]->Name(), GetParam().schemaName);
  // The second registry is a temporary compared while reg is still alive. Two live objects cannot
  // share an address, so equality could only mean that the helper hands out the same registry
  // twice.
  EXPECT_NE(Get(GetParam().helper).CreateRegistry(), reg) << "every call makes a new registry";
}

// The AP214 helper registers its schema under the name AUTOMOTIVE_DESIGN, not under the label used
// here. The lambda replaces the running number in the test name, giving names that end in
// HoldsTheSchemaOnly/IFC4.
INSTANTIATE_TEST_SUITE_P(Schemas, CreateRegistry,
                         ::testing::Values(RegistryCase{Helper::Header, "HEADER", 6},
                                           RegistryCase{Helper::IFC2X3, "IFC2X3", 653},
                                           RegistryCase{Helper::IFC4, "IFC4", 766},
                                           RegistryCase{Helper::AP214, "AUTOMOTIVE_DESIGN", 915}),
                         [](const auto& info) { return std::string(Label(info.param.helper)); });

// ---- STPHelperIF_CreateInstance ----

struct CreateCase {
  Helper helper;
  // May be in another letter case than the library's or the canonical spelling; the lookup has to
  // fold it.
  const wchar_t* name;
  const char* entity;  // library spelling of the entity made
};

std::ostream& operator<<(std::ostream& os, const CreateCase& c) {
  return os << Label(c.helper) << " " << PLATFORM::WideToUtf8(c.name);
}

class CreateInstance : public ::testing::TestWithParam<CreateCase> {};

// Creation is checked against a registry made separately by the same helper. The new instance
// belongs to the unique_ptr and is in no document, so nothing has numbered it or marked it deleted
// yet.
TEST_P(CreateInstance, MakesANewUnsetInstanceOfTheEntity) {
  const std::unique_ptr<Registry> reg = Get(GetParam().helper).CreateRegistry();
  const std::unique_ptr<SDAI_Application_instance> instance =
      Get(GetParam().helper).STPHelperIF_CreateInstance(GetParam().name);
  ASSERT_NE(instance, nullptr) << GetParam();
  ASSERT_NE(instance->eDesc, nullptr);
  EXPECT_EQ(instance->eDesc->Name(), GetParam().entity);
  // Compares descriptor pointers and not names. It holds because registries made by one helper
  // share their entity descriptors, so an equally named entity of another schema would be told
  // apart.
  EXPECT_EQ(instance->eDesc, reg->FindEntity(GetParam().entity)) << "an entity of the helper's own schema";
  // Zero means that no file id has been given. In a document the instance gets its number when it
  // is added.
  EXPECT_EQ(instance->StepFileId(), 0);
  EXPECT_FALSE(instance->IsDeleted());
  // The instance must carry one attribute object for each attribute its descriptor counts,
  // inherited ones included in that count or not.
  EXPECT_EQ(instance->attributes.size(), instance->eDesc->AttrCount());
  for (const STEPattribute& attr : instance->attributes) {
    // Derived attributes are left out: their value is computed by the schema and not set by a
    // user, so nothing is required of their null state.
    if (!attr.IsDerived()) {
      EXPECT_TRUE(attr.is_null()) << attr.Name();
    }
  }
}

// FILE_NAME appears in three spellings that lead to the same library name, File_name. The library
// spelling has a capital only at the start, as in Section_context.
INSTANTIATE_TEST_SUITE_P(Header, CreateInstance,
                         ::testing::Values(CreateCase{Helper::Header, L"FILE_DESCRIPTION", "File_description"},
                                           CreateCase{Helper::Header, L"FILE_NAME", "File_name"},
                                           CreateCase{Helper::Header, L"file_name", "File_name"},
                                           CreateCase{Helper::Header, L"File_Name", "File_name"},
                                           CreateCase{Helper::Header, L"FILE_SCHEMA", "File_schema"},
                                           CreateCase{Helper::Header, L"Section_context", "Section_context"}));

// IfcRoot is an ABSTRACT entity type, yet the helper makes it: refusing abstract types is the task
// of the document's own CreateInstance, which sits above this call.
INSTANTIATE_TEST_SUITE_P(IFC2X3, CreateInstance,
                         ::testing::Values(CreateCase{Helper::IFC2X3, L"IFCAXIS2PLACEMENT3D", "Ifcaxis2placement3d"},
                                           CreateCase{Helper::IFC2X3, L"IfcDirection", "Ifcdirection"},
                                           CreateCase{Helper::IFC2X3, L"IfcPropertySet", "Ifcpropertyset"},
                                           CreateCase{Helper::IFC2X3, L"IfcPropertySingleValue",
                                                      "Ifcpropertysinglevalue"},
                                           CreateCase{Helper::IFC2X3, L"IfcRoot", "Ifcroot"},
                                           CreateCase{Helper::IFC2X3, L"Ifc2DCompositeCurve", "Ifc2dcompositecurve"}));

// The same names as for IFC2X3 must come from the IFC4 schema, which the descriptor comparison in
// the test body checks; IFCRELSPACEBOUNDARY1STLEVEL adds one with a digit inside.
INSTANTIATE_TEST_SUITE_P(
    IFC4, CreateInstance,
    ::testing::Values(CreateCase{Helper::IFC4, L"IFCAXIS2PLACEMENT3D", "Ifcaxis2placement3d"},
                      CreateCase{Helper::IFC4, L"IfcDirection", "Ifcdirection"},
                      CreateCase{Helper::IFC4, L"IfcPropertySet", "Ifcpropertyset"},
                      CreateCase{Helper::IFC4, L"IfcPropertySingleValue", "Ifcpropertysinglevalue"},
                      CreateCase{Helper::IFC4, L"IfcRoot", "Ifcroot"},
                      CreateCase{Helper::IFC4, L"IFCRELSPACEBOUNDARY1STLEVEL", "Ifcrelspaceboundary1stlevel"}));

// One refused name together with the parts of the assertion it must raise, so that a refusal from
// another place or for another reason does not pass.
struct RefusalCase {
  Helper helper;
  const wchar_t* name;  // null for a null pointer
  const wchar_t* expression;
  const wchar_t* message;
  const wchar_t* function;
  const wchar_t* file;
};

// A null name is printed as a word of its own, since there is no text to convert.
std::ostream& operator<<(std::ostream& os, const RefusalCase& c) {
  return os << Label(c.helper) << " " << (c.name != nullptr ? PLATFORM::WideToUtf8(c.name) : std::string("(null)"));
}

class CreateInstanceRefusal : public ::testing::TestWithParam<RefusalCase> {};

// CaptureAssert runs the call and hands back the parts of the assertion. The lambda needs no
// capture because GetParam is a static member function.
TEST_P(CreateInstanceRefusal, FailsItsAssertion) {
  const auto failure = CaptureAssert([] { Get(GetParam().helper).STPHelperIF_CreateInstance(GetParam().name); });
  // Ends the test when nothing was thrown, since the remaining fields then describe no assertion.
  ASSERT_TRUE(failure.thrown) << GetParam();
  EXPECT_EQ(failure.expression, GetParam().expression) << GetParam();
  EXPECT_EQ(failure.message, GetParam().message) << GetParam();
  EXPECT_EQ(failure.function, GetParam().function) << GetParam();
  EXPECT_EQ(failure.file, GetParam().file) << GetParam();
}

// The name has to be a string literal: it is joined to its neighbours by the compiler. The message
// thus repeats the caller's spelling, so L"IFCPOLYGONALFACESET" is expected back in capitals and
// not as IfcPolygonalFaceSet.
#define IFC_REFUSAL(helper, name, file)                                                                          \
  RefusalCase {                                                                                                  \
    helper, name, L"NULL", L"No entity types were found for an instance with the specified name \"" name L"\".", \
        L"_CreateInstance()", file                                                                               \
  }

// A null pointer and an empty name are refused in the same way as an unknown one. Names with a
// missing underscore or a leading blank, which ConvEntityName returns unchanged, are refused here.
INSTANTIATE_TEST_SUITE_P(
    Header, CreateInstanceRefusal,
    ::testing::Values(
        RefusalCase{Helper::Header, L"FILENAME", L"FALSE", L"", L"_CreateInstance()", L"RegHelperHeader.cpp"},
        RefusalCase{Helper::Header, L" FILE_NAME", L"FALSE", L"", L"_CreateInstance()", L"RegHelperHeader.cpp"},
        RefusalCase{Helper::Header, L"", L"FALSE", L"", L"_CreateInstance()", L"RegHelperHeader.cpp"},
        RefusalCase{Helper::Header, nullptr, L"FALSE", L"", L"_CreateInstance()", L"RegHelperHeader.cpp"},
        RefusalCase{Helper::Header, L"IfcWall", L"FALSE", L"", L"_CreateInstance()", L"RegHelperHeader.cpp"}));

// Covers an entity of the later schema, a defined type, a header entity and the empty name. The
// last yields a message with nothing between its quotes.
INSTANTIATE_TEST_SUITE_P(IFC2X3, CreateInstanceRefusal,
                         ::testing::Values(IFC_REFUSAL(Helper::IFC2X3, L"IfcIndexedPolyCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC2X3, L"IfcLabel", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC2X3, L"FILE_NAME", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC2X3, L"", L"RegHelperIFC.cpp")));

// The ten names of later IFC4 releases have a canonical spelling but no create row.
INSTANTIATE_TEST_SUITE_P(IFC4, CreateInstanceRefusal,
                         ::testing::Values(IFC_REFUSAL(Helper::IFC4, L"IFCCARTESIANPOINTLIST2D", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcIndexedPolyCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcIndexedPolygonalFace", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcIndexedPolygonalFaceWithVoids",
                                                       L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcIntersectionCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IFCPOLYGONALFACESET", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcSeamCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcSphericalSurface", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcSurfaceCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcToroidalSurface", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"Ifc2DCompositeCurve", L"RegHelperIFC.cpp"),
                                           IFC_REFUSAL(Helper::IFC4, L"IfcCalendarDate", L"RegHelperIFC.cpp")));

// The refusal comes from STPHelperIF_CreateInstance itself and not from _CreateInstance as with
// the other helpers, and it names no reason.
INSTANTIATE_TEST_SUITE_P(AP214, CreateInstanceRefusal,
                         ::testing::Values(RefusalCase{Helper::AP214, L"PRODUCT", L"FALSE", L"",
                                                       L"STPHelperIF_CreateInstance()", L"RegHelperAP214.cpp"},
                                           RefusalCase{Helper::AP214, L"Product", L"FALSE", L"",
                                                       L"STPHelperIF_CreateInstance()", L"RegHelperAP214.cpp"},
                                           RefusalCase{Helper::AP214, L"IfcWall", L"FALSE", L"",
                                                       L"STPHelperIF_CreateInstance()", L"RegHelperAP214.cpp"}));

// Pins the text that reaches the user when the DEVTEST variable is not set: expression and
// message, without the function and the file that the captured assertions above also carry.
TEST(CreateInstanceRefusalText, IsTheAssertionTextWithoutDevTest) {
  // The variable belongs to the whole process, so its value is kept and put back for the tests
  // that run afterwards.
  const std::optional<CString> old = PLATFORM::GetEnv(L"DEVTEST");
  PLATFORM::UnsetEnv(L"DEVTEST");
  try {
    Get(Helper::IFC4).STPHelperIF_CreateInstance(L"IfcPolygonalFaceSet");
    ADD_FAILURE() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_EQ(e.m_msg, CString(L"Assertion Error:\r\nExpression=[NULL]\r\nMessage=[No entity types were found for an "
                               L"instance with the specified name \"IfcPolygonalFaceSet\".]"));
  }
  // When the variable was not set before, leaving it unset already is the former state.
  if (old) PLATFORM::SetEnv(L"DEVTEST", *old);
}

// ---- STPHelperIF_CreateSelectTypeCreator ----

TEST(CreateSelectTypeCreator, IsNullWhereSupported) {
  // Null is a regular answer for these three, so a caller has to test the pointer; with AP214 the
  // same call asserts instead.
  for (Helper h : {Helper::Header, Helper::IFC2X3, Helper::IFC4}) {
    EXPECT_EQ(Get(h).STPHelperIF_CreateSelectTypeCreator(), nullptr) << Label(h);
  }
}

TEST(CreateSelectTypeCreator, FailsItsAssertionForAP214) {
  // The call asserts with the expression FALSE and an empty message, so the function name is what
  // identifies the refusal.
  const auto failure = CaptureAssert([] { Get(Helper::AP214).STPHelperIF_CreateSelectTypeCreator(); });
  ASSERT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"FALSE");
  EXPECT_EQ(failure.message, L"");
  EXPECT_EQ(failure.function, L"STPHelperIF_CreateSelectTypeCreator()");
}

// ---- The tables behind the lookups ----

TEST(EntityNameIndex, RefusesTablesOfAnotherSchema) {
  // The constructor compares the tables with the schema it is given, so pairing the wrong two
  // fails at once and not at a later lookup.
  const auto failure =
      CaptureAssert([] { STPIF::EntityNameIndex index(STPIF::NameTables::kIFC2X3, ifc4::SchemaInit_IFC4); });
  EXPECT_TRUE(failure.thrown) << "the IFC2X3 tables checked against the IFC4 schema";
}

TEST(EntityNameIndex, RefusesACreateChainOutOfStepWithTheSchema) {
  static const char* const kShown[] = {"File_name"};
  // Six names, as many as the HEADER registry holds, so a check of the number alone would accept
  // this chain; the names have to be compared with the schema as well.
  static const char* const kStale[] = {"Section_language", "File_name",        "File_population",
                                       "Section_context",  "File_description", "File_schema"};
  // Each pointer is followed by the length of its array, one shown name and six chain entries, and
  // the numbers must be changed together with the arrays. Static storage lets the lambda below use
  // the table without capturing it.
  static const STPIF::NameTables::EntityNameTable kTables = {"HEADER", kShown, 1, kStale, 6};
  const auto failure = CaptureAssert([] { STPIF::EntityNameIndex index(kTables, HeaderSchemaInit); });
  ASSERT_TRUE(failure.thrown);
  // The text matters, since it tells the maintainer that the tables are generated and have to be
  // generated again after a schema change.
  EXPECT_EQ(failure.message, L"The create chain does not match the schema: regenerate.");
}

}  // namespace
