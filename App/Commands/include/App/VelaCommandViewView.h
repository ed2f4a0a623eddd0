// The operations on the active 3D view as commands (direction, projection, shade mode, view ports, zoom to
// instances, a section plane, redraw and regeneration), the regeneration of given instances that the edit
// commands share, and the guard that puts a boolean system variable back.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QuerySelect.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// Puts a boolean system variable back to the value it had when the guard was made, however the scope ends.
class VELA_EXPORT SysValBoolRestorer {
 public:
  explicit SysValBoolRestorer(const CString& name);
  ~SysValBoolRestorer();
  SysValBoolRestorer(const SysValBoolRestorer&) = delete;
  SysValBoolRestorer& operator=(const SysValBoolRestorer&) = delete;

 private:
  CString m_name;
  bool m_value;
};

// The view-direction codes of the engine's ports: 0 and 8 fit the selection (everything when nothing is selected),
// 1 the isometric default, 2 right, 3 left, 4 front, 5 back, 6 top, 7 bottom.
constexpr int kViewDirectionEnd = 9;
constexpr int kViewDirectionIsometric = 1;
constexpr int kViewDirectionTop = 6;
// Projections: 0 perspective, 1 orthographic. Shade modes: 0 faces with edges, 1 translucent, 2 lines only.
constexpr int kProjectionEnd = 2;
constexpr int kShadeModeEnd = 3;

// The direction an elevation looking along z turns to for the isometric code: of right (2, +x), left (3, -x),
// back (5, +y) and front (4, -y), the one z points most along; on a tie the earlier of that order.
VELA_EXPORT int ElevationViewDirection(const GE3D::Vector3d& z);

// "_CmdViewChange": the active 3D view looks from the direction of the code (0 to 8). A plan view takes the
// isometric code as the view from the top, an elevation view as the side its plane faces.
class VELA_EXPORT VelaCommandViewViewDirection : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewDirection();
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;

 private:
  COMMAND::QueryInt m_query;
};

// "_CmdProjChange": the active 3D view's current port becomes perspective (0) or orthographic (1), without
// animation; "DisplayAnimation" keeps its value.
class VELA_EXPORT VelaCommandViewViewProjection : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewProjection();
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;

 private:
  COMMAND::QueryInt m_query;
};

// "_CmdShadeModeChange": the active 3D view's current port draws in the mode (0 to 2).
class VELA_EXPORT VelaCommandViewViewShadeMode : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewShadeMode();
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;

 private:
  COMMAND::QueryInt m_query;
};

// "_CmdViewDiv": the active 3D view is laid out in one to four ports.
// These four commands refuse a number outside their range, typed or given, with a sentence that names the range,
// and ask again.
class VELA_EXPORT VelaCommandViewViewDivideViewPort : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewDivideViewPort();
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;

 private:
  COMMAND::QueryInt m_query;
};

// "_CmdZoom": the active 3D view (the main 3D view when the view in front is no 3D view) selects the instances (the
// main view's selection, or the instances of the STEP ids given) and fits them.
class VELA_EXPORT VelaCommandViewViewZoom : public VelaCommandViewViewA {
 public:
  // With instances the selection query is answered by them.
  explicit VelaCommandViewViewZoom(const std::vector<STPIF::Instance*>& instances = {});
  COMMAND::Query* GetFirstQuery() override { return &m_query; }
  int QueryEnd() override;

 private:
  COMMAND::QuerySelect m_query;
};

// "_CmdClipPlaneAdd": a section plane in the active 3D view through the first point, its normal from the second
// point back to the first, with its handle shown. A second point on the first is refused with a sentence and
// asked again.
class VELA_EXPORT VelaCommandViewViewClipPlaneAdd : public VelaCommandViewViewA {
 public:
  VelaCommandViewViewClipPlaneAdd();
  COMMAND::Query* GetFirstQuery() override { return &m_origin; }
  int SetQueryPoint3d(COMMAND::QueryPoint3d* query, const GE3D::Point3d& value,
                      const std::vector<ABSTRUCT::OBJECT*>& picked) override;
  int QueryEnd() override;

 private:
  COMMAND::QueryPoint3d m_origin;
  COMMAND::QueryPoint3d* m_direction;  // owned by the chain of m_origin
};

// "_CmdRedraw": the active document's views are drawn again.
class VELA_EXPORT VelaCommandViewViewRedraw : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdRegen" without parameters: the whole model's display meshes made again.
class VELA_EXPORT VelaCommandViewViewRegen : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// One regeneration of instances of the current model.
class VELA_EXPORT CmdRegen {
 public:
  explicit CmdRegen(STPIF::STPHelper* model) : m_model(model) {}
  virtual ~CmdRegen() = default;
  // The display meshes of the instances made again: deleted ones are left out, a storey stands for the elements
  // it contains and the objects aggregated under it; each instance once. When nothing is left the whole model is
  // made again (as after a deletion). Then "MSG_FINISHED" in the status bar.
  void Regen(std::vector<STPIF::Instance*> instances);

 private:
  STPIF::STPHelper* m_model;  // not owned
};

// The display meshes of the instances made again: one IfcProject, IfcSite or IfcBuilding, or an empty list, makes
// the whole model again (RecreateVisualDataAll); otherwise CmdRegen::Regen.
VELA_EXPORT void RegenInstances(const std::vector<STPIF::Instance*>& instances);
// RegenInstances of the instances of the current model with those STEP ids, in order; ids that name no live
// instance are left out (ids given but none naming an instance make nothing again).
VELA_EXPORT void RegenInstancesByIds(const std::vector<int>& ids);
