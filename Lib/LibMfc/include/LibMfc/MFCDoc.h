// The document base of the application: a modified marker in the title, every opened or saved file in the
// recent-file list, numbered backup copies of the file when it is saved over, the file restored when a save
// fails, save errors reported to the user, and the panes let go of the document when it closes.
#pragma once

#include <wx/docview.h>

#include <map>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/WinTypes.h"

namespace MFC {

class AppContextIF;
class MFCView;

class MFCDoc : public wxDocument, public UTIL::ModifiedFlagIF {
 public:
  MFCDoc();
  ~MFCDoc() override;

  // The document's views in the document's order, and those of them that are MFCView.
  std::vector<wxView*> GetViews() const;
  std::vector<MFCView*> GetMFCViews() const;

  // The title as shown: the document's title, or its file's name while it has none.
  CString GetTitleText() const;
  // Sets the title and shows it in the views' frames.
  void SetTitleText(const CString& title);

  // Marks the title (" *" at its end while modified), then stores the flag.
  void SetModifiedFlag(BOOL modified) override;
  // wxWidgets' name for the same.
  void Modify(bool modified) override;

  bool OnNewDocument() override;
  // Adds the path to the recent-file list first (also when the file then fails to open).
  bool OnOpenDocument(const wxString& path) override;
  // Adds the path to the recent-file list first.
  bool OnSaveDocument(const wxString& path) override;
  // Detaches the document's tree from the tree pane and empties the properties pane (EmptiesPropertiesPaneOnClose),
  // then closes: from then on the document is closing.
  bool OnCloseDocument() override;
  // Whether this document's close empties the properties pane: yes, unless a derived document whose pane may show
  // another document's objects (with an edit of them not applied) lets the pane decide.
  virtual bool EmptiesPropertiesPaneOnClose() const { return true; }
  // Whether the document has closed (OnCloseDocument ran): its contents are gone and its views are on their way
  // out, so that a view of it that becomes active while another one is deleted is nothing for the panes to follow.
  bool IsClosing() const { return m_closing; }
  // A close was granted (to a program's call) and waits for what still works on the document (a command) to end:
  // from now on the document is closing for the program and for saves, though its windows are still there.
  void MarkCloseGranted() { m_closeGranted = true; }
  bool IsCloseGranted() const { return m_closeGranted || m_closing; }
  // Saves over the document's file (SaveToFile) when the file exists, else asks for a path.
  bool Save() override;
  // A modified document asks "Save changes to <title>?" through the prompt service (Yes, No, Cancel): Yes
  // saves, No drops the changes, Cancel keeps the document open.
  bool OnSaveModified() override;

  // Saves to the path through SaveToFile (an empty path asks for one); the document takes the path.
  virtual BOOL DoSave(const CString& path, bool replace);
  // SaveToFile of the document's own file.
  virtual BOOL DoFileSave();

  // What the document's windows hold and the document does not yet (an edit typed in a pane and not applied),
  // settled before every save (SaveToFile) and before the document closes (OnSaveModified of a derived document).
  // True goes on; false stops the road (the user cancelled); an exception refuses it with its reason. Nothing to
  // settle by default.
  virtual bool SettlePendingEdits() { return true; }

  // The one routine every save of the document goes through (Save, Save As with its Replace, the commands, a
  // program's Save and SaveAs), in this order:
  // - a document that may not be saved now (DescribeSaveRefusal: closed, closing, still being opened) is refused
  //   with the reason before anything else, and no copy is made;
  // - a target that names no file of its own is refused with the reason (DescribeUnfitTarget), so that no save
  //   makes a hidden file that is only an extension, or writes at a folder;
  // - what the windows hold and the document does not yet is settled first (SettlePendingEdits): a save never
  //   reports success while such an edit waits;
  // - the target: a path that names the document's own file (IsOwnFile: by name, "..", or links) is a save over
  //   that file and is written under the document's own path; any other path is taken as an absolute path;
  // - an existing target that is read-only (PLATFORM::IsReadOnlyFile) is refused with the reason;
  // - over its own file, a model with nothing to write (IsFileAsLastSaved) writes nothing and makes no backup: the
  //   file holds the model already;
  // - the questions: over its own file, the file changed on disk or a read with problems (DescribeFileConcerns);
  //   over any file, another open document read from it (DescribeOtherDocumentsOfFile). The user answers Yes (save
  //   over it, keeping a backup even when backups are off), No (Save As) or Cancel (nothing); while a program's
  //   call is served (PLATFORM::IsUnattended) nobody is asked and the save is refused with the reasons;
  // - a replaced file gets a new backup "<path>.<n>~" (numbered one above the highest, with the file's mode) when
  //   "MakeBackUpFile" is on; no other copy is made, since the write replaces the file in one step;
  // - the write (OnSaveDocument), which replaces the file only while it is still the one expected
  //   (PLATFORM::ReplaceExpectation, checked at the moment of the replacement): the file this window read or last
  //   wrote, or the file as it was when the user agreed to save over it (another file: as it was when the save
  //   began). A file that another window or program replaced meanwhile stays as it is, and the save asks what a
  //   file changed on disk asks (a program's call is refused), so that two saves never both succeed over each
  //   other. After the write the document takes the path, its flag clears and only the newest
  //   "MakeBackUpFileCount" backups stay. A write that fails or throws removes the new backup (putting the file
  //   back from it when the write touched the file), so the file and its backups are as they were; what could not
  //   be put back keeps its backup, and the error names it;
  // - every error is reported once (through the main frame's ShowException), and OnSaveEnded tells how it ended.
  // TRUE when the file was written.
  BOOL SaveToFile(const CString& path);
  // Why the path can be no save's target, in a sentence naming it; empty when it can. A folder (an existing one,
  // or a path ending in "/"), a name "." or "..", and a name that is only an extension (".ifc": one dot, at its
  // start) are refused; any other name is a file's.
  static CString DescribeUnfitTarget(const CString& path);

  // Why the document may not be saved now, in a sentence; empty when it may. Here: a document closed, or whose
  // close was granted (IsCloseGranted). Asked first by SaveToFile and before Save As asks for a name.
  virtual CString DescribeSaveRefusal() const;
  // The model's name in such a sentence: its path, or its title (without the modified mark) while it has none.
  CString GetSaveRefusalName() const;

  // How a save ended, for OnSaveEnded.
  enum class SaveResult { kSaved, kCancelled, kFailed };
  // Told at the end of every SaveToFile (except one that went on as Save As, which tells its own): the document's
  // place to show the outcome. Nothing by default.
  virtual void OnSaveEnded(SaveResult /*result*/, const CString& /*path*/) {}

  // The other open documents read from the file at the path (IsOwnFile), a sentence each naming its window.
  std::vector<CString> DescribeOtherDocumentsOfFile(const CString& path) const;

  // The document's file as it was when the document last read or wrote it (its identity, size and modification
  // time), taken when the document is opened (before its content is read) and after every save.
  void RememberFileStamp();
  // Whether the document's file was replaced, rewritten or removed on disk since RememberFileStamp; false while
  // no stamp was taken.
  bool FileChangedOnDisk() const;
  // Whether a save over the document's own file has nothing to write: the document is unmodified, and its file is
  // the one it read (without problems) or last wrote, unchanged since.
  bool IsFileAsLastSaved() const;
  // The count of problems that the read of the document's file reported (content the reader could not keep); a
  // save that writes the file clears it.
  void SetFileReadProblems(int count) { m_fileReadProblems = count; }
  int GetFileReadProblems() const { return m_fileReadProblems; }
  // What stands against replacing the document's file with the document, in the user's words, a sentence each:
  // the file changed on disk (FileChangedOnDisk), its read reported problems. Empty: nothing.
  std::vector<CString> DescribeFileConcerns() const;
  // Whether the path names the document's own file (the same absolute path, or the same file once links are
  // followed).
  bool IsOwnFile(const CString& path) const;

  // The application context of the document's manager, or null.
  AppContextIF* GetAppContext() const;

 protected:
  // The document's own data goes to a temporary file in the target's folder that replaces the target in one step.
  bool DoSaveDocument(const wxString& path) override;

 private:
  // Of the backups there were before a save, keeps the newest keep - 1 beside the new one.
  void PruneBackups(const std::map<int, CString>& olderBackups, int keep);
  bool m_closing = false;
  bool m_closeGranted = false;

  // The document's file at its last read or write; none taken yet while m_fileStamped is false.
  PLATFORM::FileStamp m_fileStamp;
  bool m_fileStamped = false;
  int m_fileReadProblems = 0;

  wxDECLARE_DYNAMIC_CLASS(MFCDoc);
};

}  // namespace MFC
