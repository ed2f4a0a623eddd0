// The maker of a model's visual data for one run: the mesher's results become hidden prototype meshes per
// representation item and visible, coloured, placed copies per product that share the prototypes' buffers; the
// items' solids, the products' placed solid copies and the measured values per item are collected beside them.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/Logger.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class Facet;
class LineSegs;
class MeshA;
class Model;
}  // namespace GL3D
namespace LIBIFC {
class MesherIfcStepcodeResultA;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF
namespace UTIL {
class ProgressBarIF1;
}

class VelaAuxIfcRep;

// Whether the graphics device draws from vertex and framebuffer objects (the display engine's check passes); true
// while no view has probed the device yet.
VELA_EXPORT bool IsGLSupported();

class VELA_EXPORT VisualDataCreator {
 public:
  class Imp;
  using Results = std::vector<LIBIFC::MesherIfcStepcodeResultA*>;
  // The measured values per representation item, by kind (volume, area, edge length, sweep length).
  using MeasuredValues = std::array<std::unordered_multimap<STPIF::Instance*, double>, 4>;

  // Over the STEP document (assertion "m_stp") and the display model (may be null: no meshes then); the
  // progress sink is the context's.
  VisualDataCreator(STPIF::STPHelper* stp, GL3D::Model* model);
  ~VisualDataCreator();
  VisualDataCreator(const VisualDataCreator&) = delete;
  VisualDataCreator& operator=(const VisualDataCreator&) = delete;

  // A run: the mesher over the products (Imp::Mesh), whether it was cancelled, the two passes over its results
  // (Imp::CreateFromResults).
  Results Mesh(const std::vector<STPIF::Instance*>& products);
  bool IsCanceled() const;
  void CreateFromResults(Results results);
  // What the run made: the products' visible copies, the measured values and the mesher's error lines.
  const std::unordered_multimap<STPIF::Instance*, GL3D::MeshA*>& GetProductMeshes() const;
  const MeasuredValues& GetMeasuredValues() const;
  const std::vector<CString>& GetMessages() const;

  // The implementation, for tests and benchmarks that drive its passes and read its records.
  Imp& GetImp() { return *m_imp; }

 private:
  Imp* m_imp;  // owned
};

class VELA_EXPORT VisualDataCreator::Imp : public UTIL::LoggerIF {
 public:
  using Results = VisualDataCreator::Results;

  Imp(STPIF::STPHelper* stp, GL3D::Model* model, UTIL::ProgressBarIF1* progress);
  ~Imp() override;
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // Runs the mesher over the products (empty: the whole model), in parallel with "UseMultiProcesser" on, on a
  // thread of its own while this thread hands its progress to the sink (see UTIL::ProgressRelay). The caller
  // owns the results; a cancelled run gives none.
  Results Mesh(const std::vector<STPIF::Instance*>& products);
  // Mesh, then the two passes.
  void Create(const std::vector<STPIF::Instance*>& products);
  // Pass 1 makes the items' prototypes from the mesh results; pass 2 takes the values, attaches the solids and
  // places the products' copies (the solid copies on several threads with "UseMultiProcesser" on). Every result
  // is deleted (a solid no one took with it).
  void CreateFromResults(Results results);
  // The copies of the item's prototypes for the product, visible, coloured and placed; with the product's solid
  // copy when the item has a solid. The product's earlier solids go the first time this run adds to them.
  void AddInstanceMeshes(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                         const GE3D::Matrix3d& placement);

  void LoggerIF_Log(const CString& message) override { m_messages.push_back(message); }
  // Whether the progress sink's cancel flag is set.
  bool IsCanceled() const;

  STPIF::STPHelper* m_stp;
  GL3D::Model* m_model;
  UTIL::ProgressBarIF1* m_progress;
  std::vector<CString> m_messages;
  std::unordered_multimap<STPIF::Instance*, GL3D::LineSegs*> m_itemLineSegs;
  std::unordered_multimap<STPIF::Instance*, GL3D::Facet*> m_itemFacets;
  std::unordered_map<STPIF::Instance*, VelaAuxIfcRep*> m_itemSolids;
  std::unordered_multimap<STPIF::Instance*, GL3D::MeshA*> m_productMeshes;
  MeasuredValues m_propertyMaps;

 private:
  struct SolidCopy;

  void Progress(size_t count, size_t total);
  // Asks for the product's placed copy of the item's solid (none when the item has no solid), made by the next
  // MakeSolidCopies; makes the product's auxiliary element when it has none.
  void AddSolidCopy(STPIF::Instance* product, STPIF::Instance* item, const GE3D::Matrix3d& placement);
  // Makes the copies asked for, on several threads when parallel and there are many, and appends each to its
  // product's solids in the order asked. A copy that fails is left out with one error line per product and item
  // (LogFailedCopy).
  void MakeSolidCopies(bool parallel);
  // Whether the product's copies of the item can take the placement: the display only moves, turns and mirrors copies.
  // A placement that scales or distorts gives one line per product and item, and no copy.
  bool CanPlace(STPIF::Instance* product, STPIF::Instance* item, const GE3D::Matrix3d& placement);
  // "IFC Instance id=[<product>]. Entity Type=[<type>]. Error=[The solid of #<item> cannot be placed here: <why>]"
  // among the run's messages.
  void LogFailedCopy(const SolidCopy& copy);
  // The product's visible, coloured and placed copies of the item's prototypes; a copy beyond the drawing bound
  // (GL3D::kDrawingBound) gives one line for the product.
  void AddMeshCopies(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                     const GE3D::Matrix3d& placement);

  std::unordered_set<STPIF::Instance*> m_solidsRenewed;
  std::set<std::pair<const STPIF::Instance*, const STPIF::Instance*>> m_unplaceable;  // reported (product, item)
  std::unordered_set<const STPIF::Instance*> m_farProducts;  // reported beyond the drawing bound
  std::vector<SolidCopy> m_solidCopies;
};
