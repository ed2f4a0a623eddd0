// The OpenGL document base: a document with its display model and the undo manager that the model, the STEP
// layer and the model tree record into.
#pragma once

#include <memory>

#include "LibGL/Model.h"
#include "LibGL/ModelIF.h"
#include "LibMfc/MFCDoc.h"

namespace MVGL {

class MVGLDoc : public MFC::MFCDoc, public GL3D::ModelIF {
 public:
  // The command that ends a waiting selection query with the current selection (as Enter in a view does).
  static constexpr int kIdSelectFromPick = 30001;

  // Makes the undo manager, then the display model with this document as its owner.
  MVGLDoc();
  // Deletes the display model, then the undo manager, and hands the memory freed back to the system.
  ~MVGLDoc() override;
  MVGLDoc(const MVGLDoc&) = delete;
  MVGLDoc& operator=(const MVGLDoc&) = delete;

  // The modified flag follows the undo manager (UTIL::TUndoMgr: modified exactly when the state differs from the
  // one last opened or saved). Modify(false) says the state now is the file's (an open or a save: MarkSaved);
  // Modify(true) says the model changed where no undo unit recorded it (MarkChangedOutsideHistory).
  void Modify(bool modified) override;

  // Opening adds the path to the recent-file list first, also when the file then fails to open.
  bool OnOpenDocument(const wxString& path) override;

  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return m_pUndoMgr.get(); }
  GL3D::Model* GetModel() const { return m_pModel.get(); }
  UTIL::DocUndoMgr* GetUndoMgr() const { return m_pUndoMgr.get(); }

 private:
  std::unique_ptr<UTIL::DocUndoMgr> m_pUndoMgr;
  std::unique_ptr<GL3D::Model> m_pModel;

  wxDECLARE_DYNAMIC_CLASS(MVGLDoc);
};

}  // namespace MVGL
