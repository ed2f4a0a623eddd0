// Figures of one mesher run for benchmarks and model sweeps: the products drawn, triangles, and the error
// lines grouped by message with the unsupported kinds apart.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace LIBIFC {

struct MesherRunSummary {
  std::size_t products = 0;        // live IfcElement, IfcSite and IfcSpace instances of the model
  std::size_t productsMeshed = 0;  // IfcElement and IfcSite products, openings left out, showing a triangle
  std::size_t spacesMeshed = 0;    // IfcSpace products showing a triangle
  std::size_t triangles = 0;       // in the mesh records (each mesh once, however often it is shown)
  std::size_t errors = 0;          // error lines that are not about an unsupported kind
  std::size_t unsupported = 0;     // lines of kNotSupported and "No support..."
  std::map<std::string, std::size_t> errorGroups;        // message (ids left out) -> lines
  std::map<std::string, std::size_t> unsupportedGroups;  // entity type and message -> lines
};

// The error line's text for an item of a kind the mesher does not build.
constexpr const wchar_t* kNotSupported = L"Items of this kind are not supported: it is not drawn.";

// Whether an error line tells of a kind the mesher does not build.
inline bool IsUnsupportedLine(const std::string& line) {
  return line.find("Items of this kind are not supported") != std::string::npos ||
         line.find("No support") != std::string::npos;
}

// The line without its numbers after '#' or inside "id=[...]": lines of one cause fall into one group.
inline std::string ErrorLineGroup(const std::string& line) {
  std::string group;
  for (std::size_t k = 0; k < line.size(); ++k) {
    group += line[k];
    const bool numberFollows = line[k] == '#' || (line[k] == '[' && k >= 3 && line.compare(k - 3, 3, "id=") == 0);
    if (!numberFollows) continue;
    while (k + 1 < line.size() && line[k + 1] >= '0' && line[k + 1] <= '9') ++k;
    group += 'N';
  }
  return group;
}

inline MesherRunSummary SummarizeMesherRun(const STPIF::STPHelper& model,
                                           const std::vector<MesherIfcStepcodeResultA*>& records,
                                           const std::vector<CString>& errorLines) {
  MesherRunSummary summary;
  std::unordered_set<const STPIF::Instance*> withTriangles;
  for (const MesherIfcStepcodeResultA* record : records) {
    const auto* mesh = dynamic_cast<const MesherIfcStepcodeResultMesh*>(record);
    if (mesh == nullptr || mesh->vertices.empty()) continue;
    withTriangles.insert(mesh->IfcShapeRepresentationItem);
    summary.triangles += mesh->vertices.size() / 9;
  }
  std::unordered_set<const STPIF::Instance*> shown;
  for (const MesherIfcStepcodeResultA* record : records) {
    const auto* instance = dynamic_cast<const MesherIfcStepcodeResultInstance*>(record);
    if (instance != nullptr && withTriangles.count(instance->IfcShapeRepresentationItem) != 0) {
      shown.insert(instance->IfcElement);
    }
  }
  // Entity tests once per entity type: 0 none, 1 element or site, 2 opening, 3 space.
  std::unordered_map<const STPIF::Entity*, int> kinds;
  for (const STPIF::STPInstMgr::Pair& pair : model.GetDataInstMgr()->GetInstances()) {
    const STPIF::Instance* inst = pair.second;
    if (inst == nullptr || inst->IsDeleted()) continue;
    auto found = kinds.find(inst->GetEntity());
    if (found == kinds.end()) {
      int kind = 0;
      if (inst->IsDerivedFrom(L"IfcSpace")) {
        kind = 3;
      } else if (inst->IsDerivedFrom(L"IfcFeatureElementSubtraction")) {
        kind = 2;
      } else if (inst->IsDerivedFrom(L"IfcElement") || inst->IsDerivedFrom(L"IfcSite")) {
        kind = 1;
      }
      found = kinds.emplace(inst->GetEntity(), kind).first;
    }
    if (found->second == 0) continue;
    ++summary.products;
    if (shown.count(inst) == 0) continue;
    if (found->second == 1) ++summary.productsMeshed;
    if (found->second == 3) ++summary.spacesMeshed;
  }
  for (const CString& wide : errorLines) {
    const std::string line = PLATFORM::WideToUtf8(wide.View());
    if (IsUnsupportedLine(line)) {
      ++summary.unsupported;
      ++summary.unsupportedGroups[ErrorLineGroup(line)];
    } else {
      ++summary.errors;
      ++summary.errorGroups[ErrorLineGroup(line)];
    }
  }
  return summary;
}

}  // namespace LIBIFC
