// What the ExpressGen tests share: the folder of the EXPRESS schemas and whole files as text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace EXPRESSGEN {

inline std::filesystem::path SharedSchemas() {
  const char* env = std::getenv("KESTREL_SHARED_DATA");
  return std::filesystem::path(env != nullptr ? env : KESTREL_SHARED_DATA_DIR) / "schemas";
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace EXPRESSGEN
