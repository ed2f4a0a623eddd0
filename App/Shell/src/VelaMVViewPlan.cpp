// The plan view.
#include "App/VelaMVViewPlan.h"

#include <algorithm>
#include <optional>

#include "App/VelaAux.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibIFC/EditRules.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "Solid/FaceA.h"
#include "Solid/MkSolid.h"

wxIMPLEMENT_DYNAMIC_CLASS(VelaMVViewPlan, VelaMVViewSection);

namespace {

// The engine's view direction from the top.
constexpr int kViewTop = 6;

}  // namespace

VelaMVViewPlan::VelaMVViewPlan() = default;
VelaMVViewPlan::~VelaMVViewPlan() = default;

std::optional<GE3D::Matrix3d> VelaMVViewPlan::PlaneView() const { return GL3D::GLViewPortA::ViewRotation(kViewTop); }

std::vector<STPIF::Instance*> VelaMVViewPlan::StoreyGrids(const STPIF::Instance* storey) {
  std::vector<STPIF::Instance*> grids;
  if (!storey) return grids;
  STPIF::STPHelper* model = GetSTPHelper();
  const auto addOnce = [&grids](STPIF::Instance* grid) {
    if (grid && !grid->IsDeleted() && grid->IsDerivedFrom(L"IfcGrid") &&
        std::find(grids.begin(), grids.end(), grid) == grids.end())
      grids.push_back(grid);
  };
  const LIBIFC::LIBIFCCommon common(model);
  for (STPIF::Instance* product : common.GetStoreyProducts(storey)) addOnce(product);
  // The elements a structure contains and those it refers to (a grid contained in one storey and drawn in others).
  const auto addRelated = [&](const STPIF::Instance* structure) {
    for (const wchar_t* type : {L"IfcRelContainedInSpatialStructure", L"IfcRelReferencedInSpatialStructure"}) {
      for (STPIF::Instance* relation : model->GetDataInstMgr()->FindInstances(type, true)) {
        if (!relation || relation->IsDeleted() || relation->GetInstance(L"RelatingStructure") != structure) continue;
        for (STPIF::Instance* element : relation->GetInstances(L"RelatedElements")) addOnce(element);
      }
    }
  };
  addRelated(storey);
  // The grids of the spatial structures the storey is part of (its building, their site), whatever placement
  // they take: a common export puts the grids into the building.
  std::vector<const STPIF::Instance*> owners;
  const std::vector<STPIF::Instance*> aggregations = model->GetDataInstMgr()->FindInstances(L"IfcRelAggregates", true);
  for (const STPIF::Instance* part = storey; part;) {
    const STPIF::Instance* whole = nullptr;
    for (const STPIF::Instance* aggregation : aggregations) {
      if (!aggregation || aggregation->IsDeleted()) continue;
      const std::vector<STPIF::Instance*> related = aggregation->GetInstances(L"RelatedObjects");
      if (std::find(related.begin(), related.end(), part) == related.end()) continue;
      whole = aggregation->GetInstance(L"RelatingObject");
      break;
    }
    const bool structure =
        whole && !whole->IsDeleted() && (whole->IsDerivedFrom(L"IfcBuilding") || whole->IsDerivedFrom(L"IfcSite"));
    if (!structure || std::find(owners.begin(), owners.end(), whole) != owners.end()) break;
    owners.push_back(whole);
    part = whole;
  }
  for (const STPIF::Instance* owner : owners) addRelated(owner);
  // A grid contained elsewhere but placed on the storey belongs to its plan too.
  const STPIF::Instance* storeyPlacement = storey->GetInstance(L"ObjectPlacement");
  if (!storeyPlacement) return grids;
  for (STPIF::Instance* grid : model->GetDataInstMgr()->FindInstances(L"IfcGrid", true)) {
    if (grid && LIBIFC::IsPlacedRelativeTo(storeyPlacement, grid->GetInstance(L"ObjectPlacement"))) addOnce(grid);
  }
  return grids;
}

std::vector<GL3D::MeshA*> VelaMVViewPlan::AddGridLines(int storeyId) {
  std::vector<GL3D::MeshA*> copies;
  VelaMVDoc* doc = GetVelaMVDoc();
  if (!doc) return copies;
  const double z = GetPlanHeight();
  STPIF::STPHelper* model = GetSTPHelper();
  const STPIF::Instance* storey = model->FindInstanceById(storeyId);
  const LIBIFC::LIBIFCCommon common(model);
  const std::vector<STPIF::Instance*> products = StoreyGrids(storey);
  // The copies and the solids are the view's aids: nothing of them is recorded for undo.
  std::optional<UTIL::DocUndoMgr::DisableScope> noUndo;
  if (UTIL::DocUndoMgr* undo = doc->GetUndoMgr()) noUndo.emplace(*undo);
  for (STPIF::Instance* grid : products) {
    // The grid's meshes lie where its placement puts them (their own placements are the identity): the copies go
    // up by the plan height less the grid's own height.
    const STPIF::Instance* placementOf = grid->GetInstance(L"ObjectPlacement");
    const GE3D::Matrix3d placement = placementOf ? common.GetMatrix3d(placementOf) : GE3D::Matrix3d();
    GE3D::Matrix3d lift;
    lift.setOrigin(GE3D::Point3d(0.0, 0.0, z - placement.entry[2][3]));

    LIBSOLIDIF::SolidA* solid = nullptr;
    auto* rep = dynamic_cast<VelaAuxIfcRep*>(grid->GetAuxData());
    if (auto* gridSolid = rep ? dynamic_cast<LIBSOLID::MkSolid*>(rep->m_solid) : nullptr) {
      // The solid's axis curves lie in the grid's own coordinates.
      const GE3D::Matrix3d own = gridSolid->GetMatrix().inverse();
      std::vector<GE3D::Curve3d*> curves;
      for (const LIBSOLIDIF::FaceA* face : gridSolid->GetFaces()) {
        for (const GE3D::Curve3d* curve : face->GetCurves()) {
          const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(curve);
          if (!planar) continue;
          GE3D::PlanerCurve3d* copy = planar->Copy();
          copy->transformBy(own);
          copy->transformBy(placement);
          copy->transformBy(lift);
          curves.push_back(copy);
        }
      }
      solid = MakeSectionSolid(curves);
    }
    for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
      if (mesh->IsDeleted() || mesh->m_parent != grid) continue;
      GL3D::MeshA* copy = CopyViewMesh(mesh);
      copy->transformBy(lift);
      copy->SetVisible(true);
      copy->m_parent = solid;
      copies.push_back(copy);
    }
  }
  GLView3dIF_Redraw();
  return copies;
}
