// Tests of writing exchange files: header order and defaults (a file's own name and time of writing in its
// FILE_NAME), deletion marks and the references they cut, text that must read back, failures of the file or stream.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "SdaiTestModels.h"

namespace {

namespace fs = std::filesystem;

const char* const kModel =
    "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.,0.));\n#3=IFCPOLYLOOP((#1,#2,#1));\n"
    "#4=IFCAXIS2PLACEMENT3D(#2,$,$);\n#5=IFCTRIMMEDCURVE($,(IFCPARAMETERVALUE(0.5),#2),(#1),.T.,.PARAMETER.);\n"
    "#6=IFCLOCALPLACEMENT($,#4);\n";

TEST(WriteFile, LeavesMarkedInstancesOutAndCutsTheirReferences) {
  auto m = SdaiTest::ReadData(kModel);
  m->instances.FindFileId(2)->SetDeleted(true);
  m->instances.FindFileId(4)->SetDeleted(true);
  EXPECT_EQ(m->WrittenData(),
            "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#3=IFCPOLYLOOP((#1,#1));\n"
            "#5=IFCTRIMMEDCURVE($,(IFCPARAMETERVALUE(0.5)),(#1),.T.,.PARAMETER.);\n#6=IFCLOCALPLACEMENT($,$);\n");
  EXPECT_EQ(m->file->Error().severity(), SEVERITY_USERMSG);
  EXPECT_NE(m->file->Error().DetailMsg().find("3 references to deleted instances were cut"), std::string::npos)
      << m->file->Error().DetailMsg();
  // Clearing the marks brings everything back.
  m->instances.FindFileId(2)->SetDeleted(false);
  m->instances.FindFileId(4)->SetDeleted(false);
  EXPECT_EQ(m->WrittenData(), kModel);
  EXPECT_EQ(m->file->Error().severity(), SEVERITY_NULL);
}

TEST(WriteFile, CutsReferencesInTheParametersOfInstancesKeptAsRead) {
  // In the parameters a cut reference keeps its place as "$"; in a list below them it is left out.
  auto m = SdaiTest::ReadData(
      "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCFUTURETHING(#1,(#1,#3),#3);\n"
      "#3=IFCCARTESIANPOINT((1.,0.,0.));\n#4=(IFCA(#1)IFCB((#1)));\n");
  m->instances.FindFileId(1)->SetDeleted(true);
  EXPECT_EQ(m->WrittenData(),
            "#2=IFCFUTURETHING($,(#3),#3);\n#3=IFCCARTESIANPOINT((1.,0.,0.));\n#4=(IFCA($)IFCB(()));\n");
}

TEST(WriteFile, LeavesMarkedNodesOut) {
  auto m = SdaiTest::ReadData(kModel);
  m->Attr(1, "Coordinates").Aggregate()->GetHead()->NextNode()->SetDeleted(true);
  m->Attr(3, "Polygon").Aggregate()->GetHead()->SetDeleted(true);
  const std::string data = m->WrittenData();
  EXPECT_NE(data.find("#1=IFCCARTESIANPOINT((0.,0.));"), std::string::npos) << data;
  EXPECT_NE(data.find("#3=IFCPOLYLOOP((#2,#1));"), std::string::npos) << data;
  EXPECT_EQ(m->Attr(3, "Polygon").asStr(), "(#2,#1)");
}

TEST(WriteFile, WritesNewInstancesWithTheirIds) {
  auto m = SdaiTest::ReadData(kModel);
  SDAI_Application_instance* point =
      SDAI_Application_instance::Create(SdaiTest::Ifc2x3Registry().FindEntity("IfcCartesianPoint"));
  m->instances.Append(point, newSE);
  ASSERT_EQ(point->GetSTEPattribute("Coordinates")->StrToVal("(1.5E-07,2,-0.)"), SEVERITY_NULL);
  SDAI_Application_instance* person =
      SDAI_Application_instance::Create(SdaiTest::Ifc2x3Registry().FindEntity("IfcPerson"));
  m->instances.Append(person, newSE);
  *person->GetSTEPattribute("FamilyName")->String() = "'it's'";  // a lone apostrophe, as a program may leave it
  const std::string data = m->WrittenData();
  EXPECT_NE(data.find("#7=IFCCARTESIANPOINT((1.5E-07,2.,-0.));\n#8=IFCPERSON($,'it''s',$,$,$,$,$,$);\n"),
            std::string::npos)
      << data;
}

// No exchange file holds a NUL byte: a string that a program left with some is written without them, whether it is
// an attribute's string, a select's or a string of an instance kept as read.
TEST(WriteFile, NulBytesOfAStringAreNeverWritten) {
  auto m = SdaiTest::ReadData("#1=IFCPERSON($,$,$,$,$,$,$,$);\n#2=IFCPERSON($,'a''b',$,$,$,$,$,$);\n");
  *m->Attr(1, "FamilyName").String() = std::string("'Str\0\0'", 7);
  *m->Attr(2, "FamilyName").String() = std::string("'a''\0b'", 7);
  const std::string data = m->WrittenData();
  EXPECT_EQ(data, "#1=IFCPERSON($,'Str',$,$,$,$,$,$);\n#2=IFCPERSON($,'a''b',$,$,$,$,$,$);\n");
  EXPECT_EQ(data.find('\0'), std::string::npos);
}

TEST(WriteFile, RealsThatAreNotNumbersAreWrittenUnsetAndReported) {
  auto m = SdaiTest::ReadData("#1=IFCVECTOR($,1.);\n#2=IFCVECTOR($,2.);\n");
  *m->Attr(1, "Magnitude").Real() = std::numeric_limits<double>::infinity();
  EXPECT_EQ(m->WrittenData(), "#1=IFCVECTOR($,$);\n#2=IFCVECTOR($,2.);\n");
  EXPECT_NE(m->file->Error().DetailMsg().find("1 real values that are not finite numbers were written as unset"),
            std::string::npos);
}

TEST(WriteFile, HeaderComesFirstWithItsStandardEntities) {
  auto m = SdaiTest::ReadFixture("kinds_ifc2x3.ifc");
  m->file->SetLineEnd("\r\n");
  std::string text;
  m->file->WriteExchangeText(text, 0);
  const std::string head =
      "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\r\n"
      "FILE_NAME('kinds.ifc','2024-01-01T00:00:00',('Author'),('Org'),'Pre','Sys','');\r\n"
      "FILE_SCHEMA(('IFC2X3'));\r\nENDSEC;\r\nDATA;\r\n#1=IFCPERSON(";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_TRUE(text.ends_with(");\r\nENDSEC;\r\nEND-ISO-10303-21;\r\n")) << text.substr(text.size() - 40);
}

TEST(WriteFile, ANewModelGetsAHeaderOfItsSchema) {
  InstMgr instances;
  STEPfile file(nullptr, nullptr, SdaiTest::Ifc4Registry(), instances);
  file.SetLineEnd("\n");
  std::string text;
  EXPECT_EQ(file.WriteExchangeText(text, 1), SEVERITY_NULL);
  EXPECT_NE(text.find("FILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','"), std::string::npos) << text;
  EXPECT_NE(text.find("',(''),(''),'Kestrel','Kestrel','');\nFILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\nENDSEC;\n"),
            std::string::npos)
      << text;
}

TEST(WriteFile, ValidationReportsUnsetAttributesThatAreNotOptional) {
  auto m = SdaiTest::ReadData("#1=IFCVECTOR($,1.);\n");
  std::string text;
  EXPECT_EQ(m->file->WriteExchangeText(text, 1), SEVERITY_INCOMPLETE);
  EXPECT_NE(m->file->Error().DetailMsg().find("#1: Ifcvector attribute 'Orientation' is not optional but unset"),
            std::string::npos)
      << m->file->Error().DetailMsg();
  EXPECT_EQ(m->file->WriteExchangeText(text, 0), SEVERITY_NULL);
}

// Writes "old content" into model.ifc of the folder, then the model over it with validation, which must fail;
// returns the first line the file holds afterwards.
std::string FirstLineAfterValidatedWrite(const SdaiTest::Model& m, const fs::path& folder) {
  fs::create_directories(folder);
  const std::string target = (folder / "model.ifc").string();
  { std::ofstream(target) << "old content"; }
  EXPECT_EQ(m.file->WriteExchangeFile(target, 1), SEVERITY_INCOMPLETE);
  std::ifstream in(target);
  std::string content;
  std::getline(in, content);
  return content;
}

// A save with validation refuses references that leave a mandatory attribute unset or a list below its lower bound:
// to deleted instances, and to ids the file did not hold (left out when it was read). Without validation the file
// is written with the references cut, as always.
struct RefusalCase {
  const char* name;
  const char* data;
  std::int64_t deleted;  // 0: none
  const char* problem;   // in the detail of the validated write
};

class ValidatedWrite : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ValidatedWrite, RefusesReferencesThatLeaveTheModelInvalid) {
  const RefusalCase& c = GetParam();
  auto m = SdaiTest::ReadData(c.data);
  if (c.deleted != 0) m->instances.FindFileId(c.deleted)->SetDeleted(true);
  std::string text;
  EXPECT_EQ(m->file->WriteExchangeText(text, 1), SEVERITY_INCOMPLETE) << c.name;
  EXPECT_NE(m->file->Error().DetailMsg().find(c.problem), std::string::npos) << m->file->Error().DetailMsg();
  EXPECT_GE(m->file->WriteExchangeText(text, 0), SEVERITY_USERMSG) << c.name;

  // Nothing is written over the target.
  const fs::path folder = fs::path(::testing::TempDir()) / "sdai_validated_write";
  EXPECT_EQ(FirstLineAfterValidatedWrite(*m, folder), "old content");
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidatedWrite,
    ::testing::Values(
        RefusalCase{"mandatory reference", "#1=IFCDIRECTION((1.,0.,0.));\n#2=IFCVECTOR(#1,1.);\n", 1,
                    "#2: Ifcvector attribute 'Orientation' is not optional but refers to #1, which is deleted"},
        RefusalCase{"set below its bound",
                    "#1=IFCBUILDINGELEMENTPROXY('0',$,$,$,$,$,$,$,$);\n#2=IFCPROPERTYSET('1',$,$,$,());\n"
                    "#3=IFCRELDEFINESBYPROPERTIES('2',$,$,$,(#1),#2);\n",
                    1,
                    "#3: Ifcreldefinesbyproperties attribute 'RelatedObjects' holds 0 elements once the references to "
                    "deleted instances are left out, fewer than the 1 its type asks for"},
        RefusalCase{"list below its bound",
                    "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n#3=IFCPOLYLINE((#1,#2));\n", 2,
                    "#3: Ifcpolyline attribute 'Points' holds 1 element once the references to deleted instances are "
                    "left out, fewer than the 2 its type asks for"},
        RefusalCase{"missing id in a list", "#1=IFCCARTESIANPOINT((0.,0.));\n#3=IFCPOLYLINE((#1,#2));\n", 0,
                    "#3: Ifcpolyline attribute 'Points' holds 1 element, fewer than the 2 its type asks for"},
        RefusalCase{"missing id in a mandatory attribute", "#2=IFCVECTOR(#1,1.);\n", 0,
                    "#2: Ifcvector attribute 'Orientation' is not optional but unset"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// An unset authorization, which many files have, is no read problem and is written back unset.
TEST(WriteFile, AnUnsetAuthorizationStaysUnset) {
  auto m = SdaiTest::Read(
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\n"
      "FILE_NAME('n','t',('a'),('o'),'p','s',$);\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
      "#1=IFCCARTESIANPOINT((0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
  EXPECT_EQ(m->file->Issues().Count(), 0u) << m->file->Error().DetailMsg();
  EXPECT_NE(m->Written().find("FILE_NAME('n','t',('a'),('o'),'p','s',$);"), std::string::npos) << m->Written();
}

// A file written under a name says so in its FILE_NAME, with the time of the write (as a model made from a
// template or read from another file would otherwise carry that file's); the rest of the header is the model's.
TEST(WriteFile, AFileNamesItselfAndTheTimeOfTheWriteAndKeepsTheRestOfTheHeader) {
  auto m = SdaiTest::Read(
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\n"
      "FILE_NAME('template.ifc','2001-02-03T04:05:06',('a'),('o'),'p','s',$);\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\n"
      "DATA;\n#1=IFCCARTESIANPOINT((0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
  const fs::path folder = fs::path(::testing::TempDir()) / "sdai_write_stamp";
  fs::create_directories(folder);
  const std::string target = (folder / "saved model.ifc").string();
  const auto stampOf = [](std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return std::string(text);
  };
  const std::string before = stampOf(std::time(nullptr));
  ASSERT_EQ(m->file->WriteExchangeFile(target, 0), SEVERITY_NULL) << m->file->Error().DetailMsg();
  const std::string after = stampOf(std::time(nullptr));
  std::ifstream in(target, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string written = text.str();
  const std::string head = "FILE_NAME('saved model.ifc','";
  const std::size_t at = written.find(head);
  ASSERT_NE(at, std::string::npos) << written;
  const std::string stamp = written.substr(at + head.size(), before.size());
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(written.substr(at + head.size() + stamp.size(), 25), "',('a'),('o'),'p','s',$);") << written;
  EXPECT_NE(written.find("FILE_DESCRIPTION(('d'),'2;1');"), std::string::npos) << written;
  // The text of the model keeps the header it holds.
  EXPECT_NE(m->Written().find("FILE_NAME('template.ifc','2001-02-03T04:05:06',"), std::string::npos);
  fs::remove_all(folder);
}

TEST(WriteFile, AStreamThatFailsIsNeverSuccess) {
  auto m = SdaiTest::ReadData(kModel);
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(m->file->WriteExchangeFile(broken, 0), SEVERITY_EXIT);
  if (fs::exists("/dev/full")) {
    std::ofstream full("/dev/full");
    EXPECT_LT(m->file->WriteExchangeFile(full, 0), SEVERITY_USERMSG);
  }
}

TEST(WriteFile, WritesAFileThroughATemporaryOneAndReadsItBack) {
  auto m = SdaiTest::ReadData(kModel);
  const fs::path folder = fs::path(::testing::TempDir()) / "sdai_write_test";
  fs::create_directories(folder);
  const std::string target = (folder / "model.ifc").string();
  ASSERT_EQ(m->file->WriteExchangeFile(target, 0), SEVERITY_NULL) << m->file->Error().DetailMsg();
  auto back = SdaiTest::Read([&] {
    std::ifstream in(target, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }());
  EXPECT_EQ(back->WrittenData(), kModel);
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "model.ifc");
  fs::remove_all(folder);
}

TEST(WriteFile, AFailedWriteLeavesTheTargetAsItWas) {
  auto m = SdaiTest::ReadData("#1=IFCVECTOR($,1.);\n");
  const fs::path folder = fs::path(::testing::TempDir()) / "sdai_write_fail";
  const std::string target = (folder / "model.ifc").string();
  // Validation fails: the target keeps its content and no temporary file is left.
  EXPECT_EQ(FirstLineAfterValidatedWrite(*m, folder), "old content");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) (void)entry, ++files;
  EXPECT_EQ(files, 1);
  // A folder that cannot be written to, by root either: its name is the target's, a regular file.
  EXPECT_EQ(m->file->WriteExchangeFile((folder / "model.ifc" / "x.ifc").string(), 0), SEVERITY_EXIT);
  {
    std::ifstream in(target);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "old content");
  }
  EXPECT_EQ(m->file->WriteExchangeFile((folder / "missing" / "x.ifc").string(), 0), SEVERITY_EXIT);
  EXPECT_NE(m->file->Error().DetailMsg().find("missing"), std::string::npos) << m->file->Error().DetailMsg();
  fs::remove_all(folder);
}

}  // namespace
