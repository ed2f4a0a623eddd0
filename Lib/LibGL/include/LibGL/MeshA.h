// A drawable piece of a display model: the attributes every mesh carries (id, source object, colour, state,
// extent, visibility, deleted mark, placement).
#pragma once

#include <array>

#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/Color.h"
#include "LibGL/GLObject.h"

namespace GL3D {

class Model;

// Three corners in order; their order gives the triangle's front by the right-hand rule.
using Triangle = std::array<GE3D::Point3d, 3>;

class MeshA : public Object {
 public:
  // States shared by drawing, picking, selection and snap.
  enum State : int { kStateNormal = 0, kStatePreSelected = 1, kStateSelected = 2 };

  ~MeshA() override = default;
  MeshA& operator=(const MeshA&) = delete;

  // The placement becomes placement x m; the extent is moved by m, which must be a rigid placement (its
  // check asserts otherwise); the identity flag is recomputed. The buffers are not touched: the drawer applies
  // the placement.
  virtual void transformBy(const GE3D::Matrix3d& m);

  bool IsDeleted() const { return m_bDeleted; }
  // Sets the mark; the model counts the change (Model::GetRevision).
  void SetDeleted(bool deleted);
  bool IsVisible() const { return m_bVisible; }
  // Shows or hides the mesh; the model counts the change (Model::GetRevision), so that its extent follows.
  void SetVisible(bool visible);
  // Visible and not deleted: what drawing, extents and statistics count.
  bool IsShown() const { return m_bVisible && !m_bDeleted; }
  // The placement as a matrix (rows), from the column-order array.
  GE3D::Matrix3d GetPlacement() const;

  bool m_bIdentity = false;              // true when the placement is the identity (within the scale tolerance)
  int m_id = 0;                          // given by the model; also the colour-pick id
  ABSTRUCT::OBJECT* m_parent = nullptr;  // the source object the mesh shows, or the cut facet of a capping mesh
  DRAWING::Color m_color;                // alpha below 1 draws the facet translucent
  Model* m_model = nullptr;              // the owning model
  int m_state = kStateNormal;
  GE3D::Extent3d m_extent;                                                    // of the vertices, moved by transformBy
  double m_placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column order, for glMultMatrixd

 protected:
  explicit MeshA(Model* model) : m_model(model) {}
  MeshA(const MeshA&) = default;  // copies of meshes keep every field; the model gives the copy its own id

 private:
  // Written only through SetVisible and SetDeleted: the model's extent (Model::GetShownExtent) is kept per change.
  bool m_bVisible = true;
  bool m_bDeleted = false;  // the mark that deletion, undo and redo toggle
};

}  // namespace GL3D
