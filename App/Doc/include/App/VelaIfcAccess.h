// The IFC side of the current document for commands, dialogs, views and exports: its STEP document, buildings,
// entity names, display names of instances, measured values and grids. Instances marked deleted count as absent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaExport.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibPlatform/CString.h"

namespace GL3D {
class MeshA;
}
namespace LIBIFC {
class Building;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

class VelaMVDoc;

// The STEP document of the current document. No current document, or one whose database is not an IFC
// database: VelaException "Open a ifc file."; an IFC database without a model: VelaException "This document is
// not a IFC file.".
VELA_EXPORT STPIF::STPHelper* GetSTPHelper();
// The length unit of the current model (LIBIFC::GetModelLengthUnit): what the sizes the program fixes in
// millimetres are scaled into and what the dialogs name beside a length; the metre without a current IFC model.
VELA_EXPORT LIBIFC::ModelLengthUnit GetCurrentLengthUnit();
// The open framework document whose IFC database holds the model, whether it is active or not; null for none.
VELA_EXPORT VelaMVDoc* GetVelaMVDocOfModel(const STPIF::STPHelper* model);
// The buildings of the current model with their storeys and elements; GE3D::Exception "This document is not a
// IFC file." without a current IFC document.
VELA_EXPORT std::vector<std::unique_ptr<LIBIFC::Building>> GetIfcBuildings();
// The entity names of the live instances of the current model that are of the type or a subtype, each once,
// sorted by character code; GE3D::Exception "This document is not a IFC file." without a current IFC document.
VELA_EXPORT std::vector<CString> GetEntityNamesOfKind(const CString& typeName);
// The names of every entity type of the current model's schema, sorted by character code.
VELA_EXPORT std::vector<CString> GetEntityNamesSorted();
// "%s(#%d) %s": entity name, STEP id, and the "AxisTag" of a grid axis or else the "Name" (no blank before "(#").
VELA_EXPORT CString GetInstanceDisplayName(const STPIF::Instance* instance);
// The sum of the values the map holds for the representation item; none: VelaNotFound("Property").
VELA_EXPORT double SumPropertyValues(STPIF::Instance* key, VelaDbDatabaseIfc::PropertyMap map);
// The largest sweep length of the current database for the representation item; none: VelaNotFound("SpineLength").
VELA_EXPORT double GetMaxSpineLength(STPIF::Instance* key);
// The first live grid of the current model, in model order, whose "UAxes" or "VAxes" list holds the axis; null
// when none.
VELA_EXPORT STPIF::Instance* FindIfcGridOfAxis(const STPIF::Instance* axis);
// The meshes of the active document's display model whose source is the instance, line meshes first, deleted
// ones included; GE3D::Exception "Open a ifc file." without an active document.
VELA_EXPORT std::vector<GL3D::MeshA*> GetMeshesOfInstance(const STPIF::Instance* instance);
// The live instances behind the undeleted, selected facets of the main 3D view's model, each once; line meshes
// are not consulted. GE3D::Exception "Open a ifc file." without an active document.
VELA_EXPORT std::vector<STPIF::Instance*> GetSelectedInstances();
