// The 3D view of a model: the document's display model drawn by the view engine, a click's selection turned
// into IFC instances and shown in every view of the document and in the properties pane, the context menu of
// one selected instance, the meshes a view owns shown only in that view, and closing the model's other views
// with it.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "App/VelaMVViewIF.h"
#include "LibComServer/AutomationIF.h"
#include "LibComServer/ComObject.h"
#include "LibMVGL/MVGLView.h"

namespace STPIF {
class Instance;
}
namespace GE3D {
class Point3d;
}
namespace GL3D {
class LineSegs;
class MeshA;
}  // namespace GL3D

class VelaMVDoc;

class VELA_EXPORT VelaMVView3D : public MVGL::MVGLView,
                                 public VelaMVViewIF,
                                 public LibComServer::ComRheaView,
                                 public LibComServer::RheaView3DIF {
 public:
  // The view's own commands (its frame's menu ids): printing, the number of view ports, the projection, removing
  // every section plane.
  static constexpr int kIdPrint = 57607;
  static constexpr int kIdPrintDirect = 57608;
  static constexpr int kIdPrintPreview = 57609;
  static constexpr int kIdPrintSetup = 20004;
  static constexpr int kIdPrintSetupDirect = 20005;
  static constexpr int kIdOneViewPort = 20007;  // to 20010: one to four view ports
  static constexpr int kIdFiveViewPorts = 20011;
  static constexpr int kIdOrthographic = 20012;
  static constexpr int kIdPerspective = 20013;
  static constexpr int kIdDeleteClipPlanes = 20015;

  // With "UseAsComExeServer" on, the view's automation object is made (when the automation server serves).
  VelaMVView3D();
  ~VelaMVView3D() override;

  // Runs one of the view's commands; false for an id that is not one of them.
  bool RunViewCommand(int id);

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
  // A copy of a facet or line mesh in the document's model (sharing its buffers), shown in this view only, and
  // returned; any other kind of mesh fails "FALSE" and nothing is copied.
  GL3D::MeshA* CopyViewMesh(const GL3D::MeshA* mesh);
  // One line mesh of the points as one strip in the document's model, shown in this view only.
  GL3D::LineSegs* AddViewPolyline(const std::vector<GE3D::Point3d>& points);

  // The document's model with this view's own meshes shown and those of other views hidden (ShowOwnMeshesOnly):
  // the engine draws, fits and picks what this view shows.
  GL3D::Model* GLView3dIF_GetModel() override;
  // Object snap: the solids behind a pre-selected or selected mesh that is shown (those of its element, else
  // that of its representation item, and the mesh's own source when that is a solid), and, as guides, the solids
  // of the grids of the view's model.
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetSnapGeometry(GL3D::MeshA* mesh) override;
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() override;
  // Section capping of the facets the engine could not close: the cuts of their elements' solids
  // (CreateClippinPlaneMultithread, in parallel when "UseMultiProcesser" is on), made in target. Elements a cut
  // failed for are named in one line of the command pane.
  std::vector<GL3D::MeshA*>& GLView3dIF_CreateCappingMeshes(std::vector<GL3D::MeshA*>& out,
                                                            const std::vector<GL3D::Facet*>& uncapped,
                                                            GL3D::Model* target, const GE3D::Matrix3d& plane) override;

  // Closing the 3D view closes the other views of its model.
  bool OnClose(bool deleteWindow) override;
  // The frame's title keeps the view's name and follows the document's file name.
  void OnChangeFilename() override;

  // Automation. Activate, Redraw, Vectorise, Select, SelectAll and Zoom first assert "IsUseAsComExeServer()"
  // (ZoomAll through Zoom); the view matrix is read and set without it. Identifiers are STEP file ids.
  void CoComIF_Activate() override;
  void CoComIF_Redraw() override;
  // Its model's (VelaMVDoc::CoComIF_DescribeClosed): a view of a closed model answers no more calls.
  CString CoComIF_DescribeClosed() override;
  // Vectorise, Select, SelectAll and Zoom act on this view's model: the view is made the active one first
  // (ActivateForCommand).
  // The display meshes of the instances with those ids made again (RegenInstancesByIds).
  void CoComIF_Vectorise(const std::vector<std::int64_t>& ids) override;
  // The instances with those ids (ids without one are skipped) selected in every view of the model and, when
  // there is one, shown in the properties pane.
  void CoComIF_Select(const std::vector<std::int64_t>& ids) override;
  void CoComIF_SelectAll() override;
  void CoComIF_Zoom(const std::vector<std::int64_t>& ids) override;
  void CoComIF_ZoomAll() override;
  GE3D::Matrix3d CoComIF_GetViewMatrix() override;
  void CoComIF_SetViewMatrix(const GE3D::Matrix3d& matrix) override;
  // Activates the view's frame, as CoComIF_Activate does; a view that does not become the active one is an
  // error, so that nothing runs on another model.
  void ActivateForCommand();

  // VelaMVViewIF. Every mesh of the model gets state 0; any other state goes to the shown meshes only.
  void VelaMVViewIF_SetSelectStateAll(int state) override;
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) override;
  void VelaMVViewIF_ActivateFrame(bool maximize) override;
  // The engine's models let go of the sources' meshes.
  void VelaMVViewIF_DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) override;
  // The section planes made anew (RebuildClipPlanes, which the section view extends).
  void VelaMVViewIF_RebuildClipPlanes() override;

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
  // Escape cleared the view's selection: the properties pane follows.
  void OnKeyHandled(unsigned key) override;

 private:
  void OnCanvasChar(wxKeyEvent& event);
  void OnViewCommand(wxCommandEvent& event);
  void OnCanvasPaint(wxPaintEvent& event);
  void FitWholeModel();

  GL3D::ClientPoint m_rightPress{0, 0};
  bool m_bFitPending = false;
  bool m_bClosingOthers = false;

  wxDECLARE_DYNAMIC_CLASS(VelaMVView3D);
};
