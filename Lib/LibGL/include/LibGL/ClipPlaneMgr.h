// The section planes of a view: up to six planes, one per OpenGL clip plane, each placed by a user handle of
// the view's tools, and the model of their capping meshes (model group 1).
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/UnitVector3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/EventHandlerIF.h"
#include "LibGL/GLObject.h"
#include "LibGL/Model.h"

namespace GL3D {

class Facet;
class Tool;
class ToolUserHandle;

// What the section-plane manager and its planes need of the view.
class ClipPlaneMgrIF : public ModelIF {
 public:
  // The document's model, whose facets are cut; may be null.
  virtual Model* ClipPlaneMgrIF_GetModel() = 0;
  // A new user handle of the view's tools.
  virtual ToolUserHandle* ClipPlaneMgrIF_AddUserHandle() = 0;
  // Removes every occurrence of the tool from the view's tools and deletes it.
  virtual void ClipPlaneMgrIF_DeleteTool(Tool* tool) = 0;
  virtual UTIL::ProgressBarIF1* ClipPlaneMgrIF_GetProgressBarIF() = 0;
  // The view's capping of the facets the engine could not close, as meshes of target appended to out.
  virtual std::vector<MeshA*>& ClipPlaneMgrIF_CreateCappingMeshes(std::vector<MeshA*>& out,
                                                                  const std::vector<Facet*>& uncapped, Model* target,
                                                                  const GE3D::Matrix3d& plane) = 0;

 protected:
  ~ClipPlaneMgrIF() = default;
};

// One section plane. Its placement comes from its handle: the handle's position is the origin and the reverse
// of the z axis of the handle's orientation the plane's z axis, so the visible half-space is the one the
// normal given at creation points away from. Whenever the placement moves, the plane's earlier capping meshes
// are freed and the cut is capped anew (both capping settings off: no capping). The first update always caps.
class ClipPlane : public EVENT::EventHandlerIF, public Object {
 public:
  // Takes a user handle from the owner, places it at origin, oriented by the plane with the given normal,
  // registers itself as its child, shows it or not, and caps. When capping throws, the handle is removed and
  // the meshes made so far are freed before the error reaches the caller.
  ClipPlane(Model* docModel, Model* cappingModel, ClipPlaneMgrIF* owner, int number, const GE3D::Point3d& origin,
            const GE3D::UnitVector3d& normal, bool showHandle);
  // Removes the handle and frees the capping meshes.
  ~ClipPlane() override;
  ClipPlane(const ClipPlane&) = delete;
  ClipPlane& operator=(const ClipPlane&) = delete;

  // The placement derived from the handle: origin the handle's position, z the reverse of the orientation's
  // z axis, x and y by the arbitrary-axis rule.
  GE3D::Matrix3d GetMatrix() const;
  // The plane of GetMatrix: normal its z axis, through its origin.
  GE3D::Plane GetPlane() const;
  // Caps anew when the placement differs from the one capped last (or nothing was capped yet). A cut that meets the
  // owner's progress sink's Cancel flag leaves no caps, and the next update caps again.
  void Update();

  // EVENT::EventHandlerIF: the handle moved by itself, or moved during its drag.
  void OnChanged() override { Update(); }
  void OnMouseWheel(unsigned, short, ClientPoint) override {}
  void OnLButtonDown(unsigned, ClientPoint) override {}
  void OnLButtonUp(unsigned, ClientPoint) override {}
  void OnRButtonDown(unsigned, ClientPoint) override {}
  void OnRButtonUp(unsigned, ClientPoint) override {}
  void OnMButtonDown(unsigned, ClientPoint) override {}
  void OnMButtonUp(unsigned, ClientPoint) override {}
  void OnLButtonDblClk(unsigned, ClientPoint) override {}
  void OnRButtonDblClk(unsigned, ClientPoint) override {}
  void OnMouseMove(unsigned flags, ClientPoint point) override;

  int GetNumber() const { return m_number; }
  ToolUserHandle* GetHandle() const { return m_pHandle; }
  // The meshes of the current capping: per facet the engine capped its outlines, then its face; then the
  // view's.
  const std::vector<MeshA*>& GetCappingMeshes() const { return m_cappingMeshes; }

 private:
  // Frees the capping meshes that live in the capping model; forgets the others.
  void RetireCaps();

  ClipPlaneMgrIF* m_pOwner;  // not owned
  int m_number;
  ToolUserHandle* m_pHandle = nullptr;  // owned by the view's tools
  GE3D::Matrix3d m_placement;           // the placement capped last
  bool m_bPlaced = false;               // m_placement holds a capped placement
  Model* m_pDocModel;                   // not owned; may be null
  Model* m_pCappingModel;               // the manager's
  std::vector<MeshA*> m_cappingMeshes;  // in the capping model (or the view's target)
};

// The planes of one view, in the order of creation, and the model of their capping meshes. The capping model
// records no undo: caps are view state, rebuilt from the planes.
class ClipPlaneMgr {
 public:
  explicit ClipPlaneMgr(ClipPlaneMgrIF* owner);
  // Deletes every plane, then the capping model.
  virtual ~ClipPlaneMgr();
  ClipPlaneMgr(const ClipPlaneMgr&) = delete;
  ClipPlaneMgr& operator=(const ClipPlaneMgr&) = delete;

  // A plane through origin whose visible side is the one normal points away from; its number (0 for the first,
  // else the last plane's number plus one). A seventh plane fails "m_ClipPlanes.size() < GetPlaneNos().size()"
  // and adds nothing; a plane whose capping throws is not added.
  int AddClipPlane(const GE3D::Point3d& origin, const GE3D::UnitVector3d& normal, bool showHandle);
  // An unknown number fails "clip != m_ClipPlanes.end()" and deletes nothing.
  void DeleteClipPlane(int number);
  void DeleteAllClipPlanes();
  // Makes every plane anew from its placement, with the same sides and shown flags, numbered from 0.
  void RebuildClipPlanes();
  // The plane of each section plane in order.
  std::vector<GE3D::Plane> GetPlanes() const;
  const std::vector<ClipPlane*>& GetClipPlanes() const { return m_ClipPlanes; }
  Model* GetModel() { return m_model.get(); }

 private:
  ClipPlaneMgrIF* m_pOwner;  // not owned
  ModelNoUndo m_noUndo;      // the capping model's owner: no undo manager
  std::unique_ptr<Model> m_model;
  std::vector<ClipPlane*> m_ClipPlanes;  // owned
};

}  // namespace GL3D
