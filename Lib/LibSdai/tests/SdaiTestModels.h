// Helpers of the instance tests: the registries (built once), models read from text or from a fixture, and the
// text a model writes.
#pragma once

#include <memory>
#include <string>

#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPfile.h"
#include "LibSdai/SchemaInit.h"

namespace SdaiTest {

inline Registry& Ifc2x3Registry() {
  static Registry reg(ifc2x3::SchemaInit_IFC2X3);
  return reg;
}
inline Registry& Ifc4Registry() {
  static Registry reg(ifc4::SchemaInit_IFC4);
  return reg;
}
inline Registry& Ap214Registry() {
  static Registry reg(SchemaInit_AP214);
  return reg;
}

// A whole exchange file around the instances of a DATA section.
inline std::string Wrap(const std::string& data, const std::string& schema = "IFC2X3") {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\nFILE_NAME('n','t',('a'),('o'),'p','s','');\n"
         "FILE_SCHEMA(('" +
         schema + "'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

struct Model {
  // The list does not own its instances: as the program does, delete them before the list goes.
  ~Model() { instances.DeleteInstances(); }

  InstMgr instances;
  std::unique_ptr<STEPfile> file;
  std::string text;  // kept alive: the file object reads it in place

  SDAI_Application_instance* operator[](std::int64_t id) const { return instances.FindFileId(id); }
  STEPattribute& Attr(std::int64_t id, const char* name) const {
    STEPattribute* a = instances.FindFileId(id)->GetSTEPattribute(name);
    if (a == nullptr) throw std::runtime_error(std::string("no attribute ") + name);
    return *a;
  }
  std::string Written(int validate = 0) const {
    std::string out;
    file->WriteExchangeText(out, validate);
    return out;
  }
  // The DATA section of what the model writes, lines joined by '\n'.
  std::string WrittenData(int validate = 0) const {
    const std::string all = Written(validate);
    const std::size_t begin = all.find("DATA;\n") + 6;
    return all.substr(begin, all.find("ENDSEC;", begin) - begin);
  }
};

inline std::unique_ptr<Model> Read(const std::string& text, Registry& registry = Ifc2x3Registry(),
                                   const SDAI::ReadOptions& options = {}) {
  auto m = std::make_unique<Model>();
  m->text = text;
  m->file = std::make_unique<STEPfile>(nullptr, nullptr, registry, m->instances);
  m->file->SetLineEnd("\n");
  m->file->SetReadOptions(options);
  m->file->ReadExchangeBytes(m->text, "test.ifc");
  return m;
}

inline std::unique_ptr<Model> ReadData(const std::string& data, Registry& registry = Ifc2x3Registry()) {
  return Read(Wrap(data), registry);
}

inline std::unique_ptr<Model> ReadFixture(const std::string& name, Registry& registry = Ifc2x3Registry()) {
  auto m = std::make_unique<Model>();
  m->file = std::make_unique<STEPfile>(nullptr, nullptr, registry, m->instances,
                                       std::string(KESTREL_TEST_DATA_DIR) + "/" + name);
  m->file->SetLineEnd("\n");
  return m;
}

}  // namespace SdaiTest
