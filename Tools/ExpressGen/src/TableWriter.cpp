// Resolution of names and emission of the table rows in the layout of LibSdai's SchemaTables.h.
#include "ExpressGen/TableWriter.h"

#include <cstdint>
#include <map>
#include <sstream>

#include "ExpressGen/ExpressLexer.h"

namespace EXPRESSGEN {

namespace {

// Keep in step with Lib/LibSdai/src/SchemaTables.h.
constexpr std::int32_t kEntityBase = 0x40000000;
constexpr std::int64_t kBoundInfinite = INT32_MIN;
constexpr std::int64_t kBoundRuntime = INT32_MIN + 1;
enum Form { kSimple = 0, kReference = 1, kEnumeration = 2, kSelect = 3, kArray = 4, kBag = 5, kSet = 6, kList = 7 };
enum TypeFlags { kUniqueElements = 1, kOptionalElements = 2, kFixedWidth = 4, kNoBounds = 8 };
enum RangeFlags { kHasLower = 1, kLowerOpen = 2, kHasUpper = 4, kUpperOpen = 8 };

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct TypeRow {
  std::uint32_t name = 0;
  int form = 0;
  int flags = 0;
  std::int32_t referent = 0;
  std::int64_t bound1 = 0;
  std::int64_t bound2 = 0;
  std::uint32_t bound1Text = 0;
  std::uint32_t bound2Text = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::string comment;
};

struct AttrRow {
  std::uint32_t name;
  std::int32_t type;
  int flags;
  std::int32_t redeclares;
};

struct InverseRow {
  std::uint32_t name;
  std::int32_t entity;
  std::int32_t attr;
  int form;
  std::int64_t bound1;
  std::int64_t bound2;
};

struct RangeRow {
  std::uint32_t type;
  int flags;
  double lower;
  double upper;
  std::string label;  // its offset is given when the table is written, after every other text
};

struct EntityRow {
  std::uint32_t name;
  int flags;
  std::uint32_t superFirst, superCount, attrFirst, attrCount, inverseFirst, inverseCount;
};

class Writer {
 public:
  Writer(const SchemaDecl& s, const TableOptions& o) : m_s(s), m_o(o) { Str(""); }

  std::string Run() {
    for (std::size_t i = 0; i < m_s.types.size(); ++i) {
      if (!m_typeIndex.emplace(Lower(m_s.types[i].name), static_cast<std::int32_t>(i)).second)
        throw ExpressError("type " + m_s.types[i].name + " declared twice", 0);
    }
    for (std::size_t i = 0; i < m_s.entities.size(); ++i) {
      const std::string key = Lower(m_s.entities[i].name);
      if (m_typeIndex.count(key) || !m_entityIndex.emplace(key, static_cast<std::int32_t>(i)).second)
        throw ExpressError("entity " + m_s.entities[i].name + " declared twice", 0);
    }
    m_types.resize(m_s.types.size());
    for (std::size_t i = 0; i < m_s.types.size(); ++i) NamedType(i);
    for (std::size_t i = 0; i < m_s.entities.size(); ++i) Entity(i);
    for (std::size_t i = 0; i < m_s.entities.size(); ++i) Inverses(i);
    return Emit();
  }

 private:
  std::uint32_t Str(const std::string& s) {
    auto it = m_strings.find(s);
    if (it != m_strings.end()) return it->second;
    const auto offset = static_cast<std::uint32_t>(m_poolSize);
    m_strings.emplace(s, offset);
    m_pool.push_back(s);
    m_poolSize += s.size() + 1;
    return offset;
  }

  std::uint32_t List(std::int32_t value) {
    m_lists.push_back(value);
    return static_cast<std::uint32_t>(m_lists.size() - 1);
  }

  std::int32_t Builtin(const std::string& keyword) const {
    static const char* const kNames[] = {"INTEGER", "REAL", "NUMBER", "BOOLEAN", "LOGICAL", "STRING", "BINARY"};
    for (int k = 0; k < 7; ++k) {
      if (keyword == kNames[k]) return -(k + 1);
    }
    throw ExpressError("unknown built-in type " + keyword, 0);
  }

  // A named type or entity, by its name.
  std::int32_t Named(const std::string& name, bool allowEntity) const {
    const std::string key = Lower(name);
    if (auto it = m_typeIndex.find(key); it != m_typeIndex.end()) return it->second;
    if (auto it = m_entityIndex.find(key); allowEntity && it != m_entityIndex.end()) return kEntityBase + it->second;
    throw ExpressError("unknown type " + name + " in schema " + m_s.name, 0);
  }

  static void SetBound(const std::string& text, std::int64_t& value, std::uint32_t& textOffset, Writer& w) {
    if (text == "?") {
      value = kBoundInfinite;
      return;
    }
    bool number = !text.empty();
    for (char c : text) number = number && std::isdigit(static_cast<unsigned char>(c));
    if (number && text.size() < 10) {
      value = std::stoll(text);
      return;
    }
    value = kBoundRuntime;
    textOffset = w.Str(text);
  }

  TypeRow AggregateRow(const TypeSpec& spec) {
    TypeRow row;
    row.form = spec.aggregate == "ARRAY" ? kArray
               : spec.aggregate == "BAG" ? kBag
               : spec.aggregate == "SET" ? kSet
                                         : kList;
    if (spec.unique) row.flags |= kUniqueElements;
    if (spec.optional) row.flags |= kOptionalElements;
    if (spec.hasBounds) {
      SetBound(spec.bound1, row.bound1, row.bound1Text, *this);
      SetBound(spec.bound2, row.bound2, row.bound2Text, *this);
    } else {
      row.flags |= kNoBounds;
      row.bound1 = 0;
      row.bound2 = kBoundInfinite;
    }
    row.referent = TypeRef(*spec.element);
    return row;
  }

  // The reference of a type used in an attribute or as an element: anonymous aggregates become rows of
  // their own, one per distinct shape.
  std::int32_t TypeRef(const TypeSpec& spec) {
    switch (spec.form) {
      case TypeSpec::Form::Builtin:
        return Builtin(spec.name);
      case TypeSpec::Form::Named:
        return Named(spec.name, true);
      case TypeSpec::Form::Aggregate: {
        TypeRow row = AggregateRow(spec);
        std::ostringstream key;
        key << row.form << '|' << row.flags << '|' << row.bound1 << '|' << row.bound2 << '|' << row.bound1Text << '|'
            << row.bound2Text << '|' << row.referent;
        auto it = m_anonymous.find(key.str());
        if (it != m_anonymous.end()) return it->second;
        const auto index = static_cast<std::int32_t>(m_s.types.size() + m_anonymousRows.size());
        m_anonymousRows.push_back(row);
        m_anonymous.emplace(key.str(), index);
        return index;
      }
      default:
        throw ExpressError("ENUMERATION or SELECT outside a type declaration", 0);
    }
  }

  void NamedType(std::size_t i) {
    const TypeDecl& decl = m_s.types[i];
    TypeRow row;
    switch (decl.spec.form) {
      case TypeSpec::Form::Builtin:
        row.form = kSimple;
        row.referent = Builtin(decl.spec.name);
        row.bound1 = decl.spec.width;
        if (decl.spec.fixed) row.flags |= kFixedWidth;
        break;
      case TypeSpec::Form::Named:
        row.form = kReference;
        row.referent = Named(decl.spec.name, false);
        break;
      case TypeSpec::Form::Enumeration:
        row.form = kEnumeration;
        row.first = static_cast<std::uint32_t>(m_lists.size());
        for (const std::string& item : decl.spec.items) List(static_cast<std::int32_t>(Str(item)));
        row.count = static_cast<std::uint32_t>(decl.spec.items.size());
        break;
      case TypeSpec::Form::Select: {
        std::vector<std::int32_t> members;
        for (const std::string& m : decl.spec.items) members.push_back(Named(m, true));
        row.form = kSelect;
        row.first = static_cast<std::uint32_t>(m_lists.size());
        for (std::int32_t m : members) List(m);
        row.count = static_cast<std::uint32_t>(members.size());
        break;
      }
      case TypeSpec::Form::Aggregate:
        row = AggregateRow(decl.spec);
        break;
    }
    row.name = Str(decl.name);
    row.comment = decl.name;
    m_types[i] = row;
    for (const RangeRule& rule : decl.ranges) {
      const int flags = (rule.hasLower ? kHasLower : 0) | (rule.lowerOpen ? kLowerOpen : 0) |
                        (rule.hasUpper ? kHasUpper : 0) | (rule.upperOpen ? kUpperOpen : 0);
      m_ranges.push_back({static_cast<std::uint32_t>(i), flags, rule.hasLower ? rule.lower : 0.0,
                          rule.hasUpper ? rule.upper : 0.0, rule.label});
    }
  }

  void Entity(std::size_t i) {
    const EntityDecl& e = m_s.entities[i];
    EntityRow row{};
    row.name = Str(e.name);
    row.flags = e.abstract ? 1 : 0;
    std::vector<std::int32_t> supers;
    for (const std::string& s : e.supertypes) {
      auto it = m_entityIndex.find(Lower(s));
      if (it == m_entityIndex.end()) throw ExpressError("unknown supertype " + s + " of " + e.name, 0);
      supers.push_back(it->second);
    }
    row.superFirst = static_cast<std::uint32_t>(m_lists.size());
    for (std::int32_t s : supers) List(s);
    row.superCount = static_cast<std::uint32_t>(supers.size());
    row.attrFirst = static_cast<std::uint32_t>(m_attrs.size());
    // Explicit attributes first, then derived ones: the library builds the record in that order.
    for (int pass = 0; pass < 2; ++pass) {
      for (const AttrDecl& a : e.attrs) {
        if (a.derived != (pass == 1)) continue;
        AttrRow ar{};
        ar.name = Str(a.name);
        ar.type = TypeRef(a.type);
        ar.flags = (a.optional ? 1 : 0) | (a.derived ? 2 : 0);
        ar.redeclares = -1;
        if (!a.redeclaredEntity.empty()) {
          auto it = m_entityIndex.find(Lower(a.redeclaredEntity));
          if (it == m_entityIndex.end()) throw ExpressError("unknown entity " + a.redeclaredEntity, 0);
          ar.redeclares = it->second;
        }
        m_attrs.push_back(ar);
      }
    }
    row.attrCount = static_cast<std::uint32_t>(m_attrs.size()) - row.attrFirst;
    m_entities.push_back(row);
  }

  // Row of the explicit attribute of that name in the entity or a supertype, or -1.
  std::int32_t FindExplicit(std::int32_t entity, const std::string& name) const {
    const EntityRow& row = m_entities[static_cast<std::size_t>(entity)];
    const EntityDecl& e = m_s.entities[static_cast<std::size_t>(entity)];
    std::uint32_t k = row.attrFirst;
    for (int pass = 0; pass < 2; ++pass) {
      for (const AttrDecl& a : e.attrs) {
        if (a.derived != (pass == 1)) continue;
        if (!a.derived && a.redeclaredEntity.empty() && Lower(a.name) == Lower(name))
          return static_cast<std::int32_t>(k);
        ++k;
      }
    }
    for (const std::string& s : e.supertypes) {
      const std::int32_t found = FindExplicit(m_entityIndex.at(Lower(s)), name);
      if (found >= 0) return found;
    }
    return -1;
  }

  void Inverses(std::size_t i) {
    const EntityDecl& e = m_s.entities[i];
    EntityRow& row = m_entities[i];
    row.inverseFirst = static_cast<std::uint32_t>(m_inverses.size());
    for (const InverseDecl& inv : e.inverses) {
      auto it = m_entityIndex.find(Lower(inv.entity));
      if (it == m_entityIndex.end()) throw ExpressError("unknown entity " + inv.entity + " of inverse " + inv.name, 0);
      InverseRow ir{};
      ir.name = Str(inv.name);
      ir.entity = it->second;
      ir.attr = FindExplicit(it->second, inv.attr);
      if (ir.attr < 0) throw ExpressError("inverse " + e.name + "." + inv.name + ": no attribute " + inv.attr, 0);
      ir.form = inv.aggregate == "SET" ? kSet : inv.aggregate == "BAG" ? kBag : 0;
      ir.bound1 = 0;
      ir.bound2 = -1;
      if (!inv.bound1.empty()) {
        std::uint32_t unused = 0;
        SetBound(inv.bound1, ir.bound1, unused, *this);
        SetBound(inv.bound2, ir.bound2, unused, *this);
      }
      m_inverses.push_back(ir);
    }
    row.inverseCount = static_cast<std::uint32_t>(m_inverses.size()) - row.inverseFirst;
  }

  static std::string Escape(const std::string& s) {
    std::string r;
    for (char c : s) {
      if (c == '"' || c == '\\') r += '\\';
      if (c == '?') {
        r += "\\?";  // no trigraphs
        continue;
      }
      r += c;
    }
    return r;
  }

  static std::string Bound(std::int64_t v) {
    if (v == kBoundInfinite) return "kBoundInfinite";
    if (v == kBoundRuntime) return "kBoundRuntime";
    return std::to_string(v);
  }

  std::string Emit() {
    std::ostringstream out;
    const std::string schemaName = m_o.schemaName.empty() ? m_s.name : m_o.schemaName;
    out << TableWriter::Notice(m_s, m_o, "Schema tables");
    // The rules' labels go last into the pool, so that the offsets of the other texts do not depend on them.
    std::vector<std::uint32_t> labels;
    for (const RangeRow& r : m_ranges) labels.push_back(Str(r.label));
    out << "#include <cstdint>\n\n#include \"LibSdai/Registry.h\"\n#include \"LibSdai/SchemaInit.h\"\n"
           "#include \"SchemaTables.h\"\n\nnamespace {\n\nusing namespace SDAI::Tables;\n\n";
    out << "const char kStrings[] =\n";
    for (const std::string& s : m_pool) out << "    \"" << Escape(s) << "\\0\"\n";
    out << ";\n\n";
    out << "// name, form, flags, referent, bound1, bound2, bound1Text, bound2Text, first, count\n";
    out << "const TypeRow kTypes[] = {\n";
    for (const TypeRow& r : m_types) EmitType(out, r);
    for (const TypeRow& r : m_anonymousRows) EmitType(out, r);
    if (m_types.empty() && m_anonymousRows.empty()) out << "    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},\n";
    out << "};\n\n";
    out << "// name, flags, superFirst, superCount, attrFirst, attrCount, inverseFirst, inverseCount\n";
    out << "const EntityRow kEntities[] = {\n";
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
      const EntityRow& r = m_entities[i];
      out << "    {" << r.name << ", " << r.flags << ", " << r.superFirst << ", " << r.superCount << ", " << r.attrFirst
          << ", " << r.attrCount << ", " << r.inverseFirst << ", " << r.inverseCount << "},  // " << i << " "
          << m_s.entities[i].name << "\n";
    }
    out << "};\n\n";
    out << "// name, type, flags, redeclares\nconst AttrRow kAttrs[] = {\n";
    for (const AttrRow& r : m_attrs) {
      out << "    {" << r.name << ", " << r.type << ", " << r.flags << ", " << r.redeclares << "},\n";
    }
    if (m_attrs.empty()) out << "    {0, 0, 0, -1},\n";
    out << "};\n\n";
    out << "// name, entity, attr, form, bound1, bound2\nconst InverseRow kInverses[] = {\n";
    for (const InverseRow& r : m_inverses) {
      out << "    {" << r.name << ", " << r.entity << ", " << r.attr << ", " << r.form << ", " << Bound(r.bound1)
          << ", " << Bound(r.bound2) << "},\n";
    }
    if (m_inverses.empty()) out << "    {0, 0, 0, 0, 0, 0},\n";
    out << "};\n\n";
    out << "// type, flags, lower, upper, label\nconst RangeRow kRanges[] = {\n";
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
      const RangeRow& r = m_ranges[i];
      std::ostringstream limits;
      limits.precision(17);
      limits << r.lower << ", " << r.upper;
      out << "    {" << r.type << ", " << r.flags << ", " << limits.str() << ", " << labels[i] << "},  // "
          << m_s.types[r.type].name << "\n";
    }
    if (m_ranges.empty()) out << "    {0, 0, 0, 0, 0},\n";
    out << "};\n\n";
    out << "const std::int32_t kLists[] = {";
    for (std::size_t i = 0; i < m_lists.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << m_lists[i] << ",";
    if (m_lists.empty()) out << "\n    0,";
    out << "\n};\n\n";
    out << "const SchemaTables kTables = {kTablesVersion, \"" << Escape(schemaName)
        << "\", kStrings, sizeof kStrings,\n"
        << "    kTypes, " << (m_types.size() + m_anonymousRows.size()) << ", " << m_types.size() << ", kEntities, "
        << m_entities.size() << ", kAttrs, " << m_attrs.size() << ", kInverses, " << m_inverses.size() << ", kLists, "
        << m_lists.size() << ",\n    kRanges, " << m_ranges.size() << "};\n\n";
    out << "}  // namespace\n\n";
    if (!m_o.nameSpace.empty()) out << "namespace " << m_o.nameSpace << " {\n\n";
    out << "void " << m_o.initFunction << "(Registry& reg) {\n"
        << "  // Built on first use and kept to the end of the process: descriptors are shared by every registry.\n"
        << "  static const Schema* const schema = SDAI::Tables::BuildSchema(kTables).release();\n"
        << "  reg.AddSchema(*schema);\n}\n";
    if (!m_o.nameSpace.empty()) out << "\n}  // namespace " << m_o.nameSpace << "\n";
    return out.str();
  }

  static void EmitType(std::ostringstream& out, const TypeRow& r) {
    out << "    {" << r.name << ", " << r.form << ", " << r.flags << ", " << r.referent << ", " << Bound(r.bound1)
        << ", " << Bound(r.bound2) << ", " << r.bound1Text << ", " << r.bound2Text << ", " << r.first << ", " << r.count
        << "},";
    if (!r.comment.empty()) out << "  // " << r.comment;
    out << "\n";
  }

  const SchemaDecl& m_s;
  const TableOptions& m_o;
  std::map<std::string, std::int32_t> m_typeIndex;
  std::map<std::string, std::int32_t> m_entityIndex;
  std::map<std::string, std::uint32_t> m_strings;
  std::vector<std::string> m_pool;
  std::size_t m_poolSize = 0;
  std::vector<TypeRow> m_types;
  std::vector<TypeRow> m_anonymousRows;
  std::map<std::string, std::int32_t> m_anonymous;
  std::vector<EntityRow> m_entities;
  std::vector<AttrRow> m_attrs;
  std::vector<InverseRow> m_inverses;
  std::vector<RangeRow> m_ranges;
  std::vector<std::int32_t> m_lists;
};

}  // namespace

std::string TableWriter::Notice(const SchemaDecl& schema, const TableOptions& options, const std::string& title) {
  std::ostringstream out;
  const std::string schemaName = options.schemaName.empty() ? schema.name : options.schemaName;
  out << "// " << title << " of " << schemaName << ", generated by ExpressGen from the EXPRESS schema "
      << options.sourceName << ". Do not edit: regenerate.\n";
  out << "//\n";
  std::istringstream lines(options.attribution);
  for (std::string line; std::getline(lines, line);) out << "// " << line << "\n";
  if (options.keepLeadingRemark && !schema.leadingRemark.empty()) {
    out << "//\n// The notice of the source schema:\n//\n";
    std::istringstream remark(schema.leadingRemark);
    std::vector<std::string> remarkLines;
    for (std::string line; std::getline(remark, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
      remarkLines.push_back(line);
    }
    while (!remarkLines.empty() && remarkLines.front().empty()) remarkLines.erase(remarkLines.begin());
    while (!remarkLines.empty() && remarkLines.back().empty()) remarkLines.pop_back();
    for (const std::string& line : remarkLines) out << "//" << (line.empty() ? "" : "   ") << line << "\n";
  }
  out << "// clang-format off\n";
  return out.str();
}

std::string TableWriter::Write(const SchemaDecl& schema, const TableOptions& options) {
  return Writer(schema, options).Run();
}

}  // namespace EXPRESSGEN
