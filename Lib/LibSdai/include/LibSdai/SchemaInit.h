// Init functions of the schemas the library carries; each fills a Registry with one schema.
#pragma once

class Registry;

// The exchange-file header schema ("HEADER", six entities).
void HeaderSchemaInit(Registry& reg);

namespace ifc2x3 {
// IFC2x3 TC1 ("IFC2X3", 653 entities).
void SchemaInit_IFC2X3(Registry& reg);
}  // namespace ifc2x3

namespace ifc4 {
// IFC4, the 2013 release ("IFC4", 766 entities).
void SchemaInit_IFC4(Registry& reg);
}  // namespace ifc4

// AP214 edition 3 ("AUTOMOTIVE_DESIGN", 915 entities).
void SchemaInit_AP214(Registry& reg);
