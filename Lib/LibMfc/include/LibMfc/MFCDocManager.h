// The document manager of the user interface: wxWidgets' manager of templates, documents and views, holding
// the application context through which documents and views reach the application.
#pragma once

#include <wx/docview.h>

namespace MFC {

class AppContextIF;

class MFCDocManager : public wxDocManager {
 public:
  // Entries of the recent-file list.
  static constexpr int kRecentFileCount = 4;

  // The context is not owned and may be null (documents then report to message boxes).
  explicit MFCDocManager(AppContextIF* context, long flags = 0);
  ~MFCDocManager() override;
  MFCDocManager(const MFCDocManager&) = delete;
  MFCDocManager& operator=(const MFCDocManager&) = delete;

  AppContextIF* GetAppContext() const { return m_pContext; }
  void SetAppContext(AppContextIF* context) { m_pContext = context; }

  // The context of the manager that holds the document, or null.
  static AppContextIF* ContextOf(const wxDocument* document);

  wxFileHistory* OnCreateFileHistory() override;

 private:
  AppContextIF* m_pContext;  // not owned
};

}  // namespace MFC
