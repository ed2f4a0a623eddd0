// The views of the active document through the view access functions, and the selection the command manager
// and the IFC access functions read from the main 3D view.
#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/paper.h>

#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "App/VelaViewAccess.h"
#include "AppTestSupport.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "StandInViews.h"

// A view made by a document template: one of the application's views without a frame or window that adds a mesh to its
// document's model, and throws after that when asked to.
class TemplateView : public MFC::MFCView, public APPTEST::RecordingView {
 public:
  static inline bool s_throw = false;
  bool OnCreate(wxDocument* doc, long flags) override {
    if (!wxView::OnCreate(doc, flags)) return false;
    // A first mesh of the view: an undo unit unless recording is off.
    static_cast<VelaMVDoc*>(doc)->GetModel()->CreateFacetFromTriangles(
        {{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)}});
    if (s_throw) throw GE3D::Exception(L"no window");
    return true;
  }
  wxDECLARE_DYNAMIC_CLASS(TemplateView);
};
wxIMPLEMENT_DYNAMIC_CLASS(TemplateView, MFC::MFCView);

// A framework view that is none of the application's.
class PlainView : public wxView {
 public:
  void OnDraw(wxDC*) override {}
  wxDECLARE_DYNAMIC_CLASS(PlainView);
};
wxIMPLEMENT_DYNAMIC_CLASS(PlainView, wxView);

namespace {

using namespace APPTEST;

// The products of the current model, in model order.
std::vector<STPIF::Instance*> Products() {
  std::vector<STPIF::Instance*> products;
  for (const auto& [sdai, instance] : GetSTPHelper()->GetDataInstMgr()->GetInstances()) {
    if (instance && instance->IsDerivedFrom(L"IfcProduct")) products.push_back(instance);
  }
  return products;
}

GL3D::Facet* Triangle(GL3D::Model* model) {
  return model->CreateFacetFromTriangles({{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)}});
}

TEST(ViewAccess, WithoutADocument) {
  VelaTestContext context;
  context.SetActiveDocument(nullptr);
  EXPECT_THROW(
      {
        try {
          GetVelaMVView3Ds();
        } catch (const GE3D::Exception& e) {
          EXPECT_EQ(e.GetMessage(), CString(L"Open a ifc file."));
          throw;
        }
      },
      GE3D::Exception);
  EXPECT_THROW(GetSelectedInstances(), GE3D::Exception);
  EXPECT_THROW(DeleteMeshesInViews3D({}), GE3D::Exception);
  EXPECT_TRUE(GetVelaMVViewIFs().empty());
  SetSelectStateAll(0);
  BroadcastSelection(nullptr, {}, 2);
  EXPECT_TRUE(context.m_propertiesShown.empty());
}

TEST(ViewAccess, ViewsInTheDocumentsOrder) {
  VelaTestContext context;
  VelaMVDoc* doc = context.NewDocument();
  EXPECT_EQ(FailedAssertion([] { GetVelaMVView3DMain(); }), "views.size() > 0");
  EXPECT_EQ(doc->GetView3D(), nullptr);
  // A table view and a framework view that is none of the application's come first: still no 3D view.
  ForeignView foreign(doc);
  StandInTableView table(doc);
  EXPECT_EQ(doc->GetView3D(), nullptr);
  StandInView3D main(doc);
  StandInView3D plan(doc);
  EXPECT_EQ(GetVelaMVView3Ds(), (std::vector<MVGL::MVGLView*>{&main, &plan}));
  EXPECT_EQ(GetVelaMVView3DMain(), &main);
  EXPECT_EQ(doc->GetView3D(), &main);
  EXPECT_EQ(GetVelaMVViewIFs(), (std::vector<VelaMVViewIF*>{&table, &main, &plan}));
  // Another document's views are not the active document's.
  VelaMVDoc* other = context.NewDocument();
  StandInView3D otherView(other);
  EXPECT_EQ(GetVelaMVView3Ds(), (std::vector<MVGL::MVGLView*>{&otherView}));
  EXPECT_EQ(other->GetView3D(), &otherView);
  EXPECT_EQ(doc->GetView3D(), &main);
}

TEST(ViewAccess, SelectionGoesToEveryViewButItsSource) {
  VelaTestContext context;
  VelaDbDocument* document = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  StandInView3D main(doc);
  StandInTableView table(doc);
  const std::vector<STPIF::Instance*> walls = Products();
  ASSERT_GE(walls.size(), 2u);

  BroadcastSelection(&main, {walls[0]}, 2);
  EXPECT_TRUE(main.m_record.states.empty());
  ASSERT_EQ(table.m_record.states.size(), 1u);
  EXPECT_EQ(table.m_record.states[0].first, (std::vector<STPIF::Instance*>{walls[0]}));
  EXPECT_EQ(table.m_record.states[0].second, 2);
  EXPECT_EQ(context.m_propertiesShown, (std::vector<STPIF::Instance*>{walls[0]}));

  BroadcastSelection(nullptr, {walls[0], walls[1]}, 2);
  EXPECT_EQ(main.m_record.states.size(), 1u);
  EXPECT_EQ(context.m_propertiesShown.back(), nullptr);

  SetSelectStateAll(0);
  EXPECT_EQ(main.m_record.allStates, std::vector<int>{0});
  EXPECT_EQ(table.m_record.allStates, std::vector<int>{0});
}

// The selected instances are the live sources of the selected, undeleted facets; line meshes do not count.
TEST(ViewAccess, SelectedInstancesAndTheCommandManagersSelection) {
  VelaTestContext context;
  VelaDbDocument* document = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(document, nullptr);
  VelaMVDoc* doc = document->GetVelaDoc();
  StandInView3D main(doc);
  const std::vector<STPIF::Instance*> products = Products();
  ASSERT_GE(products.size(), 4u);
  GL3D::Model* model = doc->GetModel();
  auto facet = [&](STPIF::Instance* source, int state) {
    GL3D::Facet* f = Triangle(model);
    f->m_parent = source;
    f->m_state = state;
    return f;
  };
  facet(products[0], GL3D::MeshA::kStateSelected);
  facet(products[0], GL3D::MeshA::kStateSelected);  // the same instance twice
  facet(products[1], GL3D::MeshA::kStateNormal);
  facet(products[2], GL3D::MeshA::kStateSelected)->SetDeleted(true);
  facet(products[1], GL3D::MeshA::kStateSelected)->SetVisible(false);  // a hidden prototype
  GL3D::LineSegs* line = model->CreateLineSegs({{GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0)}});
  line->m_parent = products[3];
  line->m_state = GL3D::MeshA::kStateSelected;

  EXPECT_EQ(GetSelectedInstances(), std::vector<STPIF::Instance*>{products[0]});
  EXPECT_EQ(doc->GetSelection(0, 0, COMMAND::CommandMgrIFDoc::kSelectionMainView),
            std::vector<ABSTRUCT::OBJECT*>{products[0]});
  for (int mode : {0, 2, 3}) EXPECT_TRUE(doc->GetSelection(0, 0, mode).empty()) << mode;
  EXPECT_EQ(GetMeshesOfInstance(products[3]).size(), 1u);
  EXPECT_EQ(GetMeshesOfInstance(products[0]).size(), 2u);
  EXPECT_EQ(GetMeshesOfInstance(products[2]).size(), 1u);  // deleted ones included
}

TEST(ViewAccess, TheActiveViewIsTheContexts) {
  VelaTestContext context;
  EXPECT_EQ(GetActiveMVView(), nullptr);
  VelaMVDoc* doc = context.NewDocument();
  StandInTableView table(doc);
  context.m_activeView = &table;
  EXPECT_EQ(GetActiveMVView(), &table);
}

TEST(ViewAccess, NewViewsComeFromTheTemplateOfTheKeyAndRecordNoUndo) {
  VelaTestContext context;
  // The framework's document manager without a running application: it wants the paper sizes the application
  // would have made.
  struct PaperSizes {
    PaperSizes() {
      if (wxThePrintPaperDatabase) return;
      wxThePrintPaperDatabase = m_made = new wxPrintPaperDatabase;
      m_made->CreateDatabase();
    }
    ~PaperSizes() {
      if (!m_made) return;
      wxThePrintPaperDatabase = nullptr;
      delete m_made;
    }
    wxPrintPaperDatabase* m_made = nullptr;
  } paper;
  wxDocManager manager;  // owns the templates
  auto* views = new wxDocTemplate(&manager, "Vela", "*", "", "", "Doc", "View", wxCLASSINFO(VelaMVDoc),
                                  wxCLASSINFO(TemplateView));
  auto* plain =
      new wxDocTemplate(&manager, "Vela", "*", "", "", "Doc", "Plain", wxCLASSINFO(VelaMVDoc), wxCLASSINFO(PlainView));
  context.m_templates = {{1, views}, {4, plain}};
  context.SetActiveDocument(nullptr);
  EXPECT_THROW(CreateNewView(1, L"L1"), GE3D::Exception);

  VelaMVDoc* doc = context.NewDocument();
  EXPECT_EQ(FailedAssertion([] { CreateNewView(2, L"E1"); }), "docTemplate");
  VelaMVViewIF* view = CreateNewView(1, L"L1");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetVelaMVViewIFs(), std::vector<VelaMVViewIF*>{view});
  EXPECT_TRUE(doc->GetUndoMgr()->IsEnabled());

  // Off while the view is made, as it was afterwards: also when the creation throws, and when it was off before.
  TemplateView::s_throw = true;
  EXPECT_THROW(CreateNewView(1, L"L2"), GE3D::Exception);
  TemplateView::s_throw = false;
  EXPECT_TRUE(doc->GetUndoMgr()->IsEnabled());
  doc->GetUndoMgr()->SetEnabled(false);
  CreateNewView(1, L"L3");
  EXPECT_FALSE(doc->GetUndoMgr()->IsEnabled());
  doc->GetUndoMgr()->SetEnabled(true);
  EXPECT_TRUE(doc->GetUndoMgr()->GetUnits().empty());

  // A view that is none of the application's.
  EXPECT_EQ(FailedAssertion([] { CreateNewView(4, L"T1"); }), "view");
  // A document no template made stays its maker's when its last view goes, even while the process has a
  // framework document manager.
  ASSERT_NE(doc->GetDocumentManager(), nullptr);
  for (wxView* made : doc->GetViewsVector()) delete made;
}

TEST(ViewAccess, DeletingInstancesSelectsExactlyThemThenRunsTheDelete) {
  VelaTestContext context;
  VelaDbDocument* document = context.OpenDocument(Fixture("tree_basic.ifc"));
  ASSERT_NE(document, nullptr);
  StandInView3D main(document->GetVelaDoc());
  StandInTableView table(document->GetVelaDoc());
  const std::vector<STPIF::Instance*> walls = Products();
  ASSERT_GE(walls.size(), 2u);
  bool ranAfterSelection = false;
  context.m_commandHandler = [&](const CString& name, std::vector<PSET::Property*>& params) {
    EXPECT_EQ(name, CString(L"_CmdDelete"));
    // Named by their ids, in the list's order: a storey or an opening has no mesh to select.
    std::vector<int> ids;
    for (PSET::Property* p : params) {
      auto* value = dynamic_cast<PSET::PropertyInt*>(p);
      ASSERT_NE(value, nullptr);
      ids.push_back(value->GetValue());
    }
    EXPECT_EQ(ids, (std::vector<int>{static_cast<int>(walls[1]->GetId()), static_cast<int>(walls[0]->GetId())}));
    // Every view cleared, then the instances selected in every view, before the command runs.
    for (const ViewRecord* record : {&main.m_record, &table.m_record}) {
      EXPECT_EQ(record->allStates, std::vector<int>{GL3D::MeshA::kStateNormal});
      ASSERT_EQ(record->states.size(), 1u);
      EXPECT_EQ(record->states[0].first, (std::vector<STPIF::Instance*>{walls[1], walls[0]}));
      EXPECT_EQ(record->states[0].second, GL3D::MeshA::kStateSelected);
    }
    ranAfterSelection = true;
  };
  RunCmdDelete({walls[1], nullptr, walls[0]});
  EXPECT_TRUE(ranAfterSelection);
  // No live instance: nothing is selected and no command waits for a selection.
  walls[0]->Delete();
  RunCmdDelete({nullptr, walls[0]});
  EXPECT_EQ(context.m_commandsRun, std::vector<CString>{L"_CmdDelete"});
  // The pane follows the views: cleared with them, then the two selected (no one instance to show).
  EXPECT_EQ(context.m_propertiesShown, (std::vector<STPIF::Instance*>{nullptr, nullptr}));
}

TEST(ViewAccess, ZoomInstancesPassesOneUnnamedIdEach) {
  VelaTestContext context;
  std::vector<int> seen;
  context.m_commandHandler = [&](const CString& name, std::vector<PSET::Property*>& params) {
    EXPECT_EQ(name, CString(L"_CmdZoom"));
    for (PSET::Property* p : params) {
      auto* value = dynamic_cast<PSET::PropertyInt*>(p);
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->GetName(), CString());
      seen.push_back(value->GetValue());
    }
  };
  ZoomInstances({});
  ZoomInstances({12, 7});
  EXPECT_EQ(context.m_commandsRun, (std::vector<CString>{L"_CmdZoom", L"_CmdZoom"}));
  EXPECT_EQ(seen, (std::vector<int>{12, 7}));
}

}  // namespace
