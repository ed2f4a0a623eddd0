// Every shared sample model opens with its schema and comes back the same after a write.
#include <gtest/gtest.h>

#include <memory>

#include "DocumentSupport.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "TestSupport.h"

using namespace STPIFTEST;
using namespace STPIFDOCTEST;

namespace {

// Collects the sample files of two shared folders and sends each through open, write and reopen,
// with a separate helper for the copy. The schema found on opening is held against one taken
// independently from the file's extension or leading bytes, and the copy is compared with the
// original instance by instance, by position. A sample whose opening throws a message is recorded
// as a failure and the loop goes on to the next, while a difference in the instances ends the test
// at once.
std::vector<std::filesystem::path> SharedModels() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"ifc", "step"}) {
    // With an error code the iterator of a missing folder is an end iterator, so nothing is thrown
    // here and the requirement in the test reports the empty list.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SharedData() / folder, error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The schema id a sample declares: IFC2X3 and IFC4 by name, every .stp sample is AP214.
int DeclaredSchema(const std::filesystem::path& path) {
  if (path.extension() == ".stp") return 3;
  const std::string head = ReadBytes(path).substr(0, 4096);
  if (head.find("'IFC2X3'") != std::string::npos) return 1;
  // The apostrophes are part of the search, so 'IFC4X3' would not pass for 'IFC4' and gives -1.
  if (head.find("'IFC4'") != std::string::npos) return 2;
  return -1;
}

TEST(SharedModels, OpenWithTheirSchemaAndRoundTrip) {
  const std::vector<std::filesystem::path> files = SharedModels();
  KESTREL_REQUIRE(!files.empty(), "the shared models under " << SharedData());
  TempFolder folder;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    std::unique_ptr<STPIF::STPHelper> document;
    try {
      document.reset(STPIF::STPHelper::Open(ToCString(path), nullptr, nullptr, nullptr));
    } catch (const CString& message) {
      ADD_FAILURE() << Text(message);
      continue;
    }
    EXPECT_EQ(document->GetSchema(), DeclaredSchema(path));
    const auto& instances = document->GetInstMgr()->GetInstances();
    EXPECT_FALSE(instances.empty());
    for (const CString& message : document->GetReadMessages()) std::cout << "  " << Text(message) << "\n";

    const auto copy = folder.Path() / path.filename();
    document->Write(ToCString(copy).GetString(), false);
    std::unique_ptr<STPIF::STPHelper> again(STPIF::STPHelper::Open(ToCString(copy), nullptr, nullptr, nullptr));
    EXPECT_EQ(again->GetSchema(), document->GetSchema());
    const auto& reread = again->GetInstMgr()->GetInstances();
    // Equal sizes are asserted first because the loop below indexes both containers with the same
    // i.
    ASSERT_EQ(reread.size(), instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i) {
      ASSERT_EQ(reread[i].second->GetId(), instances[i].second->GetId()) << i;
      ASSERT_EQ(reread[i].second->GetEntName(), instances[i].second->GetEntName()) << i;
      ASSERT_EQ(reread[i].first->STEPwrite(), instances[i].first->STEPwrite()) << i;
    }
    std::cout << path.filename().string() << ": schema " << document->GetSchema() << ", " << instances.size()
              << " instances, " << document->GetReadIssues().Count() << " read problems\n";
  }
}

}  // namespace
