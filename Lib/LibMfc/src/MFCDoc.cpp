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
#include "LibPlatform/Unattended.h"

wxIMPLEMENT_DYNAMIC_CLASS(MFC::MFCDoc, wxDocument);

namespace MFC {

namespace {

const wchar_t kModifiedMarker[] = L" *";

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

MFCDoc::~MFCDoc() {
  // A document deleted without a close (a failed open) leaves nothing in the panes either.
  AppContextIF* context = GetAppContext();
  MFCMainFrameMDI* frame = context ? context->AppContextIF_GetMainFrame() : nullptr;
  if (frame && !frame->IsBeingDeleted() && frame->UsesTreePane() && frame->GetTreeWnd())
    frame->GetTreeWnd()->RemoveDocument(this);
}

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
  // What a save of this file that was killed left beside it goes now (a save the next save would otherwise take
  // away): only this program's temporary files of the file, the user's own, that no running save holds.
  try {
    PLATFORM::RemoveStaleTempFiles(PLATFORM::ResolveLinks(FromWx(path)));
  } catch (const PLATFORM::PlatformError&) {
    // A loop of links: the read reports the file.
  }
  // Before the content is read: a change made on disk while it is read counts as a change since the open.
  m_fileStamp = PLATFORM::StampOfFile(FromWx(path));
  m_fileStamped = true;
  m_fileReadProblems = 0;
  return wxDocument::OnOpenDocument(path);
}

bool MFCDoc::OnSaveDocument(const wxString& path) {
  if (AppContextIF* context = GetAppContext()) context->AppContextIF_AddToRecentFileList(FromWx(path));
  if (!wxDocument::OnSaveDocument(path)) return false;
  // The file now holds the document as it is: what its read missed is no longer in it.
  m_fileStamp = PLATFORM::StampOfFile(FromWx(path));
  m_fileStamped = true;
  m_fileReadProblems = 0;
  return true;
}

void MFCDoc::RememberFileStamp() {
  m_fileStamp = PLATFORM::StampOfFile(FromWx(GetFilename()));
  m_fileStamped = true;
}

bool MFCDoc::FileChangedOnDisk() const {
  return m_fileStamped && PLATFORM::StampOfFile(FromWx(GetFilename())) != m_fileStamp;
}

bool MFCDoc::IsFileAsLastSaved() const {
  if (IsModified() || !m_fileStamped || !m_fileStamp.exists || m_fileReadProblems > 0 || FileChangedOnDisk())
    return false;
  // Only a regular file holds the model (a pipe or a device named as the file is written to, or refused).
  struct stat st {};
  return ::stat(PLATFORM::ToNativePath(FromWx(GetFilename())).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<CString> MFCDoc::DescribeFileConcerns() const {
  const CString path = FromWx(GetFilename());
  std::vector<CString> concerns;
  if (FileChangedOnDisk()) {
    CString text;
    text.Format(
        L"The file \"%s\" was changed on disk after it was opened or last saved; saving over it replaces those "
        L"changes.",
        path);
    concerns.push_back(text);
  }
  if (m_fileReadProblems > 0) {
    CString text;
    text.Format(
        L"The read of the file \"%s\" reported %d problem(s): what the reader could not keep is not in the "
        L"model, and saving writes the file as it was read, without it.",
        path, m_fileReadProblems);
    concerns.push_back(text);
  }
  return concerns;
}

bool MFCDoc::IsOwnFile(const CString& path) const {
  const CString own = FromWx(GetFilename());
  if (own.IsEmpty() || path.IsEmpty()) return false;
  struct stat target {};
  struct stat ownFile {};
  if (::stat(PLATFORM::ToNativePath(path).c_str(), &target) == 0 &&
      ::stat(PLATFORM::ToNativePath(own).c_str(), &ownFile) == 0)
    return target.st_dev == ownFile.st_dev && target.st_ino == ownFile.st_ino;
  return PLATFORM::AbsolutePath(path) == PLATFORM::AbsolutePath(own);
}

bool MFCDoc::OnCloseDocument() {
  m_closing = true;
  AppContextIF* context = GetAppContext();
  if (MFCMainFrameMDI* frame = context ? context->AppContextIF_GetMainFrame() : nullptr) {
    if (frame->UsesTreePane() && frame->GetTreeWnd()) frame->GetTreeWnd()->RemoveDocument(this);
    if (EmptiesPropertiesPaneOnClose() && frame->UsesPropertiesPane() && frame->GetPropertiesWnd())
      frame->GetPropertiesWnd()->SetPropertySets({});
  }
  return wxDocument::OnCloseDocument();
}

bool MFCDoc::Save() {
  const CString path = FromWx(GetFilename());
  if (!GetDocumentSaved() || path.IsEmpty() || !UTIL::FileHelper::IsFileExist(path)) return SaveAs();
  return SaveToFile(path) != FALSE;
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

BOOL MFCDoc::DoSave(const CString& path, bool /*replace*/) {
  if (path.IsEmpty()) return SaveAs() ? TRUE : FALSE;
  return SaveToFile(path);
}

BOOL MFCDoc::DoFileSave() { return SaveToFile(FromWx(GetFilename())); }

std::vector<CString> MFCDoc::DescribeOtherDocumentsOfFile(const CString& path) const {
  std::vector<CString> concerns;
  wxDocManager* manager = GetDocumentManager();
  if (!manager) return concerns;
  for (wxDocument* document : manager->GetDocumentsVector()) {
    auto* other = dynamic_cast<MFCDoc*>(document);
    if (!other || other == this || !other->IsOwnFile(path)) continue;
    CString title = other->GetTitleText();
    if (title.GetLength() > 2 && title.Right(2) == kModifiedMarker) title = title.Left(title.GetLength() - 2);
    CString text;
    text.Format(
        L"The model of the window \"%s\" was read from the file \"%s\"; saving over it leaves two windows on one "
        L"file, and a save in either replaces what the other wrote.",
        title.GetString(), path.GetString());
    concerns.push_back(text);
  }
  return concerns;
}

CString MFCDoc::DescribeSaveRefusal() const {
  if (!IsCloseGranted()) return CString();
  CString text;
  text.Format(L"The model \"%s\" is not saved: it has been closed.", GetSaveRefusalName().GetString());
  return text;
}

CString MFCDoc::GetSaveRefusalName() const {
  const CString path = FromWx(GetFilename());
  if (!path.IsEmpty()) return path;
  CString title = GetTitleText();
  if (title.GetLength() > 2 && title.Right(2) == kModifiedMarker) title = title.Left(title.GetLength() - 2);
  return title;
}

CString MFCDoc::DescribeUnfitTarget(const CString& path) {
  CString text;
  struct stat st {};
  if (::stat(PLATFORM::ToNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    text.Format(L"\"%s\" is a folder: a model is saved to a file; give a file name in that folder.", path.GetString());
    return text;
  }
  const CString name = UTIL::FileHelper::GetFileName(path);
  if (name.IsEmpty() || name == L"." || name == L"..") {
    text.Format(L"\"%s\" names no file: give the model a file name.", path.GetString());
    return text;
  }
  // A name whose only dot starts it (".ifc") is an extension without a name.
  if (name[0] == L'.' && name.Find(L'.', 1) < 0) {
    text.Format(L"\"%s\" is only an extension, not a file name: give the model a name before it.", name.GetString());
    return text;
  }
  return text;
}

BOOL MFCDoc::SaveToFile(const CString& requested) {
  // A document that may not be saved now: refused before any question, backup or write.
  if (const CString refusal = DescribeSaveRefusal(); !refusal.IsEmpty()) {
    ReportException(GetAppContext(), GE3D::Exception(refusal));
    OnSaveEnded(SaveResult::kFailed, requested);
    return FALSE;
  }
  if (requested.IsEmpty()) return SaveAs() ? TRUE : FALSE;
  // A target that names no file of its own (a folder, a name that is only an extension) is refused before anything
  // else: the model would go to a hidden file nobody looks for.
  if (const CString unfit = DescribeUnfitTarget(requested); !unfit.IsEmpty()) {
    ReportException(GetAppContext(), GE3D::Exception(unfit));
    OnSaveEnded(SaveResult::kFailed, requested);
    return FALSE;
  }
  // An edit still waiting in a window is applied or dropped first, or the save does not happen.
  try {
    if (!SettlePendingEdits()) {
      OnSaveEnded(SaveResult::kCancelled, requested);
      return FALSE;
    }
  } catch (...) {
    ReportException(GetAppContext(), GE3D::Exception(DescribeCurrentException()));
    OnSaveEnded(SaveResult::kFailed, requested);
    return FALSE;
  }
  // The model's own file, by whatever name it is given ("..", links): what Save asks, Save asks here too, and the
  // file is written under the document's own path.
  const bool ownFile = IsOwnFile(requested);
  const CString path = ownFile ? FromWx(GetFilename()) : PLATFORM::AbsolutePath(requested);
  const bool replaces = UTIL::FileHelper::IsFileExist(path);
  auto refuse = [&](const CString& text) {
    ReportException(GetAppContext(), GE3D::Exception(text));
    OnSaveEnded(SaveResult::kFailed, path);
    return FALSE;
  };
  if (replaces && PLATFORM::IsReadOnlyFile(path)) {
    CString text;
    text.Format(
        L"The file \"%s\" is read-only, so it is not saved over; save the model under another name with Save "
        L"As.",
        path);
    return refuse(text);
  }
  // Nothing to write: the model is unchanged and its file is still the one this window read or last wrote, so the
  // file holds the model already; no backup pushes an older version out.
  if (ownFile && IsFileAsLastSaved()) {
    OnSaveEnded(SaveResult::kSaved, path);
    return TRUE;
  }
  // What stands against replacing the file: changes on disk and a read with problems (its own file), another
  // window's model read from it. The user decides; a program's call, which nobody answers, is refused.
  std::vector<CString> concerns = ownFile ? DescribeFileConcerns() : std::vector<CString>{};
  for (const CString& concern : DescribeOtherDocumentsOfFile(path)) concerns.push_back(concern);
  // IDYES, IDNO or IDCANCEL; 0 when nobody may be asked (the save is then refused).
  auto ask = [&](const std::vector<CString>& reasons) {
    CString text;
    if (PLATFORM::IsUnattended()) {
      for (const CString& reason : reasons) text += reason + L" ";
      text += L"Nothing was written; save the model under another name.";
      refuse(text);
      return 0;
    }
    for (const CString& reason : reasons) text += reason + L"\r\n\r\n";
    text +=
        L"Save over the file? Yes saves over it and keeps a backup copy of it, No saves the model under another "
        L"name, Cancel saves nothing.";
    return PLATFORM::MessageBox(text, CString(), MB_YESNOCANCEL | MB_ICONWARNING);
  };
  bool backupAnyway = false;
  // The file this save may replace: the one this window read or last wrote, or, once the user has agreed to save
  // over a file as it now is (or for another file), the file as it is then.
  std::optional<PLATFORM::FileStamp> expected;
  if (ownFile && m_fileStamped) expected = m_fileStamp;
  if (!concerns.empty()) {
    switch (ask(concerns)) {
      case 0:
        return FALSE;
      case IDYES:
        backupAnyway = replaces;
        expected.reset();
        break;
      case IDNO:
        return SaveAs() ? TRUE : FALSE;
      default:
        OnSaveEnded(SaveResult::kCancelled, path);
        return FALSE;
    }
  }
  for (;;) {
    if (!expected) expected = PLATFORM::StampOfFile(path);
    const bool exists = expected->exists;
    // A file replaced keeps backups as "MakeBackUpFile" says (and one in any case when the user saved over a
    // concern). The write itself replaces the file in one step, so no other copy of it is made: a save needs room
    // for the new file and the backups only.
    const bool backups = exists && GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"MakeBackUpFile")->GetValue();
    CString newBackup;                          // made by this save
    std::optional<PLATFORM::FileStamp> before;  // the file's stamp before the write
    std::map<int, CString> olderBackups;
    int keep = 0;
    // The write replaces the file only while it is still the file expected, checked at the moment of the
    // replacement: a save of another window or program that came first is never silently written over.
    std::optional<PLATFORM::ReplaceExpectation> expectation(std::in_place, path, *expected);
    if (backups || (backupAnyway && exists)) {
      // The backup is made by the write once the new file is complete, right before it replaces the file: a save
      // that fails or is killed before then adds none (and pushes none of the older ones out).
      expectation->SetBackupMaker([&, backups](const CString& file) {
        try {
          newBackup = UTIL::FileHelper::MakeBackup(file, &olderBackups);
        } catch (const GE3D::Exception& e) {
          throw PLATFORM::PlatformError(e.GetMessage());
        }
        // A backup kept only for this save takes none of the others away.
        if (backups)
          keep = GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->GetValue();
        else
          olderBackups.clear();
      });
    }
    try {
      if (exists) before = PLATFORM::StampOfFile(path);
      if (!OnSaveDocument(ToWx(path))) {
        CString text;
        text.Format(L"The document could not be saved to \"%s\".", path);
        throw GE3D::Exception(text);
      }
      // The file as this save wrote it, not as it may be already again.
      if (expectation->Written().exists) m_fileStamp = expectation->Written();
      SetDocumentSaved(true);
    } catch (...) {
      CString text = DescribeCurrentException();
      const bool changedMeanwhile = expectation->Refused();
      expectation.reset();
      if (changedMeanwhile) {
        // Another save replaced the file while this one wrote: the file stays as it made it, and this one asks as a
        // file changed on disk does.
        CString reason;
        reason.Format(
            L"The file \"%s\" was changed on disk while the model was being saved (another window or program saved "
            L"it first); saving over it replaces those changes.",
            path.GetString());
        if (!newBackup.IsEmpty() && !RemoveQuietly(newBackup))
          reason.AppendFormat(L" The new backup \"%s\" could not be removed.", newBackup.GetString());
        switch (ask({reason})) {
          case 0:
            return FALSE;
          case IDYES:
            backupAnyway = true;
            expected.reset();
            continue;
          case IDNO:
            return SaveAs() ? TRUE : FALSE;
          default:
            OnSaveEnded(SaveResult::kCancelled, path);
            return FALSE;
        }
      }
      bool keepBackup = false;
      // A write that touched the file before it failed is put back from the new backup.
      if (!newBackup.IsEmpty() && before && PLATFORM::StampOfFile(path) != *before) {
        try {
          UTIL::FileHelper::Copy(newBackup, path, true);
        } catch (...) {
          keepBackup = true;
          text.AppendFormat(L"\r\nThe file could not be restored; its previous content is kept in \"%s\".",
                            newBackup.GetString());
        }
      }
      if (!keepBackup && !newBackup.IsEmpty() && !RemoveQuietly(newBackup))
        text.AppendFormat(L"\r\nThe new backup \"%s\" could not be removed.", newBackup.GetString());
      return refuse(text);
    }
    PruneBackups(olderBackups, keep);
    break;
  }
  OnSaveEnded(SaveResult::kSaved, path);
  return TRUE;
}

void MFCDoc::PruneBackups(const std::map<int, CString>& olderBackups, int keep) {
  // The save stands: of the older backups keep the newest keep - 1, beside the new one.
  try {
    int position = 0;
    for (auto it = olderBackups.rbegin(); it != olderBackups.rend(); ++it, ++position) {
      if (position >= keep - 1) UTIL::FileHelper::DeleteFile(it->second);
    }
  } catch (...) {
    ReportCurrentException(GetAppContext() ? GetAppContext()->AppContextIF_GetMainFrame() : nullptr);
  }
}

AppContextIF* MFCDoc::GetAppContext() const { return MFCDocManager::ContextOf(this); }

bool MFCDoc::DoSaveDocument(const wxString& path) {
  std::ostringstream out(std::ios::binary);
  if (!SaveObject(out)) {
    CString text;
    text.Format(L"The document could not be saved to \"%s\".", FromWx(path));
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
