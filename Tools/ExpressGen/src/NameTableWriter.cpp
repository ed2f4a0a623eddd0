// The canonical-name table and the create chain of a schema, in the layout of LibStepcode's EntityNameTables.h.
#include "ExpressGen/NameTableWriter.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "ExpressGen/ExpressLexer.h"

namespace EXPRESSGEN {

namespace {

// Keep in step with Lib/LibStepcode/src/EntityNameTables.h.
constexpr int kNameTablesVersion = 1;

// Writes the C++ source of a schema's two entity name lists. Write gathers both in declaration
// order, adds the extra names to the shown list, checks that list, sorts it if asked, and emits
// the arrays with their counts. The create list is never sorted, because its row k has to stand
// for entity k. Case is folded for ASCII letters only, so the result does not depend on the
// locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = LowerAscii(c);
  return r;
}

// The library's spelling: first letter upper case, the rest lower case ("Ifcwallstandardcase"); the same rule as
// SDAI::LibrarySpelling.
std::string LibrarySpelling(const std::string& s) {
  std::string r = Lower(s);
  if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
  return r;
}

// C++ has no arrays of length zero, so an empty list gets one empty string; the count that Write
// emits for it is still 0.
void WriteList(std::ostringstream& out, const char* variable, const std::vector<std::string>& names) {
  out << "const char* const " << variable << "[] = {\n";
  for (const std::string& n : names) out << "    \"" << n << "\",\n";
  if (names.empty()) out << "    \"\",\n";
  out << "};\n";
}

}  // namespace

std::string NameTableWriter::Write(const SchemaDecl& schema, const TableOptions& table, const NameTableOptions& names) {
  std::vector<std::string> shown;
  std::vector<std::string> create;
  for (const EntityDecl& e : schema.entities) {
    create.push_back(LibrarySpelling(e.name));
    shown.push_back(names.spelling == NameTableOptions::Spelling::Source ? e.name : LibrarySpelling(e.name));
  }
  // Extra names have no create row, so the counts may differ: 3 entities and 2 extras give 5 shown
  // names and 3 create rows.
  for (const std::string& extra : names.extraNames) shown.push_back(extra);

  std::set<std::string> seen;
  for (const std::string& n : shown) {
    for (char c : n) {
      const auto u = static_cast<unsigned char>(c);
      // WriteList puts names between quotes without escaping, so a quote or backslash would break
      // the generated literal.
      if (u < 0x20 || u > 0x7e || c == '"' || c == '\\') throw ExpressError("the name " + n + " is not plain ASCII", 0);
    }
    // "IfcWall" and "IFCWALL" collide here. With such pairs ruled out, the sort that ignores case
    // has no ties and its result is fully determined.
    if (!seen.insert(Lower(n)).second) throw ExpressError("the name " + n + " occurs twice ignoring case", 0);
  }

  std::string order = "in the schema's declaration order";
  if (names.order == NameTableOptions::Order::CodeUnits) {
    // Capitals sort before small letters: "IfcURI" comes before "IfcUnit" here, but after it when
    // case is ignored.
    std::sort(shown.begin(), shown.end());
    order = "ascending by character code";
  } else if (names.order == NameTableOptions::Order::IgnoringCase) {
    std::sort(shown.begin(), shown.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    order = "ascending ignoring case";
  }

  const std::string schemaName = table.schemaName.empty() ? schema.name : table.schemaName;
  std::ostringstream out;
  out << TableWriter::Notice(schema, table, "Entity names");
  out << "#include \"EntityNameTables.h\"\n\n";
  out << "static_assert(STPIF::NameTables::kNameTablesVersion == " << kNameTablesVersion
      << ", \"the layout changed: regenerate\");\n\nnamespace {\n\n";
  out << "// The names the program shows, " << order << ".\n";
  WriteList(out, "kCanonical", shown);
  out << "\n// The create chain: the library's spelling of each entity; row k makes entity k of the schema's list.\n";
  WriteList(out, "kCreate", create);
  out << "\n}  // namespace\n\nnamespace STPIF::NameTables {\n\n";
  out << "const EntityNameTable " << names.tableVariable << " = {\"" << schemaName << "\", kCanonical, " << shown.size()
      << ", kCreate, " << create.size() << "};\n";
  out << "\n}  // namespace STPIF::NameTables\n";
  return out.str();
}

}  // namespace EXPRESSGEN
