// Writes a parsed schema as the compact C++ tables of the data-access library (one string pool, row arrays
// and one init function that builds the descriptors from them).
#pragma once

#include <string>

#include "ExpressGen/ExpressModel.h"

namespace EXPRESSGEN {

struct TableOptions {
  std::string schemaName;    // name the descriptors carry ("IFC2X3"); the source's when empty
  std::string initFunction;  // "SchemaInit_IFC2X3"
  std::string nameSpace;     // "ifc2x3"; empty for the global namespace
  std::string sourceName;    // file name of the EXPRESS source, for the header
  std::string attribution;   // lines placed in the header before the source's own notice
  bool keepLeadingRemark = false;  // copy the source's first remark (its copyright notice) into the header
};

class TableWriter {
 public:
  // The whole C++ source. Throws ExpressError when a name does not resolve. Same input, same bytes.
  static std::string Write(const SchemaDecl& schema, const TableOptions& options);
  // The comment block that opens every generated file: title, source, attribution and the source's notice.
  static std::string Notice(const SchemaDecl& schema, const TableOptions& options, const std::string& title);
};

}  // namespace EXPRESSGEN
