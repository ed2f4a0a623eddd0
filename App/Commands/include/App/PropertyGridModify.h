// The properties pane's edited rows as an edit of the IFC model: the model's rules (LibIFC's edit rules) applied
// to the rows before anything is written, the rows written, and the instances the rows stand for.
#pragma once

#include <vector>

#include "App/VelaExport.h"

class wxPGProperty;

namespace STPIF {
class Instance;
}

// Checks the edited rows (changed in place) of one grid. First the schema's check of the values (the adapter's
// LIBIFC::PropertyAdoptDataSource::Imp::Check: a GlobalId keeps its width and characters), its refusal thrown on. An
// edited IfcDirection is normalised
// (LIBIFC::NormaliseDirection; its refusal as a VelaException with the same text); its components change in the
// grid and join the list. Then CheckAxis2Placement over the edited rows' top row. Without a current IFC model, the
// model's VelaException.
VELA_EXPORT void CmdPropertyGridModify(std::vector<wxPGProperty*>& items);
// Every IfcAxis2Placement3D below the top row with an Axis and a RefDirection (as the grid shows them, else as
// the model holds them) goes through LIBIFC::CheckAxisPair; its refusal as a VelaException with the same text.
VELA_EXPORT void CheckAxis2Placement(wxPGProperty* root);
// Writes the rows' values into the model (LIBIFC::PropertyAdoptDataSource) and returns the instances the rows
// and the rows above them stand for, each once: the instances the edit changed.
VELA_EXPORT std::vector<STPIF::Instance*> WritePropertyGridRows(const std::vector<wxPGProperty*>& rows);
// The instances the row and the rows above it stand for, added to the list when not in it yet.
VELA_EXPORT void CollectRowInstances(wxPGProperty* row, std::vector<STPIF::Instance*>& instances);
