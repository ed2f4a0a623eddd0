// The schemas whose tables LibSdai carries, with their file names, init functions and attributions, the entity-name
// tables of LibStepcode's schema helpers, and the generation of one of them from its EXPRESS file.
#pragma once

#include <string>
#include <vector>

#include "ExpressGen/NameTableWriter.h"
#include "ExpressGen/TableWriter.h"

namespace EXPRESSGEN {

struct SchemaJob {
  std::string expFile;     // file name of the EXPRESS source
  bool handWritten;        // found beside the generator rather than in the shared schemas folder
  std::string outputFile;  // file name of the generated source
  TableOptions options;
  // The entity-name tables of LibStepcode's schema helper; no file when empty (AP214 has no tables).
  std::string namesOutputFile;
  NameTableOptions names;
};

// Header, IFC2X3, IFC4, AP214, in that order.
const std::vector<SchemaJob>& LibSdaiSchemas();

// Reads the EXPRESS file and returns the generated source; throws std::runtime_error (ExpressError for faults of
// the source) with the file name in the text.
std::string GenerateFromFile(const std::string& expPath, const TableOptions& options);
// The same for the entity-name tables of the job's schema.
std::string GenerateNamesFromFile(const std::string& expPath, const SchemaJob& job);

}  // namespace EXPRESSGEN
