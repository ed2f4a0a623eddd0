// The checks of edited rows of the properties pane before their values are written into the IFC model, and
// what the written values make the program do afterwards (meshes made again, tree captions refreshed).
#pragma once

#include <memory>
#include <vector>

#include "App/VelaExport.h"

class wxPGProperty;

namespace LIBIFC {
class Building;
class LIBIFCCommon;
}  // namespace LIBIFC
namespace STPIF {
class Instance;
}

// Checks the edited rows (changed in place) of one grid. An edited IfcDirection must have two or three
// components and must not be nearly zero long (VelaException "The count of the vector components must be two or
// three." / "The length of the direction vector is nearly zero."); its components are normalised in the grid and
// join the list. Then CheckAxis2Placement over the edited rows' top row. Without a current IFC model, the
// model's VelaException.
VELA_EXPORT void CmdPropertyGridModify(std::vector<wxPGProperty*>& items);
// Throws the CString "The Axis and the RefDirection are parallel in the %s." (with the entity name) when an
// IfcAxis2Placement3D below the top row has an Axis and a RefDirection (as the grid shows them, else as the
// model holds them) whose cross product is nearly zero.
VELA_EXPORT void CheckAxis2Placement(wxPGProperty* root);

// After edited rows were written: the products whose meshes depend on them are meshed again and the tree
// captions of the instances on the rows' paths are made again.
class VELA_EXPORT CmdIfcModified {
 public:
  // Over the current IFC model (its VelaException without one); the rows are not owned.
  explicit CmdIfcModified(std::vector<wxPGProperty*> modified);
  virtual ~CmdIfcModified();
  CmdIfcModified(const CmdIfcModified&) = delete;
  CmdIfcModified& operator=(const CmdIfcModified&) = delete;

  void Execute();

  // For the row and each row above it that stands for an instance: an element itself, the products of a storey,
  // the products placed relative to a local placement, a grid itself.
  void CollectRegenTargets(wxPGProperty* row, std::vector<STPIF::Instance*>& targets) const;
  // The instances the row and the rows above it stand for.
  static void CollectCaptionTargets(wxPGProperty* row, std::vector<STPIF::Instance*>& targets);
  // The products of the storeys placed relative to the placement, then the products placed relative to it.
  std::vector<STPIF::Instance*> GetElementsByPlacement(STPIF::Instance* placement) const;
  // True when the placement is the other one or the other's chain of PlacementRelTo reaches it (a chain that
  // comes back to a placement already passed ends there: false).
  static bool IsPlacedRelativeTo(STPIF::Instance* placement, STPIF::Instance* other);

 private:
  // The products of the first record of the storey; none when no building holds it.
  const std::vector<STPIF::Instance*>& StoreyProducts(const STPIF::Instance* storey) const;

  std::vector<wxPGProperty*> m_modified;
  std::unique_ptr<LIBIFC::LIBIFCCommon> m_common;
  std::vector<std::unique_ptr<LIBIFC::Building>> m_buildings;
};
