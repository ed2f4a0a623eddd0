// The add-ins of the process: the built-in IFC add-in and the shared objects of the program's add-in folder, in
// the user's order; which of them accept a file, and commands offered to them.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class VelaAddInIF;

// One loaded add-in: its object, the module it came from (none for the built-in add-in) and the module's path as it
// was loaded (empty for the built-in add-in). Deleting it releases the object (Terminate) and then closes the
// module.
class VELA_EXPORT VelaAddIn {
 public:
  VelaAddIn(VelaAddInIF* addIn, void* module, CString path);
  virtual ~VelaAddIn();
  VelaAddIn(const VelaAddIn&) = delete;
  VelaAddIn& operator=(const VelaAddIn&) = delete;

  VelaAddInIF* GetAddIn() const { return m_addIn; }
  void* GetModule() const { return m_module; }
  const CString& GetPath() const { return m_path; }
  // The file name of the path (name and extension, without folder); empty for the built-in add-in.
  CString GetFileName() const;

 private:
  VelaAddInIF* m_addIn;
  void* m_module;
  CString m_path;
};

class VELA_EXPORT VelaAddInMgr {
 public:
  // Thrown by Load for a file that cannot be made into an add-in; the reason names the file and the failure.
  class VELA_EXPORT ExceptionLoadError {
   public:
    ExceptionLoadError() = default;
    explicit ExceptionLoadError(CString reason) : m_reason(std::move(reason)) {}
    CString m_reason;
  };

  VelaAddInMgr();
  // Releases every add-in in list order; the documents whose databases an add-in made are deleted before its
  // module closes.
  virtual ~VelaAddInMgr();
  VelaAddInMgr(const VelaAddInMgr&) = delete;
  VelaAddInMgr& operator=(const VelaAddInMgr&) = delete;

  // The built-in add-in, then every add-in file of the folder "addins" beside the program (found through
  // /proc/self/exe, never through the working folder, a setting or the environment).
  void LoadAll();
  // Appends the built-in IFC add-in (no module, empty path).
  void LoadBuiltIn();
  // Loads every file "*.<AddInExtension>" of the folder in name order. A file that cannot be loaded does not stop
  // the others: its failure is kept as a report ("Fail to load dll.", the path, the reason), and the reports are
  // returned (also kept for GetLoadReports).
  std::vector<CString> LoadFolder(const CString& folder);
  // Loads one add-in file by absolute path; throws ExceptionLoadError when it cannot. A file that is not a regular
  // file, or that users other than its owner (and root) may write, or whose folder they may write, is refused; so
  // is a module without a usable "CreateInstance" (it is closed again).
  void Load(const wchar_t* path);
  // Releases one add-in (assertion "UTIL::_FIND(m_addIns, addIn) > -1"): the documents its databases belong to
  // are deleted first, then the add-in; then the list is sorted.
  void UnLoad(VelaAddIn* addIn);

  // Puts the list into the order of "AddinFilenameOrder" and the ribbon categories into the same order.
  void SortByOrder();
  // Writes the file names of the list, each followed by ",", to "AddinFilenameOrder".
  void StoreOrder();
  // The add-ins that accept the path's extension, in list order.
  std::vector<VelaAddIn*> FindForFile(const CString& path) const;
  // Offers the name to each add-in in list order; true at the first that handles it. None: GE3D::ExceptionNotFound.
  bool RunCommand(const wchar_t* name);

  // The folder "addins" beside the running program, ending in '/'.
  static CString GetAddInFolder();

  const std::vector<VelaAddIn*>& GetAddIns() const { return m_addIns; }
  std::vector<VelaAddIn*>& GetAddIns() { return m_addIns; }
  // The reports of the files that failed to load, until TakeLoadReports.
  std::vector<CString> TakeLoadReports();

  std::vector<VelaAddIn*> m_addIns;  // owned, in the user's order

 private:
  void Release(VelaAddIn* addIn);
  std::vector<CString> m_loadReports;
};
