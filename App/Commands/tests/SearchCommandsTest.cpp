// The property search over a small model: names with and without case, regular expressions in lower case and
// with escapes, values (a real passes, a label is compared), a property in two sets, an enumerated property, a
// set related to three objects, a deleted object, the hyperlink sets, the table titles, a pattern that does not
// compile, and a megabyte value that neither crashes nor hangs the search. On duplex.ifc the indexed search
// gives the rows, in the order, of a search that walks every set and relation for each property.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "App/GridData.h"
#include "App/VelaCommandViewSearch.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"

namespace {

// A row as texts: the seven cells' texts.
using Row = std::vector<std::wstring>;

class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    m_context.m_openTable = [this](const CString& name, const std::vector<std::pair<CString, int>>& columns,
                                   const std::vector<std::vector<PSET::Property*>>& rows,
                                   const std::vector<std::int64_t>& keys) {
      m_name = name;
      m_columns = columns;
      m_rows.clear();
      for (const auto& cells : rows) {
        Row row;
        for (const PSET::Property* cell : cells) row.emplace_back(GetGridCellText(cell).GetString());
        m_rows.push_back(row);
      }
      m_keys = keys;
      ++m_opened;
    };
  }
  void Open(const std::filesystem::path& path) {
    ASSERT_NE(nullptr, m_context.OpenDocument(PLATFORM::FromNativePath(path.string())));
  }
  void OpenFixture() { Open(std::filesystem::path(KESTREL_TEST_DATA_DIR) / "search.ifc"); }

  // Runs a search of the next title; the keys of its rows.
  std::vector<std::int64_t> Search(const wchar_t* pset, const wchar_t* name, const wchar_t* value, bool regular,
                                   bool caseSensitive) {
    SearchCriteria criteria;
    criteria.m_title = NextPropertySearchTitle();
    criteria.m_psetName = pset;
    criteria.m_propName = name;
    criteria.m_propValue = value;
    criteria.m_regularExpression = regular;
    criteria.m_caseSensitive = caseSensitive;
    _CmdSearchByProperty(criteria);
    return m_keys;
  }

  VelaTestContext m_context;
  CString m_name;
  std::vector<std::pair<CString, int>> m_columns;
  std::vector<Row> m_rows;
  std::vector<std::int64_t> m_keys;
  int m_opened = 0;
};

TEST_F(SearchTest, TheHitsOfTheCriteriaInTheirOrder) {
  OpenFixture();
  using Keys = std::vector<std::int64_t>;
  const struct {
    const char* what;
    const wchar_t* pset;
    const wchar_t* name;
    const wchar_t* value;
    bool regular, caseSensitive;
    Keys keys;
  } cases[] = {
      // Ordered by type, set and property name ("WIDTH" before "width"); one relation to three walls: three rows.
      {"WIDTH without case", L"", L"WIDTH", L"", false, false, Keys{13, 13, 10, 11, 12}},
      {"WIDTH with case", L"", L"WIDTH", L"", false, true, Keys{13}},
      {"a regular expression in lower case", L"", L"wid", L"", true, false, Keys{13, 13, 10, 11, 12}},
      {"a regular expression with case", L"", L"^wid", L"", true, true, Keys{13}},
      // A value pattern is compared with the text the table shows: the labels, the real as "2.500000" (and
      // "2.5"), the boolean as "TRUE", the integer as "3"; a property without a value (the enumerated one has no
      // NominalValue, "Empty" a null one) matches no value pattern.
      {"a label value", L"", L"", L"concrete", false, false, Keys{13, 13}},
      {"a label value with case", L"", L"", L"concrete", false, true, Keys{}},
      {"a real as typed", L"", L"", L"2.5", false, false, Keys{10, 11, 12}},
      {"a real as shown", L"", L"", L"2.500000", false, true, Keys{10, 11, 12}},
      {"a real found by a regular expression", L"", L"", L"^2\\.5", true, false, Keys{10, 11, 12}},
      {"a boolean", L"", L"", L"true", false, false, Keys{14}},
      {"a boolean with case", L"", L"", L"TRUE", false, true, Keys{14}},
      {"an integer", L"", L"", L"3", false, false, Keys{14}},
      {"a value nothing has", L"", L"", L"zzqqxx", false, false, Keys{}},
      {"a value nothing has, as a regular expression", L"", L"", L"zzqqxx", true, false, Keys{}},
      {"a property without a value and no value pattern", L"", L"Empty", L"", false, false, Keys{14}},
      {"a property without a value and any value pattern", L"", L"Empty", L".*", true, false, Keys{}},
      // \d keeps its meaning without case sensitivity: "Room 12", the real and the integer, not every text
      // without digits.
      {"\\d+ without case", L"", L"", L"\\d+", true, false, Keys{14, 13, 10, 11, 12}},
      // In two sets: under the first set in model order that passes the set test.
      {"a property in two sets", L"", L"Shared", L"", false, false, Keys{10, 11, 12}},
      {"the second set by name", L"pset_a", L"Shared", L"", false, false, Keys{13}},
      // No NominalValue: no value pattern passes it.
      {"an enumerated value", L"", L"Finish", L"anything", false, false, Keys{}},
      {"an enumerated value without a value pattern", L"", L"Finish", L"", false, false, Keys{13}},
      {"nothing", L"", L"Depth", L"", false, false, Keys{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.keys, Search(c.pset, c.name, c.value, c.regular, c.caseSensitive));
  }
  EXPECT_EQ(static_cast<int>(std::size(cases)), m_opened) << "an empty result opens its table too";
}

TEST_F(SearchTest, TheTableShowsTheSevenColumns) {
  OpenFixture();
  Search(L"", L"width", L"", false, false);
  const std::vector<std::pair<CString, int>> columns = {
      {L"Related object type name", 150}, {L"PropertySet Name", 200},    {L"Property Name", 150},
      {L"Property Value", 150},           {L"#id(IfcPropertySet)", 100}, {L"#id(IfcProperty)", 100},
      {L"#id(Related object)", 100}};
  EXPECT_EQ(columns, m_columns);
  ASSERT_EQ(5u, m_rows.size());
  EXPECT_EQ((Row{L"IfcSlab", L"Pset_A", L"WIDTH", L"Room 12", L"#31", L"#22", L"#13"}), m_rows[0]);
  EXPECT_EQ((Row{L"IfcSlab", L"Pset_A", L"width", L"Concrete", L"#31", L"#21", L"#13"}), m_rows[1]);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(L"2.500000", m_rows[i][3]);
    EXPECT_EQ(L"#30", m_rows[i][4]);
    EXPECT_EQ(L"#20", m_rows[i][5]);
  }
  Search(L"", L"Finish", L"", false, false);
  ASSERT_EQ(1u, m_rows.size());
  EXPECT_EQ(L"", m_rows[0][3]);
}

TEST_F(SearchTest, DeletedObjectsGiveNoRows) {
  OpenFixture();
  STPIF::STPHelper* stp = GetSTPHelper();
  stp->DeleteInstances({stp->FindInstanceById(11)});
  EXPECT_EQ((std::vector<std::int64_t>{10, 12}), Search(L"", L"Width", L"", false, true));
}

TEST_F(SearchTest, HyperlinksAndTitles) {
  OpenFixture();
  const SearchCriteria links = MakeHyperLinkSearchCriteria();
  EXPECT_EQ(0, links.m_title.Find(L"HyperLink#"));
  _CmdSearchByProperty(links);
  EXPECT_EQ(links.m_title, m_name);
  EXPECT_EQ((std::vector<std::int64_t>{14}), m_keys) << "the set named Pset_... matches PSet_...";
  EXPECT_EQ((Row{L"IfcDoor", L"Pset_Kestrel_HyperLink", L"URL", L"http://example.org/a", L"#32", L"#26", L"#14"}),
            m_rows.at(0));
  // Each kind counts on its own, from where it stood.
  const int links0 = std::stoi(links.m_title.Mid(10).Str());
  const CString first = NextPropertySearchTitle();
  const CString second = NextPropertySearchTitle();
  EXPECT_EQ(std::stoi(first.Mid(7).Str()) + 1, std::stoi(second.Mid(7).Str()));
  EXPECT_EQ(0, second.Find(L"Search#"));
  EXPECT_EQ(CString(L"HyperLink#") + CString(std::to_wstring(links0 + 1).c_str()), NextHyperLinkSearchTitle());
}

TEST_F(SearchTest, APatternThatDoesNotCompileOpensNoTable) {
  OpenFixture();
  try {
    Search(L"", L"(ab", L"", true, false);
    ADD_FAILURE() << "no error";
  } catch (const CString& text) {
    EXPECT_EQ(0, text.Find(L"[(ab]\r\n")) << PLATFORM::WideToUtf8(text.View());
  }
  EXPECT_EQ(0, m_opened);
}

// A property value of a megabyte: each search ends, with an answer or with the bound's error naming the property.
TEST_F(SearchTest, AMegabyteValueNeitherCrashesNorHangsTheSearch) {
  std::ifstream in(std::filesystem::path(KESTREL_TEST_DATA_DIR) / "search.ifc");
  std::stringstream text;
  text << in.rdbuf();
  std::string model = text.str();
  const std::string big = "#27=IFCPROPERTYSINGLEVALUE('Big',$,IFCTEXT('" + std::string(1 << 20, 'a') + "'),$);\n" +
                          "#33=IFCPROPERTYSET('p33',$,'Pset_Big',$,(#27));\n" +
                          "#43=IFCRELDEFINESBYPROPERTIES('r43',$,$,$,(#13),#33);\n";
  model.insert(model.find("ENDSEC;\nEND-ISO"), big);
  const std::filesystem::path path =
      std::filesystem::path(PLATFORM::WideToUtf8(m_context.GetFolder().View())) / "big.ifc";
  std::ofstream(path) << model;
  Open(path);
  for (const wchar_t* pattern : {L".*x", L"(a+)+$", L"^a+$"}) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(pattern));
    try {
      const std::vector<std::int64_t> keys = Search(L"", L"Big", pattern, true, true);
      EXPECT_TRUE(keys.empty() || keys == std::vector<std::int64_t>{13});
    } catch (const GE3D::Exception& e) {
      EXPECT_NE(-1, e.GetMessage().Find(L"#27")) << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
  }
  EXPECT_EQ((std::vector<std::int64_t>{13}), Search(L"", L"Big", L"^a+$", true, true));
}

// The search as the literal walk: for each property, every set in model order until one holds it and passes the
// set test, then every relation of the model; the rows as texts, unordered.
std::vector<Row> LiteralSearch(STPIF::STPHelper* stp, const SearchCriteria& criteria) {
  std::vector<STPIF::Instance*> sets, relations, properties;
  for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted()) continue;
    if (instance->IsDerivedFrom(L"IfcPropertySet")) sets.push_back(instance);
    if (instance->IsDerivedFrom(L"IfcRelDefinesByProperties")) relations.push_back(instance);
    if (instance->IsDerivedFrom(L"IfcProperty")) properties.push_back(instance);
  }
  const auto name = [](STPIF::Instance* i) { return i->IsNull(L"Name") ? CString() : i->GetStr(L"Name"); };
  const auto id = [](STPIF::Instance* i) { return L"#" + std::to_wstring(i->GetId()); };
  std::vector<Row> rows;
  for (STPIF::Instance* property : properties) {
    if (!MatchSearchText(criteria, name(property), criteria.m_propName)) continue;
    std::unique_ptr<PSET::Property> value;
    if (property->HasAttr(L"NominalValue")) {
      AttributeMap map = GetAttributeMap(stp, property);
      if (map.count(L"NOMINALVALUE")) value = std::move(map[L"NOMINALVALUE"]);
    }
    if (!MatchPropertyValue(criteria, value.get())) continue;
    for (STPIF::Instance* set : sets) {
      bool holds = false;
      for (STPIF::Instance* held : set->GetInstances(L"HasProperties")) holds = holds || held == property;
      if (!holds) continue;
      if (!criteria.m_psetName.IsEmpty() && !MatchSearchText(criteria, name(set), criteria.m_psetName)) continue;
      for (STPIF::Instance* relation : relations) {
        if (relation->GetInstance(L"RelatingPropertyDefinition") != set) continue;
        for (STPIF::Instance* related : relation->GetInstances(L"RelatedObjects")) {
          if (related->IsDeleted()) continue;
          rows.push_back({related->GetEntName().Str(), name(set).Str(), name(property).Str(),
                          GetGridCellText(value.get()).Str(), id(set), id(property), id(related)});
        }
      }
      break;
    }
  }
  return rows;
}

TEST_F(SearchTest, TheIndexedSearchListsWhatTheLiteralOneDoesOnDuplex) {
  const std::filesystem::path duplex = LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR) / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(duplex), "the shared model " + duplex.string());
  Open(duplex);
  for (const auto& [name, value, regular] :
       {std::tuple{L"Reference", L"", false}, std::tuple{L"area|volume", L"", true}, std::tuple{L"", L"Roof", true}}) {
    SCOPED_TRACE(PLATFORM::WideToUtf8(name));
    SearchCriteria criteria;
    criteria.m_title = NextPropertySearchTitle();
    criteria.m_propName = name;
    criteria.m_propValue = value;
    criteria.m_regularExpression = regular;
    _CmdSearchByProperty(criteria);
    std::vector<Row> literal = LiteralSearch(GetSTPHelper(), criteria);
    EXPECT_FALSE(literal.empty());
    std::vector<Row> indexed = m_rows;
    // The table's order is by type, set and property name, equal ones in the order found: the literal rows in
    // the same stable order.
    std::stable_sort(literal.begin(), literal.end(), [](const Row& a, const Row& b) {
      return std::tie(a[0], a[1], a[2]) < std::tie(b[0], b[1], b[2]);
    });
    EXPECT_EQ(literal, indexed);
    // A value pattern lists only the values that contain it, as the table shows them.
    for (const Row& row : indexed) {
      if (*value) {
        EXPECT_NE(CString(row[3].c_str()).MakeUpper().Find(CString(value).MakeUpper()), -1) << row[3];
      }
    }
  }
}

}  // namespace
