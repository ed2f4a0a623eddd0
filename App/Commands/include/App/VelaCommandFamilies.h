// The families of the program's commands: abstract bases that group the commands by what they work on and add
// nothing but their place in the tree. The families with fields of their own have headers of their own.
#pragma once

#include "App/VelaCommandA.h"

// Application-level commands.
class VelaCommandAppA : public VelaCommandA {};
// Files: open, save, import, close, help.
class VelaCommandAppFileA : public VelaCommandAppA {};
// Exports of the model or of a view to files.
class VelaCommandAppFileExportA : public VelaCommandAppFileA {};
// Editing: selecting all.
class VelaCommandAppEditA : public VelaCommandAppA {};
// Undo, redo and the undo mark.
class VelaCommandAppEditUndoRedoA : public VelaCommandAppEditA {};
// Arranging the child windows.
class VelaCommandAppWindowA : public VelaCommandAppA {};
// The built-in self-tests.
class VelaCommandAppUnitTestA : public VelaCommandAppA {};

// Lists, options and the add-in manager.
class VelaCommandManageA : public VelaCommandA {};

// Views: searching.
class VelaCommandViewA : public VelaCommandA {};
// Operations on the 3D views: new views, redraw, regeneration, zoom, direction, projection, shading, ports,
// clipping planes, filters.
class VelaCommandViewViewA : public VelaCommandViewA {};
// The model tree's nodes.
class VelaCommandViewTreeA : public VelaCommandViewA {};

// The properties pane's nodes.
class VelaCommandPropertyGridA : public VelaCommandA {};

// IFC commands that read the model: headers, the instance explorer.
class VelaCommandIfcA : public VelaCommandA {};

// Measuring: ids, distances, angles.
class VelaCommandMeasureA : public VelaCommandA {};

// Display operations.
class VelaCommandDispA : public VelaCommandA {};
