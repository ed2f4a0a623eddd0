// The framework document of a model window: the OpenGL document (display model, window title, modified marker)
// joined with the application's document of the model (VelaMVDoc: path, undo manager, application document).
// The display model records its units into the model's undo manager, so one history holds both.
#pragma once

#include <memory>

#include "App/VelaExport.h"
#include "App/VelaMVDoc.h"
#include "LibMVGL/MVGLDoc.h"

class VELA_EXPORT VelaShellDoc : public MVGL::MVGLDoc {
 public:
  VelaShellDoc();
  ~VelaShellDoc() override;
  VelaShellDoc(const VelaShellDoc&) = delete;
  VelaShellDoc& operator=(const VelaShellDoc&) = delete;

  // The application's side of this document; lives as long as this document.
  VelaMVDoc* GetVelaMVDoc() const;
  // The framework document of an application document made by this class, or null.
  static VelaShellDoc* FromVelaMVDoc(const VelaMVDoc* doc);

  // The model is read by its database once the window exists (VelaApp::OnFileOpen); the framework reads nothing.
  bool OnOpenDocument(const wxString& path) override;
  // The application document lets go first (tree, undo history), then the framework closes the windows' side.
  bool OnCloseDocument() override;
  // The model's undo manager; none while the model's meshes are being built (opening is no step to undo).
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override;
  void SetRecordingMeshUndo(bool record) { m_bRecordMeshUndo = record; }

 protected:
  bool DoOpenDocument(const wxString& path) override;

 private:
  class ModelSide;
  std::unique_ptr<ModelSide> m_velaMvDoc;
  bool m_bRecordMeshUndo = true;

  wxDECLARE_DYNAMIC_CLASS(VelaShellDoc);
};
