// The main-frame base of the OpenGL application.
#include "LibMVGL/MVGLMainFrm.h"

#include <wx/glcanvas.h>

#include "LibGL/Config.h"

wxIMPLEMENT_ABSTRACT_CLASS(MVGL::MVGLMainFrm, wxAuiMDIParentFrame);

namespace MVGL {

std::shared_ptr<wxGLContext> GLContextShare::Acquire(wxGLCanvas* canvas) {
  // The share holds the context only weakly: while some view still owns it, the next caller gets
  // the same one; once the last owner lets go, lock() gives null and a new one is made on the
  // caller's canvas.
  if (std::shared_ptr<wxGLContext> context = m_context.lock()) return context;
  auto context = std::make_shared<wxGLContext>(canvas);
  m_context = context;
  return context;
}

MVGLMainFrm::MVGLMainFrm(MFC::MFCMainFrameMDIIF* owner, bool usePropWnd, bool useTreeWnd, bool useCommandPane,
                         MFC::DocPanePropertiesIF* propertiesOwner, MFC::DocPaneTreeIF* treeOwner)
    : MFC::MFCMainFrameMDI(owner, usePropWnd, useTreeWnd, useCommandPane, propertiesOwner, treeOwner),
      m_pConfig(std::make_unique<GL3D::Config>()) {}

// The configuration is destroyed here, ahead of the remaining members and the base frame.
MVGLMainFrm::~MVGLMainFrm() { m_pConfig.reset(); }

}  // namespace MVGL
