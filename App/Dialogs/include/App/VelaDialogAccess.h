// The functions through which commands and dialogs add instances with the add-instance dialog and pick an
// instance with the explorer, over the current model.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
}

// count new instances of the entity type (as named, any case) added to the current model, each with its undo
// unit; the model's owner history and a new GlobalId where the entity has them. No current IFC model: the error
// of GetSTPHelper. An ABSTRACT entity type is refused (GE3D::Exception naming it) before anything is added.
VELA_EXPORT std::vector<STPIF::Instance*> AddInstancesOfType(const CString& entityType, unsigned count);
// Runs the add-instance dialog over the current model, offering the subtypes of the base types (all types when
// empty), with or without the count; the created instances. Any end but OK: VelaExceptionCanceled.
VELA_EXPORT std::vector<STPIF::Instance*> AddInstancesWithDialog(const std::vector<CString>& baseTypes, bool showCount);
// The dialog for one base type; an empty name fails the assertion "bastTypeName != _T(\"\")".
VELA_EXPORT std::vector<STPIF::Instance*> AddInstance(const CString& bastTypeName, bool showCount);
// Runs the instance picker over the types and answers the STEP file id of the chosen instance. Any end but OK:
// VelaExceptionCanceled.
VELA_EXPORT int SelectInstanceIdWithExplorer(const std::vector<CString>& typeNames);

// The self-test of adding instances: "column.ifc" of the self-test folder copied to "CmdIFCAddInstance_column.ifc"
// in the self-tests' own folder (OpenUnitTestCopy, over an earlier copy), the copy opened, ten IfcWall added, the live
// walls counted (assertion "walls.size() == 10") and the copy saved.
VELA_EXPORT void UnitTest1();
