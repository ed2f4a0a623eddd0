// Layout of the generated entity-name tables of the schema helpers: the names the program shows and the create
// chain. Tools/ExpressGen writes files in this layout; keep the two in step (kNameTablesVersion).
#pragma once

#include <cstdint>

namespace STPIF::NameTables {

constexpr int kNameTablesVersion = 1;

struct EntityNameTable {
  const char* schemaName;  // the name the schema's descriptors carry ("IFC2X3")
  // The canonical spellings ("IfcAxis2Placement3D"); no two equal ignoring case.
  const char* const* canonical;
  std::uint32_t canonicalCount;
  // The create chain: the library's spelling of every entity ("Ifcaxis2placement3d"); row k makes entity k of the
  // schema's entity list.
  const char* const* create;
  std::uint32_t createCount;
};

extern const EntityNameTable kHeader;
extern const EntityNameTable kIFC2X3;
extern const EntityNameTable kIFC4;

}  // namespace STPIF::NameTables
