// The 3D view of a model: the document's display model drawn by the view engine, a click's selection turned
// into IFC instances and shown in every view of the document and in the properties pane, the context menu of
// one selected instance, the meshes a view owns shown only in that view, and closing the model's other views
// with it.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "App/VelaMVViewIF.h"
#include "LibMVGL/MVGLView.h"

namespace STPIF {
class Instance;
}
namespace GL3D {
class MeshA;
}

class VelaMVDoc;

class VELA_EXPORT VelaMVView3D : public MVGL::MVGLView, public VelaMVViewIF {
 public:
  VelaMVView3D();
  ~VelaMVView3D() override;

  // The view's framework document (null when it is of another kind).
  VelaMVDoc* GetVelaMVDoc() const;

  // The instance a mesh shows: its source when that is an instance, else the source of its source mesh when that
  // is an instance; otherwise null.
  static STPIF::Instance* GetInstanceOfMesh(const GL3D::MeshA* mesh);
  // The instances of the shown, selected facets of the document's model, each once, in the order first met.
  std::vector<STPIF::Instance*> CollectSelectedInstances() const;
  // Turns the view to the default isometric direction fitted to the model, now when the engine is ready,
  // otherwise at its first frame.
  void ShowWholeModel();
  // The meshes that views of the document own are shown when this view owns them and hidden otherwise; the
  // document's other meshes are left as they are. Runs before each frame the view draws.
  void ShowOwnMeshesOnly();

  // Object snap: the solids behind a pre-selected or selected mesh that is shown (those of its element, else
  // that of its representation item, and the mesh's own source when that is a solid), and, as guides, the solids
  // of the grids of the view's model.
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetSnapGeometry(GL3D::MeshA* mesh) override;
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() override;

  // Closing the 3D view closes the other views of its model.
  bool OnClose(bool deleteWindow) override;
  // The frame's title keeps the view's name and follows the document's file name.
  void OnChangeFilename() override;

  // VelaMVViewIF.
  void VelaMVViewIF_SetSelectStateAll(int state) override;
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) override;
  void VelaMVViewIF_ActivateFrame(bool maximize) override;

  // The view's name in its frame's title.
  static constexpr const wchar_t* kViewName = L"3D";
  // A right button released within this many pixels of its press in x and in y opens the context menu.
  static constexpr int kClickSlop = 3;

 protected:
  MFC::MFCChildFrame* CreateChildFrame(wxDocument* document, MFC::MFCMainFrameMDI* mainFrame) override;
  wxWindow* CreateViewWindow(MFC::MFCChildFrame* frame) override;
  void OnInitialUpdate() override;
  void OnButtonDown(int button, unsigned flags, GL3D::ClientPoint point) override;
  void OnButtonUp(int button, unsigned flags, GL3D::ClientPoint point) override;

 private:
  void OnCanvasChar(wxKeyEvent& event);
  void OnCanvasPaint(wxPaintEvent& event);
  void FitWholeModel();

  GL3D::ClientPoint m_rightPress{0, 0};
  bool m_bFitPending = false;
  bool m_bClosingOthers = false;

  wxDECLARE_DYNAMIC_CLASS(VelaMVView3D);
};
