// Round trip of every shared model: read, write, read again; the two models hold the same ids, entity names
// and attribute texts, and reading them reports nothing worse than notes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPfile.h"
#include "LibSdai/SchemaInit.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

namespace fs = std::filesystem;

std::string SharedData() { return LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR).string(); }

// The registry of the schema a file declares, made once per schema.
Registry* RegistryFor(const std::string& text) {
  static std::map<std::string, std::unique_ptr<Registry>> registries;
  const std::size_t at = text.find("FILE_SCHEMA");
  const std::string head = text.substr(at, 200);
  std::string key;
  CF_init init = nullptr;
  if (head.find("IFC2X3") != std::string::npos) {
    key = "IFC2X3";
    init = ifc2x3::SchemaInit_IFC2X3;
  } else if (head.find("IFC4") != std::string::npos) {
    key = "IFC4";
    init = ifc4::SchemaInit_IFC4;
  } else if (head.find("AUTOMOTIVE_DESIGN") != std::string::npos) {
    key = "AP214";
    init = SchemaInit_AP214;
  } else {
    return nullptr;
  }
  auto& r = registries[key];
  if (!r) r = std::make_unique<Registry>(init);
  return r.get();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::map<std::int64_t, std::string> Texts(InstMgr& list) {
  std::map<std::int64_t, std::string> out;
  for (SDAI_Application_instance* inst : list.Instances()) out[inst->StepFileId()] = inst->STEPwrite();
  for (const auto& entry : list.OpaqueInstances()) out[entry.second->StepFileId()] = entry.second->STEPwrite();
  return out;
}

class RoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTrip, ReadWriteReadKeepsEveryInstance) {
  const std::string folder = SharedData() + "/" + GetParam();
  KESTREL_REQUIRE(fs::is_directory(folder), "the shared models at " << folder);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    const std::string text = ReadFile(path);
    Registry* registry = RegistryFor(text);
    ASSERT_NE(registry, nullptr) << path;
    SCOPED_TRACE(path);
    ++files;

    InstMgr first;
    STEPfile file(nullptr, nullptr, *registry, first, path, false);
    // Some shared models are damaged (dangling references, missing values): warnings, but nothing worse.
    EXPECT_GE(file.Error().severity(), SEVERITY_WARNING) << file.Error().DetailMsg();
    EXPECT_GT(first.InstanceCount(), 0);

    std::string written;
    ASSERT_GE(file.WriteExchangeText(written, 0), SEVERITY_USERMSG) << file.Error().DetailMsg();

    InstMgr second;
    STEPfile again(nullptr, nullptr, *registry, second);
    again.ReadExchangeBytes(written, "written");
    // What the writer wrote is clean: notes at most.
    EXPECT_GE(again.Error().severity(), SEVERITY_USERMSG) << again.Error().DetailMsg();

    const auto a = Texts(first);
    const auto b = Texts(second);
    ASSERT_EQ(a.size(), b.size());
    std::size_t differences = 0;
    for (const auto& [id, t] : a) {
      auto it = b.find(id);
      if (it == b.end() || it->second != t) {
        if (++differences <= 5)
          ADD_FAILURE() << "#" << id << "\n  first:  " << t
                        << "\n  second: " << (it == b.end() ? "(none)" : it->second);
      }
    }
    EXPECT_EQ(differences, 0u);
    // Writing the second model gives the same text again.
    std::string rewritten;
    again.WriteExchangeText(rewritten, 0);
    const auto cut = [](const std::string& s) { return s.substr(s.find("DATA;")); };
    EXPECT_TRUE(cut(rewritten) == cut(written)) << "the data sections differ";
  }
  EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedModels, RoundTrip, ::testing::Values("ifc", "step"));

TEST(SharedModelChunks, ReadingInChunksOnThreadsGivesTheSequentialModel) {
  const std::string path = SharedData() + "/ifc/duplex.ifc";
  KESTREL_REQUIRE(fs::exists(path), "the shared model " << path);
  const std::string text = ReadFile(path);
  Registry* registry = RegistryFor(text);
  ASSERT_NE(registry, nullptr);
  auto read = [&](unsigned threads, std::size_t chunk, InstMgr& list) {
    STEPfile file(nullptr, nullptr, *registry, list);
    SDAI::ReadOptions options;
    options.threads = threads;
    options.chunkSize = chunk;
    file.SetReadOptions(options);
    file.ReadExchangeBytes(text);
    return file.Error().DetailMsg();
  };
  InstMgr sequential;
  InstMgr chunked;
  const std::string a = read(1, std::size_t(1) << 30, sequential);
  const std::string b = read(4, 16 * 1024, chunked);
  EXPECT_EQ(a, b);
  ASSERT_EQ(sequential.InstanceCount(), chunked.InstanceCount());
  for (int i = 0; i < sequential.InstanceCount(); ++i) {
    ASSERT_EQ(sequential.GetSTEPentity(i)->STEPwrite(), chunked.GetSTEPentity(i)->STEPwrite()) << i;
  }
}

}  // namespace
