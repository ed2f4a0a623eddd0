// Scalar attribute wrappers: every kind read, written, undone and redone in both IFC schemas, the null and type
// rules per kind, writes that are refused, and the hex text of BINARY values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AttrTestSupport.h"
#include "LibStepcode/TypeDesc.h"

namespace {

using STPIFTEST::As;
using STPIFTEST::TestModel;

// One attribute kind: where it lives, how to write the first and the second value, and its value as text.
struct ScalarCase {
  // Becomes the test name together with the schema suffix, so it must be unique within a schema
  // and hold only characters gtest allows in a name.
  const char* label;
  int scm;
  const char* entity;
  const char* attr;
  STPIF::ATTRTYPE type;
  // A which of 0 writes the value that reads as first, and 1 the one that reads as second. The
  // model is passed for the kinds that have to look up another instance.
  std::function<void(STPIF::Attr&, TestModel&, int which)> set;
  std::function<std::string(STPIF::Attr&, TestModel&)> read;
  const char* first;
  const char* second;
};

// The Str case compares the result with UTF-8 bytes, for example \xc3\xbc for U+00FC, so this
// narrowing has to give UTF-8 and not the characters of some local code page.
std::string Utf8(const CString& text) { return std::string(CStringA(text).GetString()); }

// Gives 15 cases: seven kinds for each of the two schemas, and Binary once. The lambdas capture
// nothing and receive the attribute and the model when the test runs, so no case depends on a
// model that exists while the list is built.
std::vector<ScalarCase> Cases() {
  std::vector<ScalarCase> cases;
  for (int scm : {STPIF::kSchemaIFC2X3, STPIF::kSchemaIFC4}) {
    cases.push_back({"Int", scm, "IfcOwnerHistory", "CreationDate", STPIF::ATTRTYPE_INT,
                     [](STPIF::Attr& a, TestModel&, int w) { As<STPIF::AttrInt>(a).SetValue(w == 0 ? 23 : -5); },
                     [](STPIF::Attr& a, TestModel&) { return std::to_string(As<STPIF::AttrInt>(a).GetValue()); }, "23",
                     "-5"});
    // std::to_string prints six decimals, hence "1.500000". Both values are exact binary
    // fractions, so the text comparison cannot fail through rounding.
    cases.push_back({"Real", scm, "IfcCircle", "Radius", STPIF::ATTRTYPE_REAL,
                     [](STPIF::Attr& a, TestModel&, int w) { As<STPIF::AttrReal>(a).SetValue(w == 0 ? 1.5 : 2.25); },
                     [](STPIF::Attr& a, TestModel&) { return std::to_string(As<STPIF::AttrReal>(a).GetValue()); },
                     "1.500000", "2.250000"});
    cases.push_back(
        {"Bool", scm, "IfcTrimmedCurve", "SenseAgreement", STPIF::ATTRTYPE_BOOL,
         [](STPIF::Attr& a, TestModel&, int w) { As<STPIF::AttrBool>(a).SetValue(w == 0); },
         [](STPIF::Attr& a, TestModel&) { return std::string(As<STPIF::AttrBool>(a).GetValue() ? "true" : "false"); },
         "true", "false"});
    cases.push_back({"Logical", scm, "IfcCompositeCurve", "SelfIntersect", STPIF::ATTRTYPE_LOGICAL,
                     [](STPIF::Attr& a, TestModel&, int w) {
                       // The reader prints the numeric code of the enumerator, so the expected
                       // texts "1" and "3" tie this case to the values of LOGICAL_TRUE and
                       // LOGICAL_UNKNOWN.
                       As<STPIF::AttrLogical>(a).SetValue(w == 0 ? GE3D::LOGICAL_TRUE : GE3D::LOGICAL_UNKNOWN);
                     },
                     [](STPIF::Attr& a, TestModel&) { return std::to_string(As<STPIF::AttrLogical>(a).GetValue()); },
                     "1", "3"});
    cases.push_back({"Str", scm, "IfcPerson", "FamilyName", STPIF::ATTRTYPE_STR,
                     [](STPIF::Attr& a, TestModel&, int w) {
                       // The first text has characters outside ASCII. The second has an
                       // apostrophe, which also delimits strings in STEP text, so it must come
                       // back as one character and not end the value early.
                       As<STPIF::AttrStr>(a).SetValue(w == 0 ? CString(L"M\u00fcller \u6771") : CString(L"O'Brien"));
                     },
                     [](STPIF::Attr& a, TestModel&) { return Utf8(As<STPIF::AttrStr>(a).GetValue()); },
                     "M\xc3\xbcller \xe6\x9d\xb1", "O'Brien"});
    cases.push_back({"Enum", scm, "IfcActorRole", "Role", STPIF::ATTRTYPE_ENUM,
                     [](STPIF::Attr& a, TestModel&, int w) {
                       // The second item is written in lower case but is expected back as
                       // ARCHITECT: items are found regardless of case and read in the schema's
                       // spelling.
                       As<STPIF::AttrEnum>(a).SetValue(w == 0 ? CString(L"ENGINEER") : CString(L"architect"));
                     },
                     [](STPIF::Attr& a, TestModel&) {
                       std::string text;
                       // A semicolon ends each item, so "ENGINEER;" also proves that exactly one
                       // item came back and not an empty or longer list.
                       for (const CString& v : As<STPIF::AttrEnum>(a).GetValues()) text += Utf8(v) + ";";
                       return text;
                     },
                     "ENGINEER;", "ARCHITECT;"});
    cases.push_back({"Inst", scm, "IfcTrimmedCurve", "BasisCurve", STPIF::ATTRTYPE_INST,
                     [](STPIF::Attr& a, TestModel& m, int w) {
                       // Ids 2 and 3 are the two IfcLine instances that the test creates right
                       // after the owner. Creating anything else before them would make this
                       // lookup hit the wrong instance.
                       SDAI_Application_instance* line = m.m_instances.FindFileId(w == 0 ? 2 : 3);
                       As<STPIF::AttrInst>(a).SetValue(TestModel::WrapperOf(line));
                     },
                     [](STPIF::Attr& a, TestModel& m) {
                       // An unset reference reads as a null pointer, which must be handled before
                       // the wrapper is turned back into its instance to get the file id.
                       STPIF::Instance* inst = As<STPIF::AttrInst>(a).GetValue();
                       return inst == nullptr ? std::string("none")
                                              : std::to_string(m.AttrOwnerIF_GetSdaiInstance(inst)->StepFileId());
                     },
                     "2", "3"});
  }
  // Stands outside the loop because it runs for IFC4 only. The bytes 0x0a, 0xff read as "0aff":
  // two lower case digits per byte, with the leading zero kept.
  cases.push_back({"Binary", STPIF::kSchemaIFC4, "IfcBlobTexture", "RasterCode", STPIF::ATTRTYPE_BINARY,
                   [](STPIF::Attr& a, TestModel&, int w) {
                     As<STPIF::AttrBinary>(a).SetValue(w == 0 ? std::vector<std::uint8_t>{0x0a, 0xff}
                                                              : std::vector<std::uint8_t>{0x80});
                   },
                   [](STPIF::Attr& a, TestModel&) {
                     return std::string(STPIF::BinaryToStr(As<STPIF::AttrBinary>(a).GetValue()).GetString());
                   },
                   "0aff", "80"});
  return cases;
}

class ScalarKinds : public ::testing::TestWithParam<ScalarCase> {};

// Writes two values as two separate undo steps, then walks back to unset and forward again. Each
// stop is checked by reading through the same wrapper, so the wrapper has to follow changes that
// undo makes beneath it.
TEST_P(ScalarKinds, ReadWriteUndoRedo) {
  const ScalarCase& c = GetParam();
  TestModel model(c.scm);
  // The order of the three Create calls fixes the file ids that the Inst case looks up.
  SDAI_Application_instance* owner = model.Create(c.entity);  // #1
  model.Create("IfcLine");                                    // #2
  model.Create("IfcLine");                                    // #3
  model.m_owner = owner;
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(owner, c.attr), &model);
  // Fatal on a mismatch, since the setter and reader of the case cast the wrapper to the class
  // that belongs to this type.
  ASSERT_EQ(attr->GetType(), c.type);
  EXPECT_EQ(attr->GetName(), CString(c.attr));
  EXPECT_TRUE(attr->IsNull());

  // Each Mark starts a new undo step. Without the second one, a single Undo would no longer be
  // expected to stop at the first value.
  model.Mark();
  c.set(*attr, model, 0);
  EXPECT_FALSE(attr->IsNull());
  EXPECT_EQ(c.read(*attr, model), c.first);
  model.Mark();
  c.set(*attr, model, 1);
  EXPECT_EQ(c.read(*attr, model), c.second);
  // One unit per write; the marks themselves are not counted.
  EXPECT_EQ(model.UnitCount(), 2);
  // Must be fatal, because the next line reads the notice at index 1.
  ASSERT_EQ(model.NoticeCount(), 2u);
  EXPECT_EQ(model.m_recorder.m_changed[1], attr.get());

  model.m_undo->Undo();
  EXPECT_EQ(c.read(*attr, model), c.first);
  // The second undo has to bring back the unset state, not a zero or an empty value.
  model.m_undo->Undo();
  EXPECT_TRUE(attr->IsNull());
  model.m_undo->Redo();
  EXPECT_EQ(c.read(*attr, model), c.first);
  model.m_undo->Redo();
  EXPECT_EQ(c.read(*attr, model), c.second);
  EXPECT_EQ(model.NoticeCount(), 2u);  // undo and redo tell nobody
}

INSTANTIATE_TEST_SUITE_P(BothSchemas, ScalarKinds, ::testing::ValuesIn(Cases()), [](const auto& info) {
  // Relies on kSchemaIFC2X3 being 1. With another value both schemas would get the suffix _IFC4,
  // and gtest would reject the duplicate names.
  return std::string(info.param.label) + (info.param.scm == 1 ? "_IFC2X3" : "_IFC4");
});

TEST(AttrLogical, UnsetReadsUnsetAndEveryCodeReadsBack) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(model.Create("IfcCompositeCurve"), "SelfIntersect"), &model);
  auto& logical = As<STPIF::AttrLogical>(*attr);
  // LOGICAL has a code for unset, so reading an unset attribute answers instead of throwing as
  // BOOLEAN does.
  EXPECT_EQ(logical.GetValue(), GE3D::LOGICAL_UNSET);
  EXPECT_EQ(attr->GetTypeString(), CString(L"Logical: F, T, U"));
  EXPECT_EQ(attr->GetTypeDesc()->GetName(), CString(L"LOGICAL"));
  // LOGICAL_UNKNOWN has to stay last: the check after the out-of-range write expects to find it
  // still stored.
  for (GE3D::LOGICAL v : {GE3D::LOGICAL_TRUE, GE3D::LOGICAL_FALSE, GE3D::LOGICAL_UNSET, GE3D::LOGICAL_UNKNOWN}) {
    logical.SetValue(v);
    EXPECT_EQ(logical.GetValue(), v) << v;
  }
  // A code outside 0 to 3 writes nothing, but is recorded and told like any set.
  const std::size_t notices = model.NoticeCount();
  logical.SetValue(static_cast<GE3D::LOGICAL>(7));
  EXPECT_EQ(logical.GetValue(), GE3D::LOGICAL_UNKNOWN);
  EXPECT_EQ(model.NoticeCount(), notices + 1);
}

TEST(AttrBool, TypeTextAndUnsetRead) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(model.Create("IfcTrimmedCurve"), "SenseAgreement"), &model);
  EXPECT_EQ(attr->GetTypeString(), CString(L"Boolean: F, T"));
  EXPECT_EQ(attr->GetTypeDesc()->GetName(), CString(L"BOOLEAN"));
  // Catches by hand instead of using EXPECT_THROW because the message is compared too; it must
  // name the attribute.
  try {
    As<STPIF::AttrBool>(*attr).GetValue();
    FAIL() << "an unset BOOLEAN was read";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, CString(L"Its attribute SenseAgreement is not set."));
  }
}

TEST(AttrReal, LengthMeasureTypeText) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* storey = model.Create("IfcBuildingStorey");
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(storey, "Elevation"), &model);
  // The text keeps only the first letter of the defined type in upper case, so IfcLengthMeasure
  // appears as Ifclengthmeasure, followed by the underlying type.
  EXPECT_EQ(attr->GetTypeString(), CString(L"TYPE Ifclengthmeasure = Real"));
}

TEST(AttrStr, UnsetAndShortStoredTextsReadEmpty) {
  TestModel model(STPIF::kSchemaIFC2X3);
  STEPattribute* raw = TestModel::AttrOf(model.Create("IfcPerson"), "FamilyName");
  auto attr = STPIFTEST::MakeAttr(raw, &model);
  auto& str = As<STPIF::AttrStr>(*attr);
  // An unset string and an empty one both read as an empty text; only IsNull can tell them apart.
  EXPECT_EQ(str.GetValue(), CString());
  // These texts go straight into the stored string, which includes its enclosing apostrophes.
  // Reading drops the first and last character: 'x' gives x and '' gives nothing. A single
  // apostrophe is too short to hold both delimiters and must also read as empty.
  for (const char* stored : {"''", "'", "'x'"}) {
    *raw->String() = stored;
    EXPECT_EQ(str.GetValue(), std::string(stored) == "'x'" ? CString(L"x") : CString()) << stored;
  }
}

TEST(AttrEnum, ItemsOfTheTypeAndUnset) {
  TestModel model(STPIF::kSchemaIFC2X3);
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(model.Create("IfcActorRole"), "Role"), &model);
  auto& role = As<STPIF::AttrEnum>(*attr);
  EXPECT_TRUE(role.GetValues().empty());
  const std::vector<CString> items = role.GetEnums();
  ASSERT_GE(items.size(), 3u);
  // Items come in the order of the schema, not sorted: SUPPLIER stands before MANUFACTURER.
  EXPECT_EQ(items[0], CString(L"SUPPLIER"));
  EXPECT_EQ(items[1], CString(L"MANUFACTURER"));
  EXPECT_EQ(items.back(), CString(L"USERDEFINED"));
}

TEST(AttrEnum, UnknownItemIsRefusedAndChangesNothing) {
  TestModel model(STPIF::kSchemaIFC4);
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(model.Create("IfcActorRole"), "Role"), &model);
  auto& role = As<STPIF::AttrEnum>(*attr);
  // A valid value is stored first, so the checks below can tell a kept value from a cleared one.
  // Its write accounts for the one unit and the one notice.
  role.SetValue(L"ENGINEER");
  EXPECT_THROW(role.SetValue(L"NOSUCHROLE"), GE3D::Exception);
  ASSERT_EQ(role.GetValues().size(), 1u);
  EXPECT_EQ(role.GetValues()[0], CString(L"ENGINEER"));
  EXPECT_EQ(model.UnitCount(), 1);
  EXPECT_EQ(model.NoticeCount(), 1u);
}

TEST(AttrInst, EntityOfTheDomainAndSelfReferenceRefused) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* curve = model.Create("IfcTrimmedCurve");
  // Names the instance that holds the attribute, which is needed to recognise a reference back to
  // it.
  model.m_owner = curve;
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(curve, "BasisCurve"), &model);
  auto& basis = As<STPIF::AttrInst>(*attr);
  ASSERT_NE(basis.GetEntity(), nullptr);
  // IfcTrimmedCurve is itself an IfcCurve, so the domain alone would admit the reference to
  // itself. It is refused by the separate check for loops.
  EXPECT_EQ(basis.GetEntity()->GetName(), CString(L"IfcCurve"));
  EXPECT_EQ(attr->GetTypeString(), CString(L"Entity: Ifccurve"));
  try {
    basis.SetValue(TestModel::WrapperOf(curve));
    FAIL() << "a reference to itself was accepted";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(e.m_msg, CString(L"There are infinite loops."));
  }
  // The refusal has to come before anything is stored, recorded or told.
  EXPECT_TRUE(attr->IsNull());
  EXPECT_EQ(model.UnitCount(), 0);
  EXPECT_EQ(model.NoticeCount(), 0u);
}

TEST(AttrInst, ClearingRecordsAndTells) {
  TestModel model(STPIF::kSchemaIFC2X3);
  SDAI_Application_instance* curve = model.Create("IfcTrimmedCurve");
  SDAI_Application_instance* line = model.Create("IfcLine");
  auto attr = STPIFTEST::MakeAttr(TestModel::AttrOf(curve, "BasisCurve"), &model);
  auto& basis = As<STPIF::AttrInst>(*attr);
  model.Mark();
  basis.SetValue(TestModel::WrapperOf(line));
  model.Mark();
  // Null is a legal value that clears the reference, and it counts as a full write with its own
  // unit and notice.
  basis.SetValue(nullptr);
  EXPECT_EQ(basis.GetValue(), nullptr);
  EXPECT_EQ(model.UnitCount(), 2);
  EXPECT_EQ(model.NoticeCount(), 2u);
  model.m_undo->Undo();
  // Compares pointers: undo must lead back to the same wrapper object, not to an equal copy.
  EXPECT_EQ(basis.GetValue(), TestModel::WrapperOf(line));
}

struct EnumsSubCase {
  const wchar_t* text;
  std::vector<CString> items;
};

class EnumsSub : public ::testing::TestWithParam<EnumsSubCase> {};

TEST_P(EnumsSub, ItemsBetweenTheParentheses) { EXPECT_EQ(STPIF::GetEnumsSub(GetParam().text), GetParam().items); }

// In the first text the blanks around items are trimmed and the gap between two commas stays as an
// empty item, giving A, B, empty, C. A text without a complete pair of parentheses gives one empty
// item, not an empty list.
INSTANTIATE_TEST_SUITE_P(Texts, EnumsSub,
                         ::testing::Values(EnumsSubCase{L"ENUMERATION OF (A, B , , C)", {L"A", L"B", L"", L"C"}},
                                           EnumsSubCase{L"Ifcroleenum: (SUPPLIER,MANUFACTURER)",
                                                        {L"SUPPLIER", L"MANUFACTURER"}},
                                           EnumsSubCase{L"no parentheses", {L""}}, EnumsSubCase{L"(open only", {L""}}),
                         [](const auto& info) { return std::to_string(info.index); });

// The asserted expression is compared as text, so rewording that assertion in GetEnumsSub breaks
// this test. The parameterized runs are registered as Texts/EnumsSub, which keeps them apart from
// this plain test of the same suite name.
TEST(EnumsSub, EmptyTextFailsItsAssertion) {
  const STPIFTEST::AssertFailure failure = STPIFTEST::CaptureAssert([] { STPIF::GetEnumsSub(CString()); });
  EXPECT_TRUE(failure.thrown);
  EXPECT_EQ(failure.expression, L"str != _T(\"\")");
}

struct HexCase {
  std::vector<std::uint8_t> bytes;
  const char* text;
};

class BinaryText : public ::testing::TestWithParam<HexCase> {};

TEST_P(BinaryText, BytesAndTextBothWays) {
  EXPECT_EQ(std::string(STPIF::BinaryToStr(GetParam().bytes).GetString()), GetParam().text);
  EXPECT_EQ(STPIF::StrToBinary(GetParam().text), GetParam().bytes);
}

// The last case starts with a zero byte, which must become "00" and not end the text. No bytes and
// the empty text map to each other.
INSTANTIATE_TEST_SUITE_P(Values, BinaryText,
                         ::testing::Values(HexCase{{0x0a, 0xff}, "0aff"}, HexCase{{}, ""},
                                           HexCase{{0x00, 0x10, 0x7f}, "00107f"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(BinaryText, OddLengthReadsWholeBytesOnly) {
  // Digits are taken in pairs: ab gives 0xab, and the single c left over is dropped without an
  // error.
  EXPECT_EQ(STPIF::StrToBinary("abc"), (std::vector<std::uint8_t>{0xab}));
  // Upper case digits are accepted, although BinaryToStr writes lower case.
  EXPECT_EQ(STPIF::StrToBinary("0AFF"), (std::vector<std::uint8_t>{0x0a, 0xff}));
  EXPECT_EQ(STPIF::StrToBinary(nullptr), std::vector<std::uint8_t>{});
}

}  // namespace

namespace {

// The first explicit attribute of the schema whose type is NUMBER, with a new instance that holds it.
std::pair<SDAI_Application_instance*, STEPattribute*> FirstNumberAttribute(TestModel& model) {
  for (const STPIF::Entity* entity : STPIF::RegFacadeManager::GetReg(model.m_scm)->EntityList()) {
    SDAI_Application_instance* inst = nullptr;
    try {
      inst = model.Create(std::string(CStringA(entity->GetName()).GetString()).c_str());
    } catch (...) {
      continue;  // abstract entities cannot be made
    }
    // Iterates by reference because the address of the element is returned. That pointer is valid
    // only as long as the instance and its attribute list are.
    for (STEPattribute& attr : inst->attributes) {
      if (!attr.IsDerived() && attr.NonRefType() == sdaiNUMBER) return {inst, &attr};
    }
  }
  return {nullptr, nullptr};
}

TEST(AttrReal, NumberAttributeReadsAndWritesItsNumber) {
  bool found = false;
  for (int scm : {STPIF::kSchemaIFC2X3, STPIF::kSchemaIFC4}) {
    TestModel model(scm);
    const auto [inst, raw] = FirstNumberAttribute(model);
    // A schema without such an attribute is passed over; the test needs just one of the two to
    // have it.
    if (raw == nullptr) continue;
    found = true;
    auto attr = STPIFTEST::MakeAttr(raw, &model);
    auto& number = As<STPIF::AttrReal>(*attr);
    number.SetValue(0.25);
    EXPECT_DOUBLE_EQ(number.GetValue(), 0.25) << raw->Name();
    // Also reads the number past the wrapper, so an error made alike in its getter and setter
    // would not go unnoticed.
    EXPECT_DOUBLE_EQ(*raw->Number(), 0.25);
    model.m_undo->Undo();
    EXPECT_TRUE(attr->IsNull());
  }
  // Reports a skip instead of a pass when nothing was tested.
  if (!found) GTEST_SKIP() << "neither IFC schema has an explicit NUMBER attribute";
}

}  // namespace
