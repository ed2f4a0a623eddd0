// The main-frame base of the OpenGL application: the MDI main frame with a display-settings object of its own
// (not the process-wide one the engine reads) and the OpenGL context its views share.
#pragma once

#include <memory>

#include "LibMVGL/GLContextShare.h"
#include "LibMfc/MFCMainFrameMDI.h"

namespace COMMAND {
class CommandMgr;
}

namespace GL3D {
class Config;
}

namespace MVGL {

class MVGLMainFrm : public MFC::MFCMainFrameMDI {
 public:
  // As MFC::MFCMainFrameMDI; the display settings read their stored values here.
  MVGLMainFrm(MFC::MFCMainFrameMDIIF* owner, bool usePropWnd, bool useTreeWnd, bool useCommandPane,
              MFC::DocPanePropertiesIF* propertiesOwner, MFC::DocPaneTreeIF* treeOwner);
  // Writes the display settings back (before the process-wide object writes the same keys at exit).
  ~MVGLMainFrm() override;

  // The application's command manager.
  virtual COMMAND::CommandMgr* GetCommandMgr() = 0;

  GL3D::Config* GetConfig() const { return m_pConfig.get(); }
  GLContextShare& GetGLContextShare() { return m_contextShare; }

 private:
  std::unique_ptr<GL3D::Config> m_pConfig;
  GLContextShare m_contextShare;

  wxDECLARE_ABSTRACT_CLASS(MVGLMainFrm);
};

}  // namespace MVGL
