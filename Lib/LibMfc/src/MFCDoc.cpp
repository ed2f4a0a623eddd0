// The document base of the application: title marker, recent files, backups on save, panes on close.
#include "LibMfc/MFCDoc.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <sstream>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValInt.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"

wxIMPLEMENT_DYNAMIC_CLASS(MFC::MFCDoc, wxDocument);

namespace MFC {

namespace {

const wchar_t kModifiedMarker[] = L" *";

// What tells whether a save touched a file: a file replaced in one step gets a new inode, one written in
// place a new modification time or size; a deleted one has no stamp.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const CString& path) {
  struct stat st {};
  if (::stat(PLATFORM::ToNativePath(path).c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Deletes a file of this save's own making; false when it stays.
bool RemoveQuietly(const CString& path) {
  try {
    UTIL::FileHelper::DeleteFile(path);
    return true;
  } catch (UTIL::FileHelper::FileHelperExceptionDeleteFile* e) {
    delete e;
  } catch (...) {
  }
  return false;
}

}  // namespace

MFCDoc::MFCDoc() = default;

MFCDoc::~MFCDoc() = default;

std::vector<wxView*> MFCDoc::GetViews() const {
  std::vector<wxView*> views;
  for (wxList::compatibility_iterator node = wxDocument::GetViews().GetFirst(); node; node = node->GetNext())
    views.push_back(static_cast<wxView*>(node->GetData()));
  return views;
}

std::vector<MFCView*> MFCDoc::GetMFCViews() const {
  std::vector<MFCView*> views;
  for (wxView* view : GetViews()) {
    if (auto* mfcView = dynamic_cast<MFCView*>(view)) views.push_back(mfcView);
  }
  return views;
}

CString MFCDoc::GetTitleText() const { return FromWx(GetUserReadableName()); }

void MFCDoc::SetTitleText(const CString& title) {
  SetTitle(ToWx(title));
  for (wxView* view : GetViews()) view->OnChangeFilename();
}

void MFCDoc::SetModifiedFlag(BOOL modified) {
  // The flag first: the views that the new title reaches show the mark by it.
  wxDocument::Modify(modified != FALSE);
  const CString title = GetTitleText();
  const bool marked = title.GetLength() >= 2 && title.Right(2) == kModifiedMarker;
  if (modified) {
    if (!marked) SetTitleText(title + kModifiedMarker);
  } else if (marked && title.GetLength() > 2) {
    SetTitleText(title.Left(title.GetLength() - 2));
  }
}

void MFCDoc::Modify(bool modified) { SetModifiedFlag(modified ? TRUE : FALSE); }

bool MFCDoc::OnNewDocument() { return wxDocument::OnNewDocument(); }

bool MFCDoc::OnOpenDocument(const wxString& path) {
  if (AppContextIF* context = GetAppContext()) context->AppContextIF_AddToRecentFileList(FromWx(path));
  return wxDocument::OnOpenDocument(path);
}

bool MFCDoc::OnSaveDocument(const wxString& path) {
  if (AppContextIF* context = GetAppContext()) context->AppContextIF_AddToRecentFileList(FromWx(path));
  return wxDocument::OnSaveDocument(path);
}

bool MFCDoc::OnCloseDocument() {
  m_closing = true;
  AppContextIF* context = GetAppContext();
  if (MFCMainFrameMDI* frame = context ? context->AppContextIF_GetMainFrame() : nullptr) {
    if (frame->UsesTreePane() && frame->GetTreeWnd()) frame->GetTreeWnd()->AddRoot(this, nullptr);
    if (frame->UsesPropertiesPane() && frame->GetPropertiesWnd()) frame->GetPropertiesWnd()->SetPropertySets({});
  }
  return wxDocument::OnCloseDocument();
}

bool MFCDoc::Save() {
  const CString path = FromWx(GetFilename());
  if (!GetDocumentSaved() || path.IsEmpty() || !UTIL::FileHelper::IsFileExist(path)) return SaveAs();
  return DoFileSave() != FALSE;
}

bool MFCDoc::OnSaveModified() {
  if (!IsModified()) return true;
  CString title = GetTitleText();
  if (title.GetLength() > 2 && title.Right(2) == kModifiedMarker) title = title.Left(title.GetLength() - 2);
  CString text;
  text.Format(L"Save changes to %s?", title);
  switch (PLATFORM::MessageBox(text, CString(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
      return Save();
    case IDNO:
      SetModifiedFlag(FALSE);
      return true;
    default:
      return false;
  }
}

BOOL MFCDoc::DoSave(const CString& path, bool replace) {
  if (path.IsEmpty()) return SaveAs() ? TRUE : FALSE;
  if (!OnSaveDocument(ToWx(path))) return FALSE;
  if (replace) SetDocumentSaved(true);
  return TRUE;
}

BOOL MFCDoc::DoFileSave() {
  const CString path = FromWx(GetFilename());
  CString newBackup;                // made by this save
  CString tempCopy;                 // the file as it was before the save
  std::optional<FileStamp> before;  // the file's stamp once the copies are made
  std::map<int, CString> olderBackups;
  int keep = 0;
  try {
    if (GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"MakeBackUpFile")->GetValue()) {
      keep = GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->GetValue();
      olderBackups = UTIL::FileHelper::GetBackupFiles(path);
      const int number = olderBackups.empty() ? 1 : olderBackups.rbegin()->first + 1;
      CString backup;
      backup.Format(L"%s.%d~", path, number);
      UTIL::FileHelper::Copy(path, backup, false);
      newBackup = backup;
    }
    tempCopy = UTIL::FileHelper::GetTempFileName();
    UTIL::FileHelper::Copy(path, tempCopy, true);
    before = StampOf(path);
    if (!DoSave(path, true)) {
      CString text;
      text.Format(L"The document could not be saved.[%s]", path);
      throw GE3D::Exception(text);
    }
  } catch (...) {
    CString text = DescribeCurrentException();
    bool keepTempCopy = false;
    // Put the file back only when the save touched it: a file replaced in one step by a failed save is intact.
    if (before && StampOf(path) != before) {
      try {
        UTIL::FileHelper::Copy(tempCopy, path, true);
      } catch (...) {
        keepTempCopy = true;
        text.AppendFormat(L"\r\nThe file could not be restored; its previous content is kept in [%s].", tempCopy);
      }
    }
    if (!newBackup.IsEmpty() && !RemoveQuietly(newBackup))
      text.AppendFormat(L"\r\nThe new backup could not be removed.[%s]", newBackup);
    if (!tempCopy.IsEmpty() && !keepTempCopy) RemoveQuietly(tempCopy);
    ReportException(GetAppContext(), GE3D::Exception(text));
    return FALSE;
  }
  RemoveQuietly(tempCopy);
  // The save stands: of the older backups keep the newest keep - 1, beside the new one.
  try {
    int position = 0;
    for (auto it = olderBackups.rbegin(); it != olderBackups.rend(); ++it, ++position) {
      if (position >= keep - 1) UTIL::FileHelper::DeleteFile(it->second);
    }
  } catch (...) {
    ReportCurrentException(GetAppContext() ? GetAppContext()->AppContextIF_GetMainFrame() : nullptr);
  }
  return TRUE;
}

AppContextIF* MFCDoc::GetAppContext() const { return MFCDocManager::ContextOf(this); }

bool MFCDoc::DoSaveDocument(const wxString& path) {
  std::ostringstream out(std::ios::binary);
  if (!SaveObject(out)) {
    CString text;
    text.Format(L"The document could not be saved.[%s]", FromWx(path));
    throw GE3D::Exception(text);
  }
  try {
    PLATFORM::WriteFileAtomically(FromWx(path), out.str());
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
  return true;
}

}  // namespace MFC
