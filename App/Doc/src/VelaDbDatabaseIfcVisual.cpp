// The IFC database's visual data: building and deleting the meshes of products, the grid meshes of the main
// view and the measured values per representation item.
#include <unordered_map>
#include <unordered_set>

#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "App/VisualDataCreator.h"
#include "Lib3d/Base/Assert.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

void VelaDbDatabaseIfc::DeleteVisualData(const std::vector<STPIF::Instance*>& instances) {
  VelaMVDoc* doc = GetDocument() ? GetDocument()->GetVelaDoc() : nullptr;
  if (!doc || !m_stp) return;
  GL3D::Model* model = doc->GetModel();
  // Openings and the elements they void, both ways (the relations found through the index by entity, not by a
  // walk over the whole model).
  std::unordered_multimap<const STPIF::Instance*, STPIF::Instance*> voids;
  for (STPIF::Instance* instance : m_stp->GetDataInstMgr()->FindInstances(L"IfcRelVoidsElement", true)) {
    STPIF::Instance* opening = instance->GetInstance(L"RelatedOpeningElement");
    STPIF::Instance* element = instance->GetInstance(L"RelatingBuildingElement");
    if (!opening || !element) continue;
    voids.emplace(element, opening);
    voids.emplace(opening, element);
  }
  std::vector<ABSTRUCT::OBJECT*> sources;
  std::unordered_set<const ABSTRUCT::OBJECT*> taken;
  auto take = [&](ABSTRUCT::OBJECT* source) {
    if (taken.insert(source).second) sources.push_back(source);
  };
  std::unordered_set<const ABSTRUCT::OBJECT*> wanted;
  for (STPIF::Instance* instance : instances) {
    wanted.insert(instance);
    const auto [first, last] = voids.equal_range(instance);
    for (auto it = first; it != last; ++it) wanted.insert(it->second);
  }
  // The mesher draws every grid of the model in each run, also in a run over listed products: a listed
  // rebuild replaces the grids' meshes too, or each rebuild would add the grids once more.
  std::unordered_map<const STPIF::Entity*, bool> grids;  // by entity: whether it is a grid, asked once each
  auto isGrid = [&](const ABSTRUCT::OBJECT* source) {
    const auto* instance = dynamic_cast<const STPIF::Instance*>(source);
    if (!instance) return false;
    const auto [it, inserted] = grids.try_emplace(instance->GetEntity(), false);
    if (inserted) it->second = instance->IsDerivedFrom(L"IfcGrid");
    return it->second;
  };
  auto consider = [&](GL3D::MeshA* mesh) {
    if (mesh->IsDeleted() || !mesh->m_parent) return;
    if (instances.empty() ? dynamic_cast<STPIF::Instance*>(mesh->m_parent) != nullptr
                          : wanted.count(mesh->m_parent) > 0 || isGrid(mesh->m_parent))
      take(mesh->m_parent);
  };
  for (GL3D::Facet* facet : model->m_facets) consider(facet);
  for (GL3D::LineSegs* lines : model->m_lineSegs) consider(lines);
  if (sources.empty()) return;
  model->DeleteMeshes(sources);
  doc->OnMeshesDeleted(sources);
}

bool VelaDbDatabaseIfc::CreateVisualData(const std::vector<STPIF::Instance*>& products) {
  VelaMVDoc* doc = GetDocument() ? GetDocument()->GetVelaDoc() : nullptr;
  VisualDataCreator creator(m_stp, doc ? doc->GetModel() : nullptr);
  return ApplyVisualData(products, creator, creator.Mesh(products));
}

bool VelaDbDatabaseIfc::ApplyVisualData(const std::vector<STPIF::Instance*>& products, VisualDataCreator& creator,
                                        std::vector<LIBIFC::MesherIfcStepcodeResultA*> results) {
  VelaMVDoc* doc = GetDocument() ? GetDocument()->GetVelaDoc() : nullptr;
  // Nothing of the old display goes before the new one is there: a cancelled run keeps it.
  if (creator.IsCanceled()) {
    LIBIFC::DeleteMesherResults(results);
    PrintMessage(GetVelaMsg(L"MSG_CANCELED"));
    return false;
  }
  // The new meshes of a source whose old ones were selected are selected too.
  std::unordered_set<const ABSTRUCT::OBJECT*> selected;
  if (doc) {
    for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
      if (!mesh->IsDeleted() && mesh->m_state == GL3D::MeshA::kStateSelected) selected.insert(mesh->m_parent);
    }
  }
  DeleteVisualData(products);
  creator.CreateFromResults(std::move(results));
  for (const auto& [product, mesh] : creator.GetProductMeshes()) {
    if (selected.count(mesh->m_parent)) mesh->m_state = GL3D::MeshA::kStateSelected;
  }

  // The grids' meshes are the main 3D view's own.
  if (doc) {
    std::vector<GL3D::MeshA*> grids;
    for (const auto& [product, mesh] : creator.GetProductMeshes()) {
      if (product->IsDerivedFrom(L"IfcGrid")) grids.push_back(mesh);
    }
    doc->AddMainViewMeshes(grids);
    // The section planes of the document's views cap the new meshes.
    doc->OnMeshesRebuilt();
  }

  for (size_t kind = 0; kind < m_propertyMaps.size(); ++kind) {
    PropertyMap& map = m_propertyMaps[kind];
    const auto& measured = creator.GetMeasuredValues()[kind];
    if (products.empty()) {
      map.clear();
    } else {
      for (const auto& [item, value] : measured) map.erase(item);
    }
    map.insert(measured.begin(), measured.end());
  }
  if (!creator.GetMessages().empty()) ReportErrorsOfFile(GetFileName(), creator.GetMessages());
  return true;
}
