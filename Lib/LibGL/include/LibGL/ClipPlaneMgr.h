// The section planes of a view: their model (model group 1) and the planes themselves. The planes come with
// their own step; until then there are none.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Model.h"

namespace GL3D {

class Facet;
class Tool;

// What the section-plane manager and its planes need of the view; also the owner of the manager's model.
class ClipPlaneMgrIF : public ModelIF {
 public:
  virtual Model* ClipPlaneMgrIF_GetModel() = 0;
  virtual Tool* ClipPlaneMgrIF_AddUserHandle() = 0;
  virtual void ClipPlaneMgrIF_DeleteTool(Tool* tool) = 0;
  virtual UTIL::ProgressBarIF1* ClipPlaneMgrIF_GetProgressBarIF() = 0;
  virtual std::vector<MeshA*>& ClipPlaneMgrIF_CreateCappingMeshes(std::vector<MeshA*>& out,
                                                                  const std::vector<Facet*>& uncapped, Model* target,
                                                                  const GE3D::Matrix3d& plane) = 0;

 protected:
  ~ClipPlaneMgrIF() = default;
};

class ClipPlaneMgr {
 public:
  explicit ClipPlaneMgr(ClipPlaneMgrIF* owner) : m_pOwner(owner), m_model(std::make_unique<Model>(owner)) {}
  virtual ~ClipPlaneMgr() = default;
  ClipPlaneMgr(const ClipPlaneMgr&) = delete;
  ClipPlaneMgr& operator=(const ClipPlaneMgr&) = delete;

  // The placements of the planes in order (z axis the plane's normal); at most six.
  const std::vector<GE3D::Matrix3d>& GetPlanes() const { return m_planes; }
  Model* GetModel() { return m_model.get(); }

  ClipPlaneMgrIF* m_pOwner;  // not owned
  std::unique_ptr<Model> m_model;
  std::vector<GE3D::Matrix3d> m_planes;
};

}  // namespace GL3D
