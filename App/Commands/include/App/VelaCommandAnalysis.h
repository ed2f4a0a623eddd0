// The analysis commands: the collision detection between two groups of entity types and the statistics of the
// display meshes (Misc tables), and the quantity take-off with its batch over sample models (Quantities tables).
#pragma once

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

// The collision detection's body: the dialog of the two type groups (anything but OK does nothing), the pairs of
// the groups' colliding elements, and their table "Collision Detection" (ShowCollisions).
VELA_EXPORT void RunCollisionDetection();

// _CmdCollisionDetection: RunCollisionDetection.
class VELA_EXPORT VelaCommandCollisionDetection : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// _CmdShowInforAbout3DMeshes: the table of the current document's display meshes.
class VELA_EXPORT VelaCommandDebugShowInforAbout3DMeshes : public VelaCommandAppA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// The take-off of a chooser key in the current document: "Window", "Door", "ReinforcingBar", one of
// TakeOffElementTypes(), "Space", or "ALL" (windows, doors, bars, spaces, then the structural types in their
// order); a table that exists already only comes forward. Keys compare whole and with letter case; any other key
// fails the assertion "FALSE".
VELA_EXPORT void TakeOffByKey(const CString& key);
// The body of _CmdViewQuantity: the take-off chooser, then TakeOffByKey of its answer; anything but OK does
// nothing and throws VelaExceptionCanceled (the command was cancelled).
VELA_EXPORT void RunTakeOffQuantity();

// _CmdViewQuantity: RunTakeOffQuantity.
class VELA_EXPORT VelaCommandViewQuantity : public VelaCommandA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// The folder of the take-off batch's sample models: "<self-test IFC folder>/TakeOff".
VELA_EXPORT CString GetTakeOffTestFolder();
// The batch's output folder below the sample folder: "<folder>/<yyyymmdd>(<version>)/", the date's year, month
// and day zero-padded.
VELA_EXPORT CString GetTakeOffOutputFolder(const CString& folder, int year, int month, int day, const CString& version);
// The take-off batch: with message boxes off (the switch comes back however the batch ends) every model is
// closed, every "*.ifc" file of the sample folder opened, and in each open document, made the active one in turn,
// every take-off table built ("ALL") and each of its table views written as "<output folder><file name>(<table
// name>).csv" with the separator and quoting of the CSV export. A document whose step fails is reported (the
// catch ladder of the commands) and the batch goes on with the next; a failure of the closing or of an opening
// ends it. Returns the output folder (of today's date and the program's product version); the command prints
// "CSV files are Saved in [<folder>]" once the switch is back.
VELA_EXPORT CString SaveTakeOffAllAsUnitTest();

// _CmdSaveTakeOffAllAsUnitTest: SaveTakeOffAllAsUnitTest, then its closing line in the command pane.
class VELA_EXPORT VelaCommandSaveTakeOffAllAsUnitTest : public VelaCommandA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
