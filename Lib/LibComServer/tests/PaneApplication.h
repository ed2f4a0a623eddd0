// Test support: an application that keeps the lines printed in its command pane and counts the requests to end,
// registered with the library for the life of a ComApplicationScope.
#pragma once

#include <vector>

#include "LibComServer/AutomationIF.h"
#include "LibComServer/ComError.h"

namespace LibComServer::Testing {

class PaneApplication : public ComRheaApplication {
 public:
  std::vector<ComObjectA*> ComGetComDocs() override { return {}; }
  ComObjectA* ComGetActiveDocument() override { return nullptr; }
  ComObjectA* ComOpenDocument(const CString&) override { return nullptr; }
  ComObjectA* ComNewDocument() override { return nullptr; }
  bool ComCloseDocument(ComObjectA*) override { return false; }
  bool ComCloseView(ComObjectA*) override { return false; }
  void ComQuit() override { ++quits; }
  void ComPrintMesage(const CString& message) override { lines.push_back(message); }
  std::vector<CString> lines;
  int quits = 0;
};

// Registers the application and clears the thread's error object; both as they were afterwards.
class ComApplicationScope {
 public:
  explicit ComApplicationScope(ComRheaApplication* application) : m_previous(GetComApplication()) {
    SetComApplication(application);
    GetComErrorInfo();
  }
  ComApplicationScope(const ComApplicationScope&) = delete;
  ComApplicationScope& operator=(const ComApplicationScope&) = delete;
  ~ComApplicationScope() { SetComApplication(m_previous); }

 private:
  ComRheaApplication* m_previous;
};

}  // namespace LibComServer::Testing
