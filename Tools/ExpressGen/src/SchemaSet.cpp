// The four schemas of LibSdai and the generation of one file.
#include "ExpressGen/SchemaSet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ExpressGen/ExpressParser.h"

namespace EXPRESSGEN {

const std::vector<SchemaJob>& LibSdaiSchemas() {
  static const std::vector<SchemaJob> jobs = [] {
    std::vector<SchemaJob> j(4);
    j[0].expFile = "HEADER_SECTION_SCHEMA.exp";
    j[0].handWritten = true;
    j[0].outputFile = "SchemaHeader.cpp";
    j[0].options.schemaName = "HEADER";
    j[0].options.initFunction = "HeaderSchemaInit";
    j[0].options.attribution =
        "The header section schema of ISO 10303-21 exchange files, written for this library.";

    j[1].expFile = "IFC2X3_TC1.exp";
    j[1].handWritten = false;
    j[1].outputFile = "SchemaIFC2X3.cpp";
    j[1].options.schemaName = "IFC2X3";
    j[1].options.initFunction = "SchemaInit_IFC2X3";
    j[1].options.nameSpace = "ifc2x3";
    j[1].options.keepLeadingRemark = true;
    j[1].options.attribution =
        "IFC2x3 TC1 EXPRESS schema: copyright buildingSMART International Ltd., published under its former name,\n"
        "the International Alliance for Interoperability. These tables are a translation of that schema into\n"
        "another computer language, made with full attribution as its owner asks.";

    j[2].expFile = "IFC4.exp";
    j[2].handWritten = false;
    j[2].outputFile = "SchemaIFC4.cpp";
    j[2].options.schemaName = "IFC4";
    j[2].options.initFunction = "SchemaInit_IFC4";
    j[2].options.nameSpace = "ifc4";
    j[2].options.keepLeadingRemark = true;
    j[2].options.attribution =
        "IFC4 EXPRESS schema: copyright buildingSMART International Ltd. These tables are a translation of that\n"
        "schema into another computer language, made with full attribution as its owner asks.";

    j[3].expFile = "AP214E3_2010.exp";
    j[3].handWritten = false;
    j[3].outputFile = "SchemaAP214.cpp";
    j[3].options.schemaName = "AUTOMOTIVE_DESIGN";
    j[3].options.initFunction = "SchemaInit_AP214";
    j[3].options.attribution = "ISO 10303-214 edition 3 (AP214, schema AUTOMOTIVE_DESIGN), AIM long form.";
    for (SchemaJob& job : j) job.options.sourceName = job.expFile;
    return j;
  }();
  return jobs;
}

std::string GenerateFromFile(const std::string& expPath, const TableOptions& options) {
  std::ifstream in(expPath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + expPath);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return TableWriter::Write(ExpressParser::Parse(text.str()), options);
  } catch (const std::exception& e) {
    throw std::runtime_error(expPath + ": " + e.what());
  }
}

}  // namespace EXPRESSGEN
