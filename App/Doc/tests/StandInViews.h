// Views of the tests: a 3D view over the display engine without a window, a table view, and a child frame,
// each recording what the application asked of it.
#pragma once

#include <vector>

#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCView.h"

namespace APPTEST {

struct ViewRecord {
  std::vector<int> allStates;
  std::vector<std::pair<std::vector<STPIF::Instance*>, int>> states;
};

// Records what the application asked of a view.
class RecordingView : public VelaMVViewIF {
 public:
  void VelaMVViewIF_SetSelectStateAll(int state) override { m_record.allStates.push_back(state); }
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) override {
    m_record.states.emplace_back(std::move(instances), state);
  }
  void VelaMVViewIF_ActivateFrame(bool) override {}
  ViewRecord m_record;
};

// A 3D view: an OpenGL view (its engine, no window) that is one of the application's views.
class StandInView3D : public MVGL::MVGLView, public RecordingView {
 public:
  explicit StandInView3D(VelaMVDoc* doc) { SetDocument(doc); }
  void VelaMVViewIF_DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) override {
    GetEngine()->DeleteMeshes(sources);
  }
};

// A table view: one of the application's views, without an engine.
class StandInTableView : public MFC::MFCView, public RecordingView {
 public:
  explicit StandInTableView(VelaMVDoc* doc) { SetDocument(doc); }
};

// A view of the framework that is none of the application's.
class ForeignView : public MFC::MFCView {
 public:
  explicit ForeignView(VelaMVDoc* doc) { SetDocument(doc); }
};

}  // namespace APPTEST
