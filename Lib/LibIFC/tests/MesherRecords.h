// What the mesher tests share: the records of a run owned (solids deleted with them) and looked at by kind, and
// a mesher over a fixture that builds single items and reads their shapes, quantities and error lines.
#pragma once

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Lib3d/Util/Logger.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "Solid/SolidA.h"
#include "TestSupport.h"

namespace LIBIFCTEST {

// A logger that keeps the lines it is given.
class RecordingLogger : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString& message) override { m_lines.push_back(Narrow(message)); }
  std::vector<std::string> m_lines;
};

// The records of a run, owned; solids deleted with them.
class MesherRecords {
 public:
  MesherRecords() = default;
  explicit MesherRecords(std::vector<LIBIFC::MesherIfcStepcodeResultA*> records) : m_list(std::move(records)) {}
  MesherRecords(const MesherRecords&) = delete;
  MesherRecords& operator=(const MesherRecords&) = delete;
  ~MesherRecords() { LIBIFC::DeleteMesherResults(m_list); }

  const std::vector<LIBIFC::MesherIfcStepcodeResultA*>& List() const { return m_list; }

  template <class T>
  std::vector<const T*> Of() const {
    std::vector<const T*> found;
    for (const LIBIFC::MesherIfcStepcodeResultA* record : m_list) {
      if (const auto* typed = dynamic_cast<const T*>(record)) found.push_back(typed);
    }
    return found;
  }
  // The keys of the mesh records.
  std::set<std::int64_t> MeshKeys() const {
    std::set<std::int64_t> keys;
    for (const auto* mesh : Of<LIBIFC::MesherIfcStepcodeResultMesh>()) {
      keys.insert(mesh->IfcShapeRepresentationItem->GetId());
    }
    return keys;
  }
  // The mesh records of a key.
  std::vector<const LIBIFC::MesherIfcStepcodeResultMesh*> MeshesOf(std::int64_t key) const {
    std::vector<const LIBIFC::MesherIfcStepcodeResultMesh*> meshes;
    for (const auto* mesh : Of<LIBIFC::MesherIfcStepcodeResultMesh>()) {
      if (mesh->IfcShapeRepresentationItem->GetId() == key) meshes.push_back(mesh);
    }
    return meshes;
  }
  // (product, key) of every instance record, in list order.
  std::vector<std::pair<std::int64_t, std::int64_t>> Instances() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (const auto* instance : Of<LIBIFC::MesherIfcStepcodeResultInstance>()) {
      pairs.emplace_back(instance->IfcElement->GetId(), instance->IfcShapeRepresentationItem->GetId());
    }
    return pairs;
  }
  // The values of the quantity kind recorded for the key, in list order.
  std::vector<double> Props(std::int32_t kind, std::int64_t key) const {
    std::vector<double> values;
    for (const auto* prop : Of<LIBIFC::MesherIfcStepcodeResultProp>()) {
      if (prop->kind == kind && prop->IfcShapeRepresentationItem->GetId() == key) values.push_back(prop->value);
    }
    return values;
  }

 private:
  std::vector<LIBIFC::MesherIfcStepcodeResultA*> m_list;
};

inline double ShapeVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

inline double ShapeArea(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

inline std::size_t CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  std::size_t count = 0;
  for (TopExp_Explorer explorer(shape, kind); explorer.More(); explorer.Next()) ++count;
  return count;
}

// Expects the error lines to hold the part, or to be empty when the part is.
inline void ExpectLine(const std::string& lines, const char* part) {
  if (*part == '\0') {
    EXPECT_EQ("", lines);
  } else {
    EXPECT_NE(std::string::npos, lines.find(part)) << lines;
  }
}

// A mesher over a fixture model, for tests of single items: the items' shapes built one by one as the first
// pass builds them, boolean results as the second pass does.
class MesherOnFixture {
 public:
  explicit MesherOnFixture(const std::string& fixture) : m_model(OpenFixture(fixture)) {}

  LIBIFC::MesherIfcStepcode::Imp& Imp() { return *m_mesher.m_imp; }
  STPIF::STPHelper& Model() { return *m_model; }

  // The item's shape built by the first pass (a boolean result by the second); null when it has none.
  TopoDS_Shape Build(std::int64_t id) {
    STPIF::Instance* item = Id(*m_model, id);
    if (item == nullptr) return {};
    Imp().RunLogged(item, [&] {
      if (item->IsDerivedFrom(L"IfcBooleanResult")) {
        Imp().CreateOccShapes_Boolean(item);
      } else {
        Imp().CreateOccShapes(item);
      }
    });
    return Imp().FindMapRepShape(item);
  }
  // The error lines so far, one a line.
  std::string Lines() const {
    std::string lines;
    for (const CString& line : m_mesher.m_imp->m_errorLines) lines += Narrow(line) + "\n";
    return lines;
  }
  // The value of the quantity kind recorded for the item; none when there is no such record.
  std::optional<double> Prop(std::int32_t kind, std::int64_t id) const {
    for (const LIBIFC::MesherIfcStepcodeResultA* record : m_mesher.m_imp->m_results) {
      const auto* prop = dynamic_cast<const LIBIFC::MesherIfcStepcodeResultProp*>(record);
      if (prop != nullptr && prop->kind == kind && prop->IfcShapeRepresentationItem->GetId() == id) return prop->value;
    }
    return std::nullopt;
  }

 private:
  Definitions m_definitions;
  std::unique_ptr<STPIF::STPHelper> m_model;
  LIBIFC::MesherIfcStepcode m_mesher{m_model.get(), false, nullptr, nullptr};
};

}  // namespace LIBIFCTEST
