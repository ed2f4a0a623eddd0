// The document base of the application: a modified marker in the title, every opened or saved file in the
// recent-file list, numbered backup copies of the file when it is saved over, the file restored when a save
// fails, save errors reported to the user, and the panes let go of the document when it closes.
#pragma once

#include <wx/docview.h>

#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"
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
  // Detaches the document's tree from the tree pane and empties the properties pane, then closes: from then on the
  // document is closing.
  bool OnCloseDocument() override;
  // Whether the document has closed (OnCloseDocument ran): its contents are gone and its views are on their way
  // out, so that a view of it that becomes active while another one is deleted is nothing for the panes to follow.
  bool IsClosing() const { return m_closing; }
  // Saves over the document's file with backups (DoFileSave) when the file exists, else asks for a path.
  bool Save() override;
  // A modified document asks "Save changes to <title>?" through the prompt service (Yes, No, Cancel): Yes
  // saves, No drops the changes, Cancel keeps the document open.
  bool OnSaveModified() override;

  // Saves to the path (an empty path asks for one); with replace the document takes the path.
  virtual BOOL DoSave(const CString& path, bool replace);
  // Saves the document over its file, which must exist, in this order: with "MakeBackUpFile" on, a new
  // backup "<path>.<n>~" numbered one above the highest one; a temporary copy of the file; the save. After a
  // save that succeeds, only the newest "MakeBackUpFileCount" backups are kept and the temporary copy is
  // removed. A save that fails or throws puts the file back from the temporary copy (when the save touched
  // it) and removes the new backup, so the file and its backups are as they were; the temporary copy is
  // removed too, unless putting the file back failed (the error then names it). Any error is reported once
  // (through the main frame's ShowException) and FALSE returned.
  virtual BOOL DoFileSave();

  // The application context of the document's manager, or null.
  AppContextIF* GetAppContext() const;

 protected:
  // The document's own data goes to a temporary file in the target's folder that replaces the target in one step.
  bool DoSaveDocument(const wxString& path) override;

 private:
  bool m_closing = false;

  wxDECLARE_DYNAMIC_CLASS(MFCDoc);
};

}  // namespace MFC
