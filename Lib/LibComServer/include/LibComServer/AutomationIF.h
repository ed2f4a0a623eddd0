// The interfaces the automation objects call back, each operation in its slot order: the document's, the
// editor's, the utility's, the view's and the 3D view's.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibComServer/ComObject.h"
#include "LibComServer/PromptAnswer.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class STPHelper;
}

namespace LibComServer {

class RheaDocumentIF {
 public:
  virtual ~RheaDocumentIF() = default;
  // Why the object answers no more calls (its document was closed, or its close was granted), in a sentence that
  // every call then fails with; empty while it serves them.
  virtual CString CoComIF_DescribeClosed() { return CString(); }
  virtual void CoComIF_UndoMark() = 0;
  virtual void CoComIF_Undo() = 0;
  virtual void CoComIF_Redo() = 0;
  virtual CString CoComIF_GetPath() = 0;
  virtual void CoComIF_Activate() = 0;
  virtual bool CoComIF_Save() = 0;
  virtual bool CoComIF_SaveAs(const CString& path) = 0;
  virtual void CoComIF_SendCommand(const CString& name) = 0;
  virtual ComObjectA* CoComIF_GetComUtility() = 0;
  virtual ComObjectA* CoComIF_GetComEditor() = 0;
  virtual std::vector<ComObjectA*> CoComGetComViews() = 0;
  // The document's own STEP model, or null when it has none.
  virtual STPIF::STPHelper* CoComIF_GetSTEPModel() = 0;
};

// The editor's questions; none of them asks the user: each gives a new answer.
class EditorIF {
 public:
  virtual ~EditorIF() = default;
  // Why the object answers no more calls (its document was closed, or its close was granted), in a sentence that
  // every call then fails with; empty while it serves them.
  virtual CString CoComIF_DescribeClosed() { return CString(); }
  virtual std::unique_ptr<PromptIntegerAnswer> CoComIF_GetInteger(const CString& prompt) = 0;
  virtual std::unique_ptr<PromptPointAnswer> CoComIF_GetPoint(const CString& prompt) = 0;
  virtual std::unique_ptr<PromptDoubleAnswer> CoComIF_GetDouble(const CString& prompt) = 0;
  virtual std::unique_ptr<PromptAnswer> CoComIF_GetString(const CString& prompt) = 0;
  virtual std::unique_ptr<PromptAnswer> CoComIF_GetKeywords(const CString& prompt) = 0;
  virtual std::unique_ptr<PromptEntityAnswer> CoComIF_GetEntity(const CString& prompt) = 0;
};

class UtilityIF {
 public:
  virtual ~UtilityIF() = default;
  // Why the object answers no more calls (its document was closed, or its close was granted), in a sentence that
  // every call then fails with; empty while it serves them.
  virtual CString CoComIF_DescribeClosed() { return CString(); }
  virtual void CoComIF_Prompt(const CString& message) = 0;
  virtual void CoComIF_ProgressBarSetMessage(const CString& message) = 0;
  virtual void CoComIF_ProgressBarSetPos(std::int32_t position, std::int32_t count) = 0;
  virtual void CoComIF_ProgressBarClear() = 0;
};

class RheaViewIF {
 public:
  virtual ~RheaViewIF() = default;
  // Why the object answers no more calls (its document was closed, or its close was granted), in a sentence that
  // every call then fails with; empty while it serves them.
  virtual CString CoComIF_DescribeClosed() { return CString(); }
  virtual void CoComIF_Activate() = 0;
  virtual void CoComIF_Redraw() = 0;
};

class RheaView3DIF : public RheaViewIF {
 public:
  // The display meshes of the instances with those STEP ids made again.
  virtual void CoComIF_Vectorise(const std::vector<std::int64_t>& ids) = 0;
  virtual void CoComIF_Select(const std::vector<std::int64_t>& ids) = 0;
  virtual void CoComIF_SelectAll() = 0;
  virtual void CoComIF_Zoom(const std::vector<std::int64_t>& ids) = 0;
  virtual void CoComIF_ZoomAll() = 0;
  virtual GE3D::Matrix3d CoComIF_GetViewMatrix() = 0;
  virtual void CoComIF_SetViewMatrix(const GE3D::Matrix3d& matrix) = 0;
};

// The application object's automation methods, which the application implements, and the holder of its
// automation object.
class ComRheaApplication : public ComHolder<ComObjectKind::RheaApplication> {
 public:
  virtual std::vector<ComObjectA*> ComGetComDocs() = 0;
  virtual ComObjectA* ComGetActiveDocument() = 0;
  virtual ComObjectA* ComOpenDocument(const CString& path) = 0;
  virtual ComObjectA* ComNewDocument() = 0;
  virtual bool ComCloseDocument(ComObjectA* document) = 0;
  // The documents collection's Close: every open document closes, or none does. By default each in turn through
  // ComCloseDocument; an application whose close can be refused checks every document first.
  virtual void ComCloseDocuments() {
    for (ComObjectA* document : ComGetComDocs()) ComCloseDocument(document);
  }
  virtual bool ComCloseView(ComObjectA* view) = 0;
  virtual void ComQuit() = 0;
  virtual void ComPrintMesage(const CString& message) = 0;
};

}  // namespace LibComServer
