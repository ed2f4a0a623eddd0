// Hosts for tests of commands without a window: a frame, a document and a view that record every call in one
// shared log, keep copies of the rubber bands and answer selections from a list the test sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Curve3d.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibCommand/Query.h"

namespace COMMAND {

// The calls, in order, as lines such as "PrintPrompt Input point." or "SetRubberBands 1".
using HostLog = std::vector<std::wstring>;

class RecordingFrame : public CommandMgrIFFrm {
 public:
  explicit RecordingFrame(HostLog& log) : m_log(log) {}
  void OnCommandStart(CommandA*) override { m_log.push_back(L"OnCommandStart"); }
  void OnCommandEnd(CommandA*) override { m_log.push_back(L"OnCommandEnd"); }
  void OnQueryStart(Query* query) override { m_log.push_back(L"OnQueryStart " + query->GetPrompt().Str()); }
  void OnQueryEnd(Query* query) override { m_log.push_back(L"OnQueryEnd " + query->GetPrompt().Str()); }
  void PrintMessage(const CString& text) override { m_log.push_back(L"PrintMessage " + text.Str()); }
  void PrintPrompt(const CString& text) override { m_log.push_back(L"PrintPrompt " + text.Str()); }

 private:
  HostLog& m_log;
};

class RecordingDocument : public CommandMgrIFDoc {
 public:
  explicit RecordingDocument(HostLog& log) : m_log(log) {}
  std::vector<ABSTRUCT::OBJECT*> GetSelection(int, int, int mode) override {
    m_log.push_back(L"GetSelection " + std::to_wstring(mode));
    return mode == kSelectionMainView ? m_selection : std::vector<ABSTRUCT::OBJECT*>();
  }
  void ReservedOp2(const std::vector<ABSTRUCT::OBJECT*>&) override {}
  void ReservedOp3(const std::vector<ABSTRUCT::OBJECT*>&) override {}
  void ReservedOp4(const std::vector<ABSTRUCT::OBJECT*>&) override {}

  std::vector<ABSTRUCT::OBJECT*> m_selection;  // what mode 1 answers

 private:
  HostLog& m_log;
};

class RecordingView : public CommandMgrIFView {
 public:
  explicit RecordingView(HostLog& log) : m_log(log) {}
  void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) override {
    m_log.push_back(L"SetRubberBands " + std::to_wstring(curves.size()));
    m_rubberBands.clear();
    for (const GE3D::Curve3d* curve : curves) AddCopy(curve);
  }
  void AddRubberBand(const GE3D::Curve3d* curve) override {
    m_log.push_back(L"AddRubberBand");
    AddCopy(curve);
  }
  void ZoomToPoints(const GE3D::Point3d&, const GE3D::Point3d&) override { m_log.push_back(L"ZoomToPoints"); }
  bool IsWindowRect(const GE3D::Point3d&, const GE3D::Point3d&) override { return false; }
  int ReservedOp5(const GE3D::Matrix3d&, int) override { return 0; }
  void ReservedOp6(int) override {}

  std::vector<std::unique_ptr<GE3D::Curve3d>> m_rubberBands;  // copies of the current previews

 private:
  void AddCopy(const GE3D::Curve3d* curve) { m_rubberBands.emplace_back(static_cast<GE3D::Curve3d*>(curve->Copy())); }
  HostLog& m_log;
};

// The three hosts over one log.
struct RecordingHosts {
  HostLog log;
  RecordingFrame frame{log};
  RecordingDocument document{log};
  RecordingView view{log};
};

}  // namespace COMMAND
