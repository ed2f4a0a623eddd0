// Writes the entity-name tables of a schema helper: the names the program shows (its canonical spellings) and the
// create chain (the library's spelling of every entity, in the schema's order).
#pragma once

#include <string>
#include <vector>

#include "ExpressGen/ExpressModel.h"
#include "ExpressGen/TableWriter.h"

namespace EXPRESSGEN {

struct NameTableOptions {
  // How the names shown are spelt: as the EXPRESS source declares them ("IfcWallStandardCase") or as the library
  // spells them ("File_name").
  enum class Spelling { Source, Library };
  // The order of the names shown; it has no effect on lookups, which match whole names ignoring case.
  enum class Order { Declaration, CodeUnits, IgnoringCase };
  Spelling spelling = Spelling::Source;
  Order order = Order::Declaration;
  // Names shown that the schema does not declare: they get no create row.
  std::vector<std::string> extraNames;
  std::string tableVariable;  // "kIFC2X3"
};

class NameTableWriter {
 public:
  // The whole C++ source. Throws ExpressError when two names are equal ignoring case. Same input, same bytes.
  static std::string Write(const SchemaDecl& schema, const TableOptions& table, const NameTableOptions& names);
};

}  // namespace EXPRESSGEN
