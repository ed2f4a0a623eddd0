// The document manager of the user interface.
#include "LibMfc/MFCDocManager.h"

#include <wx/filehistory.h>

namespace MFC {

MFCDocManager::MFCDocManager(AppContextIF* context, long flags) : wxDocManager(flags, false), m_pContext(context) {
  // Initialised here and not by the base, so that the base makes the recent-file list through this class.
  Initialize();
}

MFCDocManager::~MFCDocManager() = default;

AppContextIF* MFCDocManager::ContextOf(const wxDocument* document) {
  auto* manager = document ? dynamic_cast<MFCDocManager*>(document->GetDocumentManager()) : nullptr;
  return manager ? manager->GetAppContext() : nullptr;
}

wxFileHistory* MFCDocManager::OnCreateFileHistory() { return new wxFileHistory(kRecentFileCount); }

}  // namespace MFC
