// Test support of the main frame's window tests: the user interface started, a document manager whose file
// dialog answers from the test's script, an owner that records the errors shown, and the clean-up of every
// window, document and template a test made.
#pragma once

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDoc.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibUnitTest/Prerequisite.h"
#include "MfcTestSupport.h"

namespace MFCTEST {

// The file dialog of the test: the path the script gives, in the first template.
class ScriptedDocManager : public MFC::MFCDocManager {
 public:
  using MFC::MFCDocManager::MFCDocManager;
  wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long, bool) override {
    ++m_asked;
    if (m_bThrow) throw GE3D::Exception(L"The file dialog failed.");
    if (m_path.empty() || count == 0) return nullptr;
    path = m_path;
    return templates[0];
  }
  wxString m_path;
  int m_asked = 0;
  bool m_bThrow = false;
};

class RecordingOwner : public MFC::MFCMainFrameMDIIF {
 public:
  void MFCMainFrameMDIIF_ShowException(GE3D::Exception error) override { m_shown.push_back(error.GetMessage()); }
  std::vector<CString> m_shown;
};

// Window tests of frames: settings in the test's folder, the library definitions, and the frames' document
// manager with the application as context. Everything is closed and destroyed after the test.
class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(MFCTESTING::StartUserInterface(), "a display for the windows (scripts/test starts Xvfb)");
    m_manager = std::make_unique<ScriptedDocManager>(&MFCTESTING::App());
  }
  void TearDown() override {
    if (!m_manager) return;
    m_manager->CloseDocuments(true);
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    MFCTESTING::PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    for (wxDocTemplate* docTemplate : m_templates) delete docTemplate;
    m_manager.reset();
  }

  template <class Frame>
  Frame* ShowFrame(Frame* frame) {
    frame->Show();
    EXPECT_TRUE(MFCTESTING::PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    MFCTESTING::Pump(200);
    return frame;
  }
  wxDocTemplate* AddTemplate(wxClassInfo* view) {
    auto* docTemplate = new wxDocTemplate(m_manager.get(), "Text", "*.txt", "", "txt", "Text document", "Text view",
                                          wxCLASSINFO(MFC::MFCDoc), view);
    m_templates.push_back(docTemplate);
    return docTemplate;
  }
  // A text file in the test's folder that the scripted file dialog gives the next open.
  fs::path ScriptFileToOpen() {
    const fs::path path = m_folder.Work() / "hall.txt";
    WriteFile(path, "a model");
    m_manager->m_path = MFC::ToWx(Wide(path));
    return path;
  }
  void DestroyAndWait(MFC::MFCMainFrameMDI* frame) {
    wxWeakRef<wxWindow> ref(frame);
    frame->Destroy();
    EXPECT_TRUE(MFCTESTING::PumpUntil([&ref] { return !ref; }));
  }

  TestFolder m_folder;
  StartedGlobal m_global;
  RecordingOwner m_owner;
  std::unique_ptr<ScriptedDocManager> m_manager;  // the frames' manager, with the application as context
  std::vector<wxDocTemplate*> m_templates;
};

}  // namespace MFCTEST
