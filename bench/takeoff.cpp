// The quantity take-off of a whole model, as the take-off tables compute it. Opens the model as the application
// does (the document and its visual data from the mesher's run, without windows), then builds every table: doors,
// windows, the five structural types and spaces, each over its own lookups as a builder does. Prints one JSON
// line: file, open_ms, mesh_ms, takeoff_ms (all tables), base_ms, takeoff_over_base, rows, rss_mb. The baseline is
// the least any take-off does: each table's elements collected and each element's items asked for, once.
// With --dump it prints instead one JSON line per row of every table: table, id, items (the entity names of the
// element's items) and each column by its caption (reals as numbers, texts as strings); bench/compare-takeoff.sh
// reads these.
//   takeoff FILE [--dump]

#include "App/TakeOff.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "BenchClock.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace {

using Builder = std::function<TakeOffTable(const TakeOffContext&)>;

// Every table, with the entity its rows are.
struct Table {
  CString entity;
  Builder build;
};

std::vector<Table> Tables() {
  std::vector<Table> tables = {
      {L"IfcDoor", [](const TakeOffContext& c) { return c.BuildDoorWindow(L"Door", L"IfcDoor"); }},
      {L"IfcWindow", [](const TakeOffContext& c) { return c.BuildDoorWindow(L"Window", L"IfcWindow"); }},
      {L"IfcSpace", [](const TakeOffContext& c) { return c.BuildSpace(); }},
  };
  for (const CString& word : TakeOffElementTypes()) {
    tables.push_back({L"Ifc" + word, [word](const TakeOffContext& c) { return c.BuildElementType(word); }});
  }
  return tables;
}

std::string Json(const CString& text) {
  std::string out = "\"";
  for (const char c : PLATFORM::WideToUtf8(text.View())) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void Dump(const TakeOffContext& context, const TakeOffTable& table, STPIF::STPHelper* stp) {
  for (const GridRec* row : table.data->m_recs) {
    std::string line = "{\"table\":" + Json(table.name) + ",\"id\":" + std::to_string(row->m_key) + ",\"items\":[";
    const STPIF::Instance* element = stp->FindInstanceById(row->m_key);
    try {
      bool first = true;
      for (const STPIF::Instance* item : context.GetItems(element)) {
        if (!first) line += ',';
        line += Json(item->GetEntName());
        first = false;
      }
    } catch (const VelaNotFound&) {
    }
    line += "]";
    for (std::size_t column = 0; column < row->m_recs.size() && column < table.header.size(); ++column) {
      line += ',';
      line += Json(table.header[column].first);
      line += ':';
      const PSET::Property* cell = row->m_recs[column];
      if (const auto* real = dynamic_cast<const PSET::PropertyReal*>(cell); real && std::isfinite(real->GetValue())) {
        char number[40];
        std::snprintf(number, sizeof(number), "%.17g", real->GetValue());
        line += number;
      } else {
        line += Json(GetGridCellText(cell));
      }
    }
    std::printf("%s}\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: takeoff FILE [--dump]\n");
    return 2;
  }
  const bool dump = argc > 2 && std::strcmp(argv[2], "--dump") == 0;
  const std::string file = std::filesystem::absolute(argv[1]).string();
  VelaTestContext app;
  UTIL::GlobalObjects displayObjects;  // the display engine's, so that the item meshes are made
  GL3D::JoinGlobalObjects(displayObjects);
  displayObjects.Build();

  int status = 0;
  const auto t0 = std::chrono::steady_clock::now();
  VelaDbDocument* document = app.OpenDocument(PLATFORM::FromNativePath(file));
  auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
  if (!database) {
    std::fprintf(stderr, "takeoff: cannot open %s\n", file.c_str());
    status = 1;
  } else {
    document->GetVelaDoc()->m_velaDocument = document;
    const auto t1 = std::chrono::steady_clock::now();
    database->CreateVisualData({});
    const auto t2 = std::chrono::steady_clock::now();
    STPIF::STPHelper* stp = database->m_stp;
    const GL3D::Model* display = document->GetVelaDoc()->GetModel();

    std::size_t rows = 0;
    for (const Table& table : Tables()) {
      const TakeOffContext context(stp, *database, display);
      const TakeOffTable result = table.build(context);
      rows += result.data->m_recs.size();
      if (dump) Dump(context, result, stp);
    }
    const auto t3 = std::chrono::steady_clock::now();

    std::size_t asked = 0;
    {
      const TakeOffContext context(stp, *database, display);
      const auto b0 = std::chrono::steady_clock::now();
      for (const Table& table : Tables()) {
        for (const STPIF::Instance* element : context.CollectElements(table.entity)) {
          try {
            asked += context.GetItems(element).size();
          } catch (const VelaNotFound&) {
          }
        }
      }
      const auto b1 = std::chrono::steady_clock::now();
      const double base = BENCH::Ms(b0, b1);
      if (!dump) {
        std::printf(
            "{\"tool\":\"takeoff\",\"file\":\"%s\",\"open_ms\":%.1f,\"mesh_ms\":%.1f,\"takeoff_ms\":%.1f,"
            "\"base_ms\":%.1f,\"takeoff_over_base\":%.2f,\"rows\":%zu,\"items\":%zu,\"rss_mb\":%ld}\n",
            file.c_str(), BENCH::Ms(t0, t1), BENCH::Ms(t1, t2), BENCH::Ms(t2, t3), base,
            base > 0 ? BENCH::Ms(t2, t3) / base : 0.0, rows, asked, BENCH::PeakRssMb());
      }
    }
  }
  std::fflush(stdout);
  displayObjects.Release();
  return status;
}
