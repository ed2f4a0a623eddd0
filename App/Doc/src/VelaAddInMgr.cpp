// Loading, ordering and releasing add-ins, and offering them files and commands.
#include "App/VelaAddInMgr.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "App/AddInIfcIF.h"
#include "App/VelaAddInIF.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDocumentMgr.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/SysValStr.h"
#include "LibPlatform/Environment.h"

namespace {

// Add-ins not named in the order come after the named ones.
constexpr int kUnlistedKey = 10000;

CString GetStrSysVal(const wchar_t* name) { return GLOBAL::_GetSysVal<GLOBAL::SysValStr>(name)->GetValue(); }

// Why a file or folder may not be loaded from, or an empty text: it must exist, and no user but its owner
// (and root) may write it. A file must be a regular file (a link is refused too).
CString CheckPermissions(const CString& path, bool folder) {
  struct stat info {};
  if (::lstat(PLATFORM::ToNativePath(path).c_str(), &info) != 0) return L"It does not exist.";
  if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
    return folder ? L"It is not a folder." : L"It is not a regular file.";
  }
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return L"Users other than its owner may write it.";
  return CString();
}

CString LoadFailureReport(const CString& path, const CString& reason) {
  CString report;
  report.Format(L"%s [%s] %s", GLOBAL::Global::GetMsgOfLibrary(L"GMSG_FAILT_TO_LOAD_DLL").GetString(), path.GetString(),
                reason.GetString());
  return report;
}

CString LastDlError() {
  const char* error = ::dlerror();
  return error ? CString(error) : CString(L"Unknown error.");
}

// The process's definitions object, or null.
GLOBAL::Global* CurrentGlobal() { return GLOBAL::Global::Current(); }

}  // namespace

VelaAddIn::VelaAddIn(VelaAddInIF* addIn, void* module, CString path)
    : m_addIn(addIn), m_module(module), m_path(std::move(path)) {}

VelaAddIn::~VelaAddIn() {
  // The add-in's own code runs here; nothing it throws may leave a destructor.
  try {
    if (m_addIn) m_addIn->Terminate(CurrentGlobal());
  } catch (...) {
  }
  m_addIn = nullptr;
  if (m_module) ::dlclose(m_module);
}

CString VelaAddIn::GetFileName() const { return m_path.IsEmpty() ? CString() : UTIL::FileHelper::GetFileName(m_path); }

VelaAddInMgr::VelaAddInMgr() = default;

VelaAddInMgr::~VelaAddInMgr() {
  std::vector<VelaAddIn*> addIns = std::move(m_addIns);
  m_addIns.clear();
  for (VelaAddIn* addIn : addIns) Release(addIn);
}

void VelaAddInMgr::LoadAll() {
  LoadBuiltIn();
  LoadFolder(GetAddInFolder());
}

void VelaAddInMgr::LoadBuiltIn() { m_addIns.push_back(new VelaAddIn(new AddInIfcIF(), nullptr, CString())); }

CString VelaAddInMgr::GetAddInFolder() { return UTIL::FileHelper::GetModuleFolder() + L"addins/"; }

std::vector<CString> VelaAddInMgr::LoadFolder(const CString& folderIn) {
  std::vector<CString> reports;
  CString folder = folderIn;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/') folder += L'/';
  // No add-in folder is the usual case, not a failure.
  if (!UTIL::FileHelper::IsFileExist(folder)) return reports;
  // The extension is a setting: it may name files, never other folders or patterns.
  const CString extension = GetStrSysVal(L"AddInExtension");
  if (extension.IsEmpty() || extension.FindOneOf(L"/*?[]\\") >= 0) {
    reports.push_back(
        LoadFailureReport(folder, L"The add-in extension \"" + extension + L"\" is not a file extension."));
  } else if (const CString reason = CheckPermissions(folder, true); !reason.IsEmpty()) {
    reports.push_back(LoadFailureReport(folder, reason));
  } else {
    for (const CString& path : UTIL::FileHelper::FindFiles(folder + L"*." + extension)) {
      try {
        Load(path);
      } catch (const ExceptionLoadError& e) {
        reports.push_back(LoadFailureReport(path, e.m_reason));
      } catch (const EXCEPTION::ExceptionA& e) {
        reports.push_back(LoadFailureReport(path, e.GetMessage()));
      } catch (...) {
        reports.push_back(LoadFailureReport(path, L"An unexpected error occurred."));
      }
    }
  }
  m_loadReports.insert(m_loadReports.end(), reports.begin(), reports.end());
  return reports;
}

void VelaAddInMgr::Load(const wchar_t* pathText) {
  const CString path(pathText);
  if (path.IsEmpty() || path[0] != L'/') throw ExceptionLoadError(L"The path is not absolute.");
  if (CString reason = CheckPermissions(path, false); !reason.IsEmpty()) throw ExceptionLoadError(reason);
  if (CString reason = CheckPermissions(UTIL::FileHelper::GetFolder(path), true); !reason.IsEmpty()) {
    throw ExceptionLoadError(L"Its folder: " + reason);
  }

  ::dlerror();
  void* module = ::dlopen(PLATFORM::ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw ExceptionLoadError(LastDlError());
  // Closes the module again unless the add-in joins the list.
  std::unique_ptr<void, int (*)(void*)> moduleGuard(module, ::dlclose);

  ::dlerror();
  auto factory = reinterpret_cast<VelaAddInFactory>(::dlsym(module, kVelaAddInFactoryName));
  if (!factory) throw ExceptionLoadError(L"No \"CreateInstance\": " + LastDlError());
  VelaAddInIF* addIn = nullptr;
  try {
    addIn = factory();
  } catch (...) {
    throw ExceptionLoadError(L"\"CreateInstance\" failed.");
  }
  if (!addIn) throw ExceptionLoadError(L"\"CreateInstance\" made no add-in.");
  try {
    addIn->Initialize(CurrentGlobal());
  } catch (...) {
    try {
      addIn->Terminate(CurrentGlobal());
    } catch (...) {
    }
    throw ExceptionLoadError(L"The add-in failed to initialize.");
  }
  m_addIns.push_back(new VelaAddIn(addIn, moduleGuard.release(), path));
  SortByOrder();
}

void VelaAddInMgr::UnLoad(VelaAddIn* addIn) {
  const auto it = std::find(m_addIns.begin(), m_addIns.end(), addIn);
  GE3D_ASSERT_IMPL(it != m_addIns.end(), L"UTIL::_FIND(m_addIns, addIn) > -1", L"");
  m_addIns.erase(it);
  Release(addIn);
  SortByOrder();
}

void VelaAddInMgr::Release(VelaAddIn* addIn) {
  // A database holds code of the add-in that made it: its documents go before the module closes.
  if (addIn->GetModule()) {
    VelaAppContextIF* context = GetVelaAppContext();
    if (VelaDbDocumentMgr* documents = context ? context->GetVelaDbDocumentMgr() : nullptr) {
      documents->DeleteDocumentsOf(addIn->GetAddIn());
    }
  }
  delete addIn;
}

void VelaAddInMgr::SortByOrder() {
  // The non-empty names of the order, numbered from 0; an empty entry takes no number.
  std::vector<CString> names;
  const CString order = GetStrSysVal(L"AddinFilenameOrder");
  for (int start = 0; start <= order.GetLength();) {
    int comma = order.Find(L',', start);
    if (comma < 0) comma = order.GetLength();
    if (comma > start) names.push_back(order.Mid(start, comma - start));
    start = comma + 1;
  }
  const auto keyOf = [&](const VelaAddIn* addIn) {
    const CString fileName = addIn->GetFileName();
    const auto it = std::find(names.begin(), names.end(), fileName);
    return fileName.IsEmpty() || it == names.end() ? kUnlistedKey : static_cast<int>(it - names.begin());
  };
  std::stable_sort(m_addIns.begin(), m_addIns.end(),
                   [&](const VelaAddIn* a, const VelaAddIn* b) { return keyOf(a) < keyOf(b); });

  // The ribbon categories follow: the applications that have a GUI definition, each once, in the new order.
  GLOBAL::Global* global = CurrentGlobal();
  if (!global || !global->m_pGuiDef) return;
  std::vector<GLOBAL::GlobalDefA::App> apps;
  for (const VelaAddIn* addIn : m_addIns) {
    const GLOBAL::GlobalDefA::App app = addIn->GetAddIn()->GetApp();
    if (global->m_pGuiDef->FindXmlDef(app) && std::find(apps.begin(), apps.end(), app) == apps.end()) {
      apps.push_back(app);
    }
  }
  global->m_pGuiDef->SortByApp(apps);
}

void VelaAddInMgr::StoreOrder() {
  CString order;
  for (const VelaAddIn* addIn : m_addIns) order += addIn->GetFileName() + L",";
  GLOBAL::_GetSysVal<GLOBAL::SysValStr>(L"AddinFilenameOrder")->SetValue(order.GetString());
}

std::vector<VelaAddIn*> VelaAddInMgr::FindForFile(const CString& path) const {
  const CString extension = UTIL::FileHelper::GetExt(path);
  std::vector<VelaAddIn*> accepting;
  for (VelaAddIn* addIn : m_addIns) {
    if (addIn->GetAddIn()->IsMyFile(extension)) accepting.push_back(addIn);
  }
  return accepting;
}

bool VelaAddInMgr::RunCommand(const wchar_t* name) {
  for (VelaAddIn* addIn : m_addIns) {
    if (addIn->GetAddIn()->RunCommand(name)) return true;
  }
  throw GE3D::ExceptionNotFound(name);
}

std::vector<CString> VelaAddInMgr::TakeLoadReports() { return std::exchange(m_loadReports, {}); }
