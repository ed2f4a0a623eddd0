// The base of every view of the application.
#include "LibMfc/MFCView.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "Lib3d/Base/Assert.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/DocPaneCommand.h"
#include "LibMfc/DocPaneTree.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibMfc/MFCDoc.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/WxText.h"

// Gives a document its page in the main window and ties that page to the panes around it.
// OnCreate() makes the child frame, then the view's window inside it. A mouse press there moves
// the keyboard focus to the command pane, and activation points the tree pane at the view's
// document. The main frame is reached through the document's manager and its context, so it can be
// null: OnCreate() then throws, while the pane code skips its work.
wxIMPLEMENT_DYNAMIC_CLASS(MFC::MFCView, wxView);

namespace MFC {

MFCView::MFCView() = default;

MFCView::~MFCView() {
  // The window is destroyed with the child frame, after the view: it must not call the view any more.
  if (wxWindow* window = m_pBoundWindow.get()) {
    // These have to name the same events, handlers and object as BindViewWindowEvents(), or the
    // binding stays in place.
    window->Unbind(wxEVT_ERASE_BACKGROUND, &MFCView::OnWindowEraseBackground, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
      window->Unbind(type, &MFCView::OnWindowPress, this);
  }
}

// A missing document, or one of another class, trips the assertion; code here that must accept
// either calls wxView::GetDocument() instead.
MFCDoc* MFCView::GetDocument() const {
  auto* document = dynamic_cast<MFCDoc*>(wxView::GetDocument());
  GE3D_ASSERT_IMPL(document, L"m_pDocument->IsKindOf(RUNTIME_CLASS(MFCDoc))", L"");
  return document;
}

AppContextIF* MFCView::GetAppContext() const { return MFCDocManager::ContextOf(wxView::GetDocument()); }

MFCMainFrameMDI* MFCView::GetMainFrame() const {
  AppContextIF* context = GetAppContext();
  return context ? context->AppContextIF_GetMainFrame() : nullptr;
}

MFCChildFrame* MFCView::GetChildFrame() const { return dynamic_cast<MFCChildFrame*>(GetFrame()); }

bool MFCView::OnCreate(wxDocument* document, long flags) {
  if (!wxView::OnCreate(document, flags)) return false;
  MFCMainFrameMDI* mainFrame = GetMainFrame();
  if (!mainFrame) throw GE3D::Exception(L"There is no main window to show the view in.");
  MFCChildFrame* frame = CreateChildFrame(document, mainFrame);
  m_pWindow = CreateViewWindow(frame);
  frame->Show(true);
  return true;
}

MFCChildFrame* MFCView::CreateChildFrame(wxDocument* document, MFCMainFrameMDI* mainFrame) {
  return new MFCChildFrame(document, this, mainFrame, FromWx(document->GetUserReadableName()));
}

wxWindow* MFCView::CreateViewWindow(MFCChildFrame* frame) {
  auto* window = new wxWindow(frame, wxID_ANY);
  BindViewWindowEvents(window);
  return window;
}

// Only the last window bound is remembered for the destructor, so this is meant for one window per
// view.
void MFCView::BindViewWindowEvents(wxWindow* window) {
  window->Bind(wxEVT_ERASE_BACKGROUND, &MFCView::OnWindowEraseBackground, this);
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
    window->Bind(type, &MFCView::OnWindowPress, this);
  m_pBoundWindow = window;
}

void MFCView::OnWindowEraseBackground(wxEraseEvent&) {}

void MFCView::OnWindowPress(wxMouseEvent& event) {
  CatchAtEventBoundary(GetMainFrame(), [&] { FocusCommandPane(); });
  event.Skip();
}

// With two views on a document, closing the first finds 2 and leaves the document open; closing
// the last finds 1 and goes to the base, which closes the document too.
bool MFCView::OnClose(bool deleteWindow) {
  wxDocument* document = wxView::GetDocument();
  if (document && document->GetViewsVector().size() > 1) return true;
  return wxView::OnClose(deleteWindow);
}

void MFCView::OnActivateView(bool activate, wxView* activeView, wxView*) {
  if (!activate) return;
  CatchAtEventBoundary(GetMainFrame(), [&] {
    auto* view = dynamic_cast<MFCView*>(activeView);
    // Deleting a view of a closed document makes the next one of its pages active: the panes stay off it.
    if (!view || !view->GetDocument() || view->GetDocument()->IsClosing()) return;
    MFCMainFrameMDI* frame = GetMainFrame();
    if (!frame) return;
    // GetTreeWnd() asserts that the pane is in use, so UsesTreePane() has to be asked first.
    if (frame->UsesTreePane() && frame->GetTreeWnd()) frame->GetTreeWnd()->ChangeCurrent(view->GetDocument());
    frame->OnDocumentActivated(view->GetDocument());
  });
}

void MFCView::OnChangeFilename() {
  wxWindow* window = GetFrame();
  wxDocument* document = wxView::GetDocument();
  if (!window || !document) return;
  if (auto* frame = wxDynamicCast(window, wxTopLevelWindow)) {
    frame->SetTitle(document->GetUserReadableName());
  } else {
    window->SetLabel(document->GetUserReadableName());
  }
}

void MFCView::OnDraw(wxDC*) {}

// The view's window takes the focus first, so it keeps it when there is no command pane. The
// result is the window that had the focus before, or null.
wxWindow* MFCView::FocusCommandPane() {
  wxWindow* previous = wxWindow::FindFocus();
  if (wxWindow* window = GetViewWindow()) window->SetFocus();
  MFCMainFrameMDI* frame = GetMainFrame();
  if (frame && frame->UsesCommandPane() && frame->GetCommandPaneWnd())
    frame->GetCommandPaneWnd()->GetWindow()->SetFocus();
  return previous;
}

void MFCView::SetViewCursor(int) {}

// The main frame's OnEscape() also calls this, with VK_ESCAPE, when the focus is not on the view's
// window.
bool MFCView::PreTranslateKeyDown(unsigned) { return false; }

}  // namespace MFC
