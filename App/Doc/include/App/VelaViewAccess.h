// The views of the active document as commands, dialogs, the main frame and the documents reach them: the 3D
// views (the OpenGL views that are the application's views; section, plan and elevation views included), every
// application view, and the broadcasting of selection, deletion, titles and regeneration to all of them.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace ABSTRUCT {
class OBJECT;
}
namespace MVGL {
class MVGLView;
}
namespace STPIF {
class Instance;
}

class VelaMVViewIF;
class wxView;

// The active document's 3D views in the document's view order; GE3D::Exception "Open a ifc file." without an
// active document.
VELA_EXPORT std::vector<MVGL::MVGLView*> GetVelaMVView3Ds();
// The first of them (assertion "views.size() > 0" when there is none).
VELA_EXPORT MVGL::MVGLView* GetVelaMVView3DMain();
// The active view of the main frame's active child frame; null when none is active.
VELA_EXPORT wxView* GetActiveMVView();
// Opens another view of the active document with the application's template of the key (0 3D, 1 plan,
// 2 elevation, 3 section, 4 table) in a new child frame titled "<file>[<title>]", and returns it. Nothing done
// meanwhile is recorded for undo (the undo manager's flag is restored on every exit). GE3D::Exception "Open a
// ifc file." without an active document; a key without a template fails the assertion "docTemplate", a view
// that is none of the application's the assertion "view".
VELA_EXPORT VelaMVViewIF* CreateNewView(int key, const CString& title);
// The active document's views that are the application's views, in order; none without an active document.
VELA_EXPORT std::vector<VelaMVViewIF*> GetVelaMVViewIFs();
// Every undeleted mesh of the 3D views' models whose source is listed is marked deleted, undoably.
VELA_EXPORT void DeleteMeshesInViews3D(const std::vector<ABSTRUCT::OBJECT*>& sources);
// Every view's frame takes its title from the document's title again (the view name stays).
VELA_EXPORT void UpdateChildFrameTitles();
// Every application view gives all its meshes the state; then the views redraw and the properties pane shows the
// selection (VelaAppContextIF::ShowSelectionProperties).
VELA_EXPORT void SetSelectStateAll(int state);
// Every application view but the source gives the instances' meshes the state; for a selection the properties pane
// then shows the instances (VelaAppContextIF::ShowSelectionProperties); a deselection leaves the pane to the caller.
VELA_EXPORT void BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state);
// The whole model's visual data again, then "_CmdRedraw".
VELA_EXPORT void RecreateVisualDataAll();
// "_CmdZoom" with one unnamed integer parameter per STEP id, in order.
VELA_EXPORT void ZoomInstances(const std::vector<int>& ids);
