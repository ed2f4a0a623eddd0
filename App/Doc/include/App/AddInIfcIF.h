// The built-in add-in that opens IFC files: it makes their databases and owns the application's definitions,
// which it stores and withdraws when it is released.
#pragma once

#include "App/VelaAddInIF.h"

class VELA_EXPORT AddInIfcIF : public VelaAddInIF {
 public:
  AddInIfcIF() = default;

  // True for ".ifc" in any letter case.
  bool IsMyFile(const wchar_t* extension) override;
  // A new VelaDbDatabaseIfc.
  VelaDbDatabaseA* CreateDatabase() override;
  // Stores the application's system variables in the settings, removes the application's definitions from the
  // system-variable, GUI and message holders, and deletes this object.
  void Terminate(GLOBAL::Global* global) override;
  // "AddInIfcIF" in a message box while the message-box switch is on.
  void ShowInfo() override;
  bool RunCommand(const CString& commandName) override;  // handles nothing
  const void* GetApp() override;                         // the application's key
  void Initialize(GLOBAL::Global* global) override;      // nothing
  CString GetName() override;                            // "ifc"
  CString GetDescription() override;                     // "ifc commands"
  CString GetAuthor() override;                          // "system"
};
