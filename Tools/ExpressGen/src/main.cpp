// ExpressGen: compiles EXPRESS schemas into the table sources of LibSdai.
//   ExpressGen --all SHARED_SCHEMA_DIR HAND_SCHEMA_DIR OUT_DIR   regenerates the four schemas of LibSdai
//   ExpressGen --names SHARED_SCHEMA_DIR HAND_SCHEMA_DIR OUT_DIR  regenerates the entity-name tables of LibStepcode
//   ExpressGen IN.exp OUT.cpp INIT_FUNCTION [NAMESPACE [SCHEMA_NAME]]   one schema
// A file is written only when its text changed, through a temporary file renamed over it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ExpressGen/SchemaSet.h"

namespace {

bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    if (old) {
      std::ostringstream have;
      have << old.rdbuf();
      if (have.str() == text) return false;
    }
  }
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, path);
  return true;
}

int Usage() {
  std::cerr << "usage: ExpressGen --all SHARED_SCHEMA_DIR HAND_SCHEMA_DIR OUT_DIR\n"
               "       ExpressGen --names SHARED_SCHEMA_DIR HAND_SCHEMA_DIR OUT_DIR\n"
               "       ExpressGen IN.exp OUT.cpp INIT_FUNCTION [NAMESPACE [SCHEMA_NAME]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 5 && (std::string(argv[1]) == "--all" || std::string(argv[1]) == "--names")) {
      const bool names = std::string(argv[1]) == "--names";
      for (const EXPRESSGEN::SchemaJob& job : EXPRESSGEN::LibSdaiSchemas()) {
        if (names && job.namesOutputFile.empty()) continue;
        const std::filesystem::path in = std::filesystem::path(job.handWritten ? argv[3] : argv[2]) / job.expFile;
        const std::filesystem::path out =
            std::filesystem::path(argv[4]) / (names ? job.namesOutputFile : job.outputFile);
        const std::string text = names ? EXPRESSGEN::GenerateNamesFromFile(in.string(), job)
                                       : EXPRESSGEN::GenerateFromFile(in.string(), job.options);
        const bool changed = WriteIfChanged(out, text);
        std::cout << out.string() << (changed ? ": written" : ": unchanged") << "\n";
      }
      return 0;
    }
    if (argc >= 4 && argc <= 6) {
      EXPRESSGEN::TableOptions options;
      options.initFunction = argv[3];
      if (argc >= 5) options.nameSpace = argv[4];
      if (argc >= 6) options.schemaName = argv[5];
      options.sourceName = std::filesystem::path(argv[1]).filename().string();
      WriteIfChanged(argv[2], EXPRESSGEN::GenerateFromFile(argv[1], options));
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "ExpressGen: " << e.what() << "\n";
    return 1;
  }
}
