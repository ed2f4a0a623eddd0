// What the application asks of every one of its views: the selection state of its meshes, bringing its frame
// forward, letting go of deleted meshes and following rebuilt ones with its section planes. The 3D views (section, plan
// and elevation views too) and the table views implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibPlatform/CString.h"

namespace ABSTRUCT {
class OBJECT;
}
namespace STPIF {
class Instance;
}

// The rows of a table worked out from its model as it is now: each row's cell texts and the STEP id of the instance
// it stands for (0: none).
struct VelaTableRows {
  std::vector<std::vector<CString>> texts;
  std::vector<std::int64_t> keys;
};
using VelaTableSource = std::function<VelaTableRows()>;

class VELA_EXPORT VelaMVViewIF {
 public:
  virtual ~VelaMVViewIF() = default;
  // Gives every mesh of the view the selection state (0 normal, 1 pre-selected, 2 selected).
  virtual void VelaMVViewIF_SetSelectStateAll(int state) = 0;
  // Gives the meshes of the listed instances the selection state.
  virtual void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) = 0;
  // Brings the view's frame forward, maximised or restored.
  virtual void VelaMVViewIF_ActivateFrame(bool maximize) = 0;
  // The display model lost the meshes of the sources: the view's own models let go of theirs too (marked
  // deleted, undoably). A view without meshes of its own does nothing.
  virtual void VelaMVViewIF_DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& /*sources*/) {}
  // The document's meshes were made again (or brought back by undo or redo): the view's section planes are made
  // anew so that their caps follow. A view without section planes does nothing.
  virtual void VelaMVViewIF_RebuildClipPlanes() {}

  // Views cut by section planes of their own: the section view and the plan and elevation views made from it.
  enum class SectionKind { kNone, kSection, kPlan, kElevation };
  virtual SectionKind VelaMVViewIF_GetSectionKind() const { return SectionKind::kNone; }
  // The frames of the view's own section planes, in order (origin a point of the plane, z its normal); none for a
  // view without.
  virtual std::vector<GE3D::Matrix3d> VelaMVViewIF_GetClipPlaneFrames() const { return {}; }

  // A table view's name and texts (the column captions, then each row's cells); a view that shows no table has an
  // empty name and no texts.
  virtual CString VelaMVViewIF_GetTableName() const { return CString(); }
  virtual std::vector<std::vector<CString>> VelaMVViewIF_GetTableText() const { return {}; }
  // How a table view works its rows out again when its model gains instances (an undo or redo that brings
  // deleted ones back, a creation), so that it holds them too; a view that shows no table ignores it.
  virtual void VelaMVViewIF_SetTableSource(VelaTableSource /*source*/) {}
};

// What the view-creation commands ask of a view cut by section planes of its own (a section, plan or elevation
// view), in the order they ask it: the projection first, then the work plane's frame, the frames of the section
// planes, and the view's drawing aids.
class VELA_EXPORT VelaMVViewSectionIF {
 public:
  virtual ~VelaMVViewSectionIF() = default;
  // 0 perspective, 1 orthographic.
  virtual void VelaMVViewSectionIF_SetProjection(int mode) = 0;
  // The frame whose xy plane is the view's work plane.
  virtual void VelaMVViewSectionIF_SetSectionMatrix(const GE3D::Matrix3d& matrix) = 0;
  // One section plane per frame (through its origin, normal its z axis).
  virtual void VelaMVViewSectionIF_SetClipPlanes(const std::vector<GE3D::Matrix3d>& frames) = 0;
  // The drawing aids for the instance of the STEP file id: a plan draws the grids of that storey, an elevation
  // its level lines and the grid lines that cross the plane of that grid axis. A section view draws none.
  virtual void VelaMVViewSectionIF_AddAids(int /*fileId*/) {}
};

// What the application asks of the frame of one of its views: the title, "<document's file name>[<view name>]".
class VELA_EXPORT VelaChildFrameIF {
 public:
  virtual ~VelaChildFrameIF() = default;
  // Keeps the view name and sets the title with it.
  virtual void VelaChildFrameIF_SetViewTitle(const CString& viewName) = 0;
  // Sets the title again from the document's current file name and the view name the frame keeps.
  virtual void VelaChildFrameIF_UpdateTitle() = 0;
};
