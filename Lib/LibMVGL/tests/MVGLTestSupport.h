// Test support of the OpenGL bases: the user interface and the display engine's global objects started, a main
// frame over a document manager whose file dialog is a script, and a document of two coloured facets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Polygon3d.h"
#include "LibGL/Facet.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibMVGL/MVGLDoc.h"
#include "LibMVGL/MVGLMainFrm.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCApp.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibMfc/Testing/UiTesting.h"

namespace MVGLTEST {

// A document of two squares in the plane z = 0 seen from above: red on the left, green on the right.
class TwoFacetDoc : public MVGL::MVGLDoc {
 public:
  bool OnNewDocument() override;
  GL3D::Facet* m_red = nullptr;
  GL3D::Facet* m_green = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TwoFacetDoc);
};

class RecordingOwner : public MFC::MFCMainFrameMDIIF {
 public:
  void MFCMainFrameMDIIF_ShowException(GE3D::Exception error) override { m_shown.push_back(error.GetMessage()); }
  std::vector<CString> m_shown;
};

class TestGLFrame : public MVGL::MVGLMainFrm {
 public:
  explicit TestGLFrame(MFC::MFCMainFrameMDIIF* owner) : MVGL::MVGLMainFrm(owner, true, true, true, nullptr, nullptr) {}
  COMMAND::CommandMgr* GetCommandMgr() override { return nullptr; }
};

// The fixture: a shown main frame of 1000 x 700 over its own document manager with one template of
// TwoFacetDoc shown by MVGLView.
class GLWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new document and its view, shown and drawn once.
  TwoFacetDoc* NewDocument();
  // A second view of the document in a child frame of its own.
  MVGL::MVGLView* AddView(TwoFacetDoc* document);
  static MVGL::MVGLView* ViewOf(wxDocument* document, size_t index = 0);
  // Runs the event loop until the view's engine has drawn a frame.
  bool WaitForFrame(MVGL::MVGLView* view);

  std::unique_ptr<GL3D::TESTING::EngineGlobals> m_globals;
  RecordingOwner m_owner;
  std::unique_ptr<MFC::MFCDocManager> m_manager;
  wxDocTemplate* m_template = nullptr;
  TestGLFrame* m_frame = nullptr;
};

}  // namespace MVGLTEST
