// Schema names of STEP files: the schema id of a FILE_SCHEMA value and the comparison of a file's schema name
// with a registry's.
#pragma once

#include <string>

#include "LibPlatform/CString.h"

namespace STPIF {

// The schema id a FILE_SCHEMA value opens as: ('IFC2X3') 1, ('IFC4') 2, ('AP214') 3, and ('AUTOMOTIVE_DESIGN'),
// alone or followed by a blank and its object identifier in braces, 3 as well. Any other value gives -1.
int SchemaIdOfFileSchema(const CString& value);

// Whether a file's FILE_SCHEMA value names the registry's schema: the text between its first and last quote,
// compared without regard to case, whole or up to the first blank of each; AP214 names the AUTOMOTIVE_DESIGN
// schema. A mismatch writes a line to the standard error stream.
bool CompareSchemaNames(const std::string& fileValue, const std::string& registryName);

}  // namespace STPIF
