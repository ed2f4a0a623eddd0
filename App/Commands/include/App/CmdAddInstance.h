// The creators behind the spatial structure commands: each answers its dialog's callback by writing the new
// instances through the IFC creation service over the current model, inside the command's undo step.
#pragma once

#include <vector>

#include "App/DlgAddGridLogic.h"
#include "App/DlgAddSpatialLogic.h"
#include "LibIFC/IFCAddInstance.h"

// The IFC creation service over the current model (GetSTPHelper: its VelaException without one). Making it may
// add a representation context and an owner history to a model without them. The references it writes into the
// relations it joins (the relating instance, the list with the new objects) go through the schema's check of a write
// (STPIF::CheckWrite): a parent or storey deleted since a dialog listed it, or of a type the attribute does not
// take, is refused with the check's sentence (a GE3D::Exception), and the edit around it takes back what was written.
class CmdAddInsntace : public LIBIFC::IFCAddInstance {
 public:
  CmdAddInsntace();

  // The objects appended to the first live IfcRelAggregates (model order) whose RelatingObject is the relating
  // instance; without one, a new relation over them (RelatingObject, then RelatedObjects).
  void AddToAggregates(STPIF::Instance* relating, const std::vector<STPIF::Instance*>& objects);
  // The element appended to the first live IfcRelContainedInSpatialStructure (model order) whose
  // RelatingStructure is the structure; without one, a new relation with an empty name holding it alone.
  void AddToSpatialStructure(STPIF::Instance* structure, STPIF::Instance* element);
  // The element appended to the first live IfcRelReferencedInSpatialStructure (model order) whose
  // RelatingStructure is the structure; without one, a new relation holding it alone. For a structure that
  // refers to an element another one contains.
  void AddToReferencingStructure(STPIF::Instance* structure, STPIF::Instance* element);
  // The live instance of that file id when it is an instance of the entity (or a subtype); otherwise (a
  // negative id too) VelaNotFound for the entity.
  STPIF::Instance* FindParent(int id, const wchar_t* entity) const;
};

// A site under a project, placed at the origin.
class CmdAddSite : public CmdAddInsntace, public DlgAddSiteIF {
 public:
  int DlgAddSiteIF_Execute(int projectId, const CString& name) override;
};

// A building under a site, placed at the ground level above the site's placement.
class CmdAddBuilding : public CmdAddInsntace, public DlgAddBuildingIF {
 public:
  int DlgAddBuildingIF_Execute(int siteId, const CString& name, double groundLevel) override;
};

// A storey under a building, placed at the level above the building's placement; its CompositionType is
// ELEMENT and its Elevation the level.
class CmdAddStorey : public CmdAddInsntace, public DlgAddStoreyIF {
 public:
  int DlgAddStoreyIF_Execute(int buildingId, double level, const CString& name) override;
  STPIF::Instance* CreateStorey(STPIF::Instance* building, double level, const CString& name);
};

// A grid contained in the first given storey and referenced by the others (IfcRelReferencedInSpatialStructure): its
// axes at the positions along x and y (the texts' numbers separated by blanks, each once, ascending, in the model's
// length unit), labelled in that order by the labels' texts, reaching 500 millimetres beyond the outermost crossing
// axes, the whole turned by the angle in degrees about the origin.
class CmdAddGrid : public CmdAddInsntace, public DlgAddGridIF {
 public:
  static constexpr double kOverhang = 500.0;  // millimetres

  int DlgAddGridIF_Execute(const std::vector<STPIF::Instance*>& storeys, const GE3D::Point2d& origin, double angle,
                           const CString& xDirections, const CString& xLabels, const CString& yDirections,
                           const CString& yLabels, const CString& name) override;

  // The distinct numbers of the text in ascending order. A piece that is no number: VelaException naming it; no
  // number at all: VelaNotFound for the axis name given.
  static std::vector<double> ParsePositions(const CString& text, const wchar_t* what);
  // The pieces between single blanks, each trimmed; two blanks in a row give an empty label.
  static std::vector<CString> ParseLabels(const CString& text);

  std::vector<double> m_xPositions, m_yPositions;
  std::vector<CString> m_xLabels, m_yLabels;
};
