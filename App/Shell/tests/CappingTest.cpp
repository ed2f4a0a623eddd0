// The application's capping of a section plane over the sample house's instances with stand-in solids: which
// facets give caps, where the caps lie (the plane goes to the solids as given, the caps keep the identity), what
// they take from the cut facet, one set per element, and a failing cut that costs only its own solid's caps.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "App/CreateClippinPlaneMultithread.h"
#include "App/VelaAux.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

// A solid whose cut is one record given by the test (or a failure), noting the planes it was cut with.
class StandInSolid : public LIBSOLIDIF::SolidA {
 public:
  explicit StandInSolid(std::vector<SectionFace> faces, bool fails = false)
      : m_faces(std::move(faces)), m_fails(fails) {}
  std::vector<SectionFace> GetIntWithPlane(GE3D::Matrix3d placement) const override {
    m_planes.push_back(placement);
    if (m_fails) throw std::runtime_error("the cut failed");
    return m_faces;
  }
  GProps GetGProps() const override { return {}; }
  std::vector<LIBSOLIDIF::FaceA*> GetFaces() const override { return {}; }
  SolidA* Copy() const override { return new StandInSolid(m_faces, m_fails); }
  void TransformBy(GE3D::Matrix3d) override {}
  GE3D::Matrix3d GetMatrix() const override { return GE3D::Matrix3d::kIdentity; }
  std::vector<RayHit> GetIntRay(GE3D::Ray3d) const override { return {}; }

  std::vector<SectionFace> m_faces;
  bool m_fails;
  mutable std::vector<GE3D::Matrix3d> m_planes;
};

// One triangle at z = 1000 with its outline.
LIBSOLIDIF::SolidA::SectionFace Cap(bool triangles = true) {
  LIBSOLIDIF::SolidA::SectionFace face;
  if (triangles) {
    face.vertices = {0, 0, 1000, 100, 0, 1000, 0, 100, 1000};
    face.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  }
  face.edgeCounts = {4};
  face.edgeVertices = {0, 0, 1000, 100, 0, 1000, 0, 100, 1000, 0, 0, 1000};
  return face;
}

class Capping : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stp.reset(STPIF::STPHelper::Open(SampleHouse(), nullptr, nullptr, nullptr));
    ASSERT_NE(m_stp, nullptr);
    m_wall = m_stp->FindInstanceById(70);
    m_slab = m_stp->FindInstanceById(87);
    m_storey = m_stp->FindInstanceById(45);
    ASSERT_TRUE(m_wall && m_slab && m_storey);
  }
  // The element's solids: stand-ins, owned by the element's data.
  std::vector<StandInSolid*> GiveSolids(STPIF::Instance* element, std::vector<StandInSolid*> solids) {
    auto* aux = new VelaAuxIfcElement();
    aux->m_solids.assign(solids.begin(), solids.end());
    element->SetAuxData(aux);
    return solids;
  }
  // A facet of the document's model showing the source, placed away from the identity.
  GL3D::Facet* FacetOf(ABSTRUCT::OBJECT* source) {
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    GL3D::Facet* facet = m_doc.CreateFacetFromBuffer(corners, normals, 9);
    facet->m_parent = source;
    facet->m_color = DRAWING::Color(0.2f, 0.4f, 0.6f, 1.0f);
    GE3D::Matrix3d moved;
    moved.setOrigin(GE3D::Point3d(5000, 2000, 0));
    facet->transformBy(moved);
    return facet;
  }

  std::unique_ptr<STPIF::STPHelper> m_stp;
  STPIF::Instance* m_wall = nullptr;
  STPIF::Instance* m_slab = nullptr;
  STPIF::Instance* m_storey = nullptr;
  GL3D::Model m_doc{nullptr};
  GL3D::Model m_caps{nullptr};
  GE3D::Matrix3d m_plane;
};

TEST_F(Capping, OnlyFacetsOfElementsWithSolidsGiveCapsLyingWhereTheSolidsAreCut) {
  m_plane.setOrigin(GE3D::Point3d(0, 0, 1000));
  const std::vector<StandInSolid*> wallSolids = GiveSolids(m_wall, {new StandInSolid({Cap()})});
  GiveSolids(m_slab, {new StandInSolid({Cap(false)})});
  GL3D::Facet* wallFacet = FacetOf(m_wall);
  GL3D::Facet* slabFacet = FacetOf(m_slab);
  GL3D::Facet* source = FacetOf(nullptr);
  const std::vector<GL3D::Facet*> facets{
      FacetOf(source),              // a mesh
      FacetOf(wallSolids.front()),  // a solid
      FacetOf(m_storey),            // an instance without element data
      wallFacet,
      slabFacet,
      FacetOf(m_wall),  // the wall's second facet: no second set
  };
  CreateClippinPlaneMultithread worker(false, nullptr);
  std::vector<GL3D::MeshA*> caps;
  worker.Make(caps, facets, &m_caps, m_plane);
  ASSERT_EQ(caps.size(), 3u) << "the wall's face and outline, the slab's outline only";
  EXPECT_NE(dynamic_cast<GL3D::Facet*>(caps[0]), nullptr);
  EXPECT_NE(dynamic_cast<GL3D::LineSegs*>(caps[1]), nullptr);
  EXPECT_NE(dynamic_cast<GL3D::LineSegs*>(caps[2]), nullptr);
  EXPECT_EQ(caps[0]->m_parent, wallFacet);
  EXPECT_EQ(caps[2]->m_parent, slabFacet);
  for (GL3D::MeshA* cap : caps) {
    EXPECT_EQ(cap->m_model, &m_caps);
    EXPECT_TRUE(cap->GetPlacement().isEqualTo(GE3D::Matrix3d::kIdentity)) << "caps lie where the solids are cut";
    EXPECT_EQ(cap->m_color, wallFacet->m_color);
  }
  ASSERT_EQ(wallSolids.front()->m_planes.size(), 1u) << "the element is cut once";
  EXPECT_TRUE(wallSolids.front()->m_planes.front().isEqualTo(m_plane)) << "with the plane as given";
  EXPECT_EQ(worker.GetSolidsCut(), 2u);
  EXPECT_TRUE(worker.GetUncapped().empty());
}

TEST_F(Capping, CapsTakeTheCutFacetsStateAndFlags) {
  GiveSolids(m_wall, {new StandInSolid({Cap()})});
  GiveSolids(m_slab, {new StandInSolid({Cap()})});
  GL3D::Facet* hidden = FacetOf(m_wall);
  hidden->SetVisible(false);
  hidden->m_state = GL3D::MeshA::kStateSelected;
  GL3D::Facet* deleted = FacetOf(m_slab);
  deleted->SetDeleted(true);
  CreateClippinPlaneMultithread worker(true, nullptr);
  std::vector<GL3D::MeshA*> caps;
  worker.Make(caps, {hidden, deleted}, &m_caps, m_plane);
  ASSERT_EQ(caps.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(caps[i]->IsVisible());
    EXPECT_EQ(caps[i]->m_state, GL3D::MeshA::kStateSelected);
    EXPECT_TRUE(caps[i + 2]->IsDeleted());
  }
}

TEST_F(Capping, AFailingCutCostsOnlyItsSolidsCapsAndNamesItsElement) {
  GiveSolids(m_wall, {new StandInSolid({}, true), new StandInSolid({Cap()})});
  GiveSolids(m_slab, {new StandInSolid({Cap()})});
  for (const bool parallel : {false, true}) {
    CreateClippinPlaneMultithread worker(parallel, nullptr);
    std::vector<GL3D::MeshA*> caps;
    worker.Make(caps, {FacetOf(m_wall), FacetOf(m_slab)}, &m_caps, m_plane);
    EXPECT_EQ(caps.size(), 4u) << "the wall's second solid and the slab are capped";
    EXPECT_EQ(worker.GetUncapped(), std::vector<STPIF::Instance*>{m_wall});
  }
}

}  // namespace
}  // namespace SHELLTEST
