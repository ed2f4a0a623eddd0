// Reads the parts of an EXPRESS schema that the data-access library needs: TYPE and ENTITY declarations.
// Rules, functions, procedures, constants and WHERE and UNIQUE clauses are skipped.
#pragma once

#include <string_view>

#include "ExpressGen/ExpressModel.h"

namespace EXPRESSGEN {

class ExpressParser {
 public:
  // Parses one schema; throws ExpressError with the line of the first fault.
  static SchemaDecl Parse(std::string_view source);
};

}  // namespace EXPRESSGEN
