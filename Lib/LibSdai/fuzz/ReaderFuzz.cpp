// One run of the exchange-file reader on arbitrary bytes.
#include "ReaderFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/STEPfile.h"
#include "LibSdai/SchemaInit.h"

namespace SdaiFuzz {

namespace {

// Checks that a model read from arbitrary bytes is stable once written: the bytes are read and
// written, that text is read and written again, and the two written texts must agree from their
// DATA section on. The input itself is not compared, as it may be damaged. Both readings use the
// same registry and options.
Registry& RegistryFor(std::string_view text) {
  static Registry ifc2x3(ifc2x3::SchemaInit_IFC2X3);
  static Registry ifc4(ifc4::SchemaInit_IFC4);
  static Registry ap214(SchemaInit_AP214);
  // This test comes first, so bytes naming both AUTOMOTIVE and IFC4 get ap214; bytes naming
  // neither get ifc2x3.
  if (text.find("AUTOMOTIVE") != std::string_view::npos) return ap214;
  return text.find("IFC4") != std::string_view::npos ? ifc4 : ifc2x3;
}

std::string DataSection(const std::string& text) {
  const std::size_t begin = text.find("\nDATA;");
  // Dropping what precedes the section keeps header differences out of the comparison; without the
  // marker the whole text is compared.
  return begin == std::string::npos ? text : text.substr(begin);
}

std::string Write(STEPfile& file) {
  std::string out;
  file.SetLineEnd("\n");
  file.WriteExchangeText(out, 1);
  return out;
}

}  // namespace

void ReadOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Registry& registry = RegistryFor(text);
  SDAI::ReadOptions options;
  options.chunkSize = 64;  // many chunks, so that guesses fall inside strings and comments
  options.threads = 1;     // and checked as the threads' results are, without the cost of threads
  options.speculate = true;

  InstMgr first;
  STEPfile file(nullptr, nullptr, registry, first);
  file.SetReadOptions(options);
  file.ReadExchangeBytes(text, "fuzz");
  const std::string written = Write(file);

  InstMgr second;
  STEPfile again(nullptr, nullptr, registry, second);
  again.SetReadOptions(options);
  again.ReadExchangeBytes(written, "written");
  const std::string rewritten = Write(again);
  if (DataSection(rewritten) != DataSection(written)) {
    std::fprintf(stderr, "A written file does not read back as it was written.\n--- written:\n%s\n--- rewritten:\n%s\n",
                 written.c_str(), rewritten.c_str());
    std::abort();
  }
  // Both lists were created as not owning, so their instances are deleted explicitly.
  first.DeleteInstances();
  second.DeleteInstances();
}

}  // namespace SdaiFuzz
