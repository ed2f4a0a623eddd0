// The four schemas of LibSdai, the name tables of the schema helpers, and the generation of one file.
#include "ExpressGen/SchemaSet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ExpressGen/ExpressParser.h"

namespace EXPRESSGEN {

// Lists the schemas to generate and turns an EXPRESS file into the text of a generated source
// file. Each SchemaJob names the input, the outputs and the options for the writers.
// GenerateFromFile and GenerateNamesFromFile both go through FromFile, which reads and parses the
// input and passes the schema to the writer chosen by the caller. The text is returned, not
// written to disk.
const std::vector<SchemaJob>& LibSdaiSchemas() {
  // Built once, on the first call, by a lambda that is run in place; the returned reference stays
  // valid from then on.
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
    // Wraps the init function in this namespace; for jobs that leave it unset TableWriter writes
    // no namespace.
    j[1].options.nameSpace = "ifc2x3";
    // Copies the remark at the head of the schema file into the generated notice, after the
    // attribution.
    j[1].options.keepLeadingRemark = true;
    // Each "\n" starts a new comment line in the notice, so no line needs its own comment sign.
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
    // Runs after all four expFile values are set; the notice names this file as its source.
    for (SchemaJob& job : j) job.options.sourceName = job.expFile;

    // The header helper shows the library's spelling ("File_name"); the IFC helpers show the schema's own.
    j[0].namesOutputFile = "EntityNamesHeader.cpp";
    j[0].names.spelling = NameTableOptions::Spelling::Library;
    j[0].names.tableVariable = "kHeader";
    // Only the first three jobs get name table settings; the fourth keeps the defaults of
    // SchemaJob.
    j[1].namesOutputFile = "EntityNamesIFC2X3.cpp";
    j[1].names.order = NameTableOptions::Order::CodeUnits;
    j[1].names.tableVariable = "kIFC2X3";
    j[2].namesOutputFile = "EntityNamesIFC4.cpp";
    j[2].names.order = NameTableOptions::Order::IgnoringCase;
    j[2].names.tableVariable = "kIFC4";
    // Entities of later IFC4 releases that files written for them carry: shown in their own spelling, but the
    // 2013 schema has no type and no create row for them.
    j[2].names.extraNames = {"IfcCartesianPointList2D", "IfcIndexedPolyCurve", "IfcIndexedPolygonalFace",
                             "IfcIndexedPolygonalFaceWithVoids", "IfcIntersectionCurve", "IfcPolygonalFaceSet",
                             "IfcSeamCurve", "IfcSphericalSurface", "IfcSurfaceCurve", "IfcToroidalSurface"};
    return j;
  }();
  return jobs;
}

namespace {

template <class Generate>
std::string FromFile(const std::string& expPath, Generate&& generate) {
  // Binary mode passes the bytes on unchanged, so line ends may still carry "\r"; the notice
  // strips it from the remark.
  std::ifstream in(expPath, std::ios::binary);
  // Thrown outside the try block, so the path is not put in front twice.
  if (!in) throw std::runtime_error("cannot read " + expPath);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // Parsing and writing both run inside the try block, so errors from either get the path in
    // front. The caller sees a runtime_error, whatever the original type was.
    return generate(ExpressParser::Parse(text.str()));
  } catch (const std::exception& e) {
    throw std::runtime_error(expPath + ": " + e.what());
  }
}

}  // namespace

std::string GenerateFromFile(const std::string& expPath, const TableOptions& options) {
  return FromFile(expPath, [&](const SchemaDecl& s) { return TableWriter::Write(s, options); });
}

// The input comes from expPath, not from job.expFile; the job supplies only the table and name
// options.
std::string GenerateNamesFromFile(const std::string& expPath, const SchemaJob& job) {
  return FromFile(expPath, [&](const SchemaDecl& s) { return NameTableWriter::Write(s, job.options, job.names); });
}

}  // namespace EXPRESSGEN
