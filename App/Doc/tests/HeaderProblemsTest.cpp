// Problems of a file's HEADER section: told at the open, naming the header entity, but none of the problems a save
// over the file asks about, since the writer writes the header anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"

namespace headerproblemstest {

using namespace APPTEST;
namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HeaderProblems, AreToldAtTheOpenButASaveOverTheFileAsksNothing) {
  VelaTestContext context;
  TempFolder folder;
  const fs::path file = folder.Path() / "plan.ifc";
  std::string text = FileBytes(Utf8(Fixture("tree_basic.ifc")));
  const std::string stamp = "'2024-01-01T00:00:00'";
  const std::size_t at = text.find(stamp);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, stamp.size(), "$");  // FILE_NAME's time stamp, mandatory, left unset
  std::ofstream(file, std::ios::binary) << text;

  VelaDbDocument* document = context.OpenDocument(folder.File("plan.ifc"));
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  doc->m_velaDocument = document;
  const CString told = context.GetCommandPaneText();
  EXPECT_NE(told.Find(L"Line 4, FILE_NAME: FILE_NAME attribute 'time_stamp' is not optional but unset"), -1)
      << Utf8(told);
  EXPECT_EQ(told.Find(L"#1"), -1) << Utf8(told);
  EXPECT_EQ(told.Find(L"#2"), -1) << Utf8(told);
  EXPECT_EQ(doc->GetFileReadProblems(), 0);

  doc->SetModifiedFlag(TRUE);
  EXPECT_TRUE(doc->Save());
  EXPECT_TRUE(context.GetPrompt().GetAsked().empty());
  const std::string written = FileBytes(file);
  EXPECT_NE(written.find("FILE_NAME('plan.ifc','"), std::string::npos) << written.substr(0, 300);
  EXPECT_EQ(written.find("FILE_NAME('tree_basic.ifc',$"), std::string::npos);
}

}  // namespace headerproblemstest
