// The base of every view of the application. Activating a view shows its document's tree in the tree pane;
// a mouse press in a view sends the keyboard focus on to the command pane, so that typed text reaches the
// command prompt. A view creates its child frame and its window when the document manager makes it.
#pragma once

#include <wx/docview.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace MFC {

class AppContextIF;
class MFCChildFrame;
class MFCDoc;
class MFCMainFrameMDI;

class MFCView : public wxView {
 public:
  MFCView();
  // Unbinds the events of the view's window, which lives on until its child frame goes.
  ~MFCView() override;

  // The view's document; asserts that it is an MFCDoc.
  MFCDoc* GetDocument() const;

  // Makes the child frame (CreateChildFrame) in the main frame and the view's window in it (CreateViewWindow),
  // then shows the frame. False, after reporting, when the document has no main frame to show it in.
  bool OnCreate(wxDocument* document, long flags) override;
  // Closing a view closes its document only when it is the document's last view.
  bool OnClose(bool deleteWindow) override;
  // On activation shows the document's tree in the tree pane, then tells the main frame (OnDocumentActivated);
  // nothing on deactivation, nor for a document that is closing (MFCDoc::IsClosing).
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  // Shows the document's title in the child frame as it is (the title carries its own modified marker).
  void OnChangeFilename() override;
  void OnDraw(wxDC* dc) override;

  // Sets the focus to the view's window, then to the command pane when the frame has one. Returns the
  // window that had the focus before.
  virtual wxWindow* FocusCommandPane();
  // The cursor kind of the view's window; nothing in this base.
  virtual void SetViewCursor(int kind);
  // A key pressed while the view is active, before any window sees it (the frame passes Escape here).
  // Returns whether the key was consumed.
  virtual bool PreTranslateKeyDown(unsigned keyCode);

  // The window that shows the view (null before OnCreate and after the window is gone).
  virtual wxWindow* GetViewWindow() const { return m_pWindow.get(); }
  // The child frame of the view (null before OnCreate).
  MFCChildFrame* GetChildFrame() const;
  AppContextIF* GetAppContext() const;
  // The main frame of the application context, or null.
  MFCMainFrameMDI* GetMainFrame() const;

  // For views whose window is not drawn by OpenGL: no background erase, and a press of any mouse button
  // moves the focus to the command pane before the window handles it.
  void BindViewWindowEvents(wxWindow* window);

 protected:
  // The child frame for the document, in the main frame.
  virtual MFCChildFrame* CreateChildFrame(wxDocument* document, MFCMainFrameMDI* mainFrame);
  // The view's window in the child frame; this base makes a plain window with the default events bound.
  virtual wxWindow* CreateViewWindow(MFCChildFrame* frame);

  // Owned by the child frame, which may go before the view (a frame destroyed without closing its view).
  wxWeakRef<wxWindow> m_pWindow;

 private:
  void OnWindowEraseBackground(wxEraseEvent& event);
  void OnWindowPress(wxMouseEvent& event);

  wxWeakRef<wxWindow> m_pBoundWindow;  // the window whose events BindViewWindowEvents bound to this view

  wxDECLARE_DYNAMIC_CLASS(MFCView);
};

}  // namespace MFC
