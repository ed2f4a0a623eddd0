// The property search of a whole model, as the search command runs it up to the finished table model (GridData).
// Opens the model as the application does (the document with its project tree, without windows: open_ms), then
// times a search of the property name "Volume" and a search of a property value, a label text of the model (the
// first text value of a property in model order, "none" for a model without one, or VALUE), each the median of
// three runs. Prints one JSON line:
// file, instances, open_ms, name_ms, name_rows, value, value_ms, value_rows, ratio (the slower search over
// open_ms) and rss_mb.
//   search FILE [VALUE]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/GridData.h"
#include "App/VelaCommandViewSearch.h"
#include "App/VelaDbDocument.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTestContext.h"
#include "BenchClock.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The first property value of the model that the value search compares as a text (a label, an identifier ...).
CString FirstTextValue(STPIF::STPHelper* stp) {
  for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted() || !instance->IsDerivedFrom(L"IfcPropertySingleValue")) continue;
    AttributeMap attributes = GetAttributeMap(stp, instance);
    const auto found = attributes.find(L"NOMINALVALUE");
    if (found == attributes.end()) continue;
    for (const CString& text : PropertyValueTexts(found->second.get())) {
      if (!text.IsEmpty()) return text;
    }
  }
  return CString();
}

// The search's milliseconds (median of three) and the rows of its table model.
std::pair<double, std::size_t> Time(const SearchCriteria& criteria) {
  std::vector<double> runs;
  std::size_t rows = 0;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::unique_ptr<GridData> data = SearchByProperty(criteria);
    runs.push_back(BENCH::Ms(t0, std::chrono::steady_clock::now()));
    rows = data->m_recs.size();
  }
  return {BENCH::Median(runs), rows};
}

std::string JsonText(const CString& text) {
  std::string out;
  for (const char c : PLATFORM::WideToUtf8(text.View())) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search FILE [VALUE]\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).string();
  VelaTestContext app;
  const auto t0 = std::chrono::steady_clock::now();
  VelaDbDocument* document = app.OpenDocument(PLATFORM::FromNativePath(file));
  const double openMs = BENCH::Ms(t0, std::chrono::steady_clock::now());
  if (!document) {
    std::fprintf(stderr, "search: cannot open %s\n", file.c_str());
    return 1;
  }
  STPIF::STPHelper* stp = GetSTPHelper();

  SearchCriteria byName;
  byName.m_title = L"Search#0";
  byName.m_propName = L"Volume";
  const auto [nameMs, nameRows] = Time(byName);

  SearchCriteria byValue;
  byValue.m_title = L"Search#1";
  byValue.m_propValue = argc > 2 ? CString(PLATFORM::Utf8ToWide(argv[2]).c_str()) : FirstTextValue(stp);
  if (byValue.m_propValue.IsEmpty()) byValue.m_propValue = L"none";
  const auto [valueMs, valueRows] = Time(byValue);

  const double slower = nameMs > valueMs ? nameMs : valueMs;
  std::printf(
      "{\"tool\":\"search\",\"file\":\"%s\",\"instances\":%zu,\"open_ms\":%.1f,\"name_ms\":%.1f,\"name_rows\":%zu,"
      "\"value\":\"%s\",\"value_ms\":%.1f,\"value_rows\":%zu,\"ratio\":%.3f,\"rss_mb\":%ld}\n",
      file.c_str(), stp->GetDataInstMgr()->GetInstances().size(), openMs, nameMs, nameRows,
      JsonText(byValue.m_propValue).c_str(), valueMs, valueRows, openMs > 0 ? slower / openMs : 0.0,
      BENCH::PeakRssMb());
  std::fflush(stdout);
  return 0;
}
