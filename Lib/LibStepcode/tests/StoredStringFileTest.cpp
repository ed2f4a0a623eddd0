// String values of an exchange file read through the data-access library: decoded for the program, written back
// exactly as they were read, and stored again from the program's text so that the file reads back the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LibSdai/InstMgr.h"
#include "LibSdai/STEPfile.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "TestSupport.h"

namespace {

// Reads a small model from disk with the data-access classes and checks its string values in
// stored and decoded form, then writes the model to memory. The fixture class fills the registries
// first, then builds an instance manager and a file object on it; the helpers look up attributes
// through that manager and write through that file object. Reading a written text replaces both
// objects, so later lookups see the reread model and attributes fetched before are no longer
// usable.
const std::string kFixture = std::string(KESTREL_TEST_DATA_DIR) + "/escapes.ifc";

class StoredStringFile : public ::testing::Test {
 protected:
  void SetUp() override {
    STPIF::RegFacadeManager::Fill();
    Read(kFixture);
  }

  void Read(const std::string& fileName) {
    // The manager has to exist before the file object, whose constructor is given a reference to
    // it and which fills it from the named file.
    m_instances = std::make_unique<InstMgr>();
    m_file = std::make_unique<STEPfile>(nullptr, &Header(), Data(), *m_instances, fileName);
    ASSERT_EQ(m_instances->InstanceCount(), 4) << m_file->Error().DetailMsg();
  }

  void ReadText(const std::string& text) {
    m_instances = std::make_unique<InstMgr>();
    m_file = std::make_unique<STEPfile>(nullptr, &Header(), Data(), *m_instances);
    // Here the file object is built without a name, so the content comes only from this call; the
    // second argument is just a label for the source.
    m_file->ReadExchangeBytes(text, "written");
    ASSERT_EQ(m_instances->InstanceCount(), 4) << m_file->Error().DetailMsg();
  }

  static Registry& Header() { return STPIF::RegFacadeManager::GetReg(STPIF::kSchemaHeader)->GetRegistry(); }
  static Registry& Data() { return STPIF::RegFacadeManager::GetReg(STPIF::kSchemaIFC2X3)->GetRegistry(); }

  STEPattribute& Attr(std::int64_t id, const char* name) {
    SDAI_Application_instance* instance = m_instances->FindFileId(id);
    EXPECT_NE(instance, nullptr) << id;
    STEPattribute* attr = instance->GetSTEPattribute(name);
    EXPECT_NE(attr, nullptr) << name;
    return *attr;
  }

  CString Text(std::int64_t id, const char* name) {
    return STPIF::StepStringValueToCString(Attr(id, name).String()->View());
  }

  std::string Written() {
    std::string out;
    m_file->WriteExchangeText(out, 0);
    return out;
  }

  // Declared before m_file so that it is destroyed after it.
  std::unique_ptr<InstMgr> m_instances;
  std::unique_ptr<STEPfile> m_file;
};

// The stored form includes the enclosing apostrophes, the text does not.
struct ValueCase {
  std::int64_t id;
  const char* attr;
  const char* stored;  // as the file writes it
  const wchar_t* text;
};

class StoredStringValue : public StoredStringFile, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(StoredStringValue, DecodesForTheProgramAndIsWrittenBackAsItWasRead) {
  EXPECT_EQ(Attr(GetParam().id, GetParam().attr).String()->asStr(), GetParam().stored);
  EXPECT_EQ(Text(GetParam().id, GetParam().attr), CString(GetParam().text));
  // Searching the whole output for the original bytes shows that an untouched value keeps its own
  // escapes: \X\FC would otherwise come out as \X2\00FC\X0\, the form the encoder uses.
  EXPECT_NE(Written().find(GetParam().stored), std::string::npos) << "never re-encoded: " << GetParam().stored;
}

// The last value opens a run that never ends, so its text is the escape itself, letter for letter.
INSTANTIATE_TEST_SUITE_P(Values, StoredStringValue,
                         ::testing::Values(ValueCase{1, "Id", "'Wohn\\X\\FCberbauung'", L"Wohn\u00fcberbauung"},
                                           ValueCase{2, "FamilyName", "'O''Brien'", L"O'Brien"},
                                           ValueCase{2, "GivenName", "'C:\\\\temp\\\\x'", L"C:\\temp\\x"},
                                           ValueCase{3, "FamilyName", "'\\X2\\D83DDE00\\X0\\ \\X4\\0001F601\\X0\\'",
                                                     L"\U0001F600 \U0001F601"},
                                           ValueCase{3, "GivenName", "'\\S\\D\\PB\\\\S\\!'", L"\u00c4\u0104"},
                                           ValueCase{4, "FamilyName", "'\\\\X2\\\\0041\\\\X0\\\\'",
                                                     L"\\X2\\0041\\X0\\"},
                                           ValueCase{4, "GivenName", "'broken \\X2\\004'", L"broken \\X2\\004"}));

TEST_F(StoredStringFile, HeaderTextsDecode) {
  const SDAI_Application_instance* fileName = nullptr;
  for (SDAI_Application_instance* h : m_file->HeaderInstances()->Instances()) {
    // The header instance is found by its entity name, so the test does not depend on the order of
    // the header section.
    if (h->eDesc != nullptr && h->eDesc->Name() == "File_name") fileName = h;
  }
  ASSERT_NE(fileName, nullptr);
  // A list attribute is decoded as one text, so its parentheses and the apostrophes around each
  // element remain in the result, while the doubled one in O'Brien becomes single.
  EXPECT_EQ(CString(STPIF::LibStepcodeCommon::DecodeStepString(fileName->attributes[2].asStr())),
            CString(L"('M\u00fcller')"));
  EXPECT_EQ(CString(STPIF::LibStepcodeCommon::DecodeStepString(fileName->attributes[3].asStr())),
            CString(L"('O'Brien \u65e5\u672c')"));
}

// Texts that would break a file if stored without doubling: the written file reads back with the same texts.
TEST_F(StoredStringFile, TextsStoredByTheProgramReadBackTheSame) {
  const CString texts[] = {L"it's done",        L"ends with a quote'",    L"'",         L"back\\slash\\",
                           L"\\X2\\0041\\X0\\", L"M\u00fchle \U0001F600", L"two\nlines"};
  std::int64_t id = 1;
  const char* attrs[] = {"Id", "FamilyName", "GivenName"};
  std::vector<std::pair<std::pair<std::int64_t, const char*>, CString>> stored;
  std::size_t k = 0;
  for (const CString& text : texts) {
    const char* attr = attrs[k % 3];
    const SDAI_String value = STPIF::CStringToSdaiString(text);
    // Seven texts are spread over three attributes per instance: the first three go to #1, the
    // next three to #2 and the last to the Id of #3.
    ASSERT_EQ(Attr(id, attr).String(&value), SEVERITY_NULL);
    stored.push_back({{id, attr}, text});
    if (++k % 3 == 0) ++id;
  }
  // The argument is complete before ReadText replaces the file object that produced it, so the old
  // model can go.
  ReadText(Written());
  for (const auto& [where, text] : stored) {
    EXPECT_EQ(Text(where.first, where.second), text) << where.first << "." << where.second;
  }
}

}  // namespace
