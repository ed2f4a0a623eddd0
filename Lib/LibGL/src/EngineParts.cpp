// The parts the view engine owns that later steps complete: tools, rubber bands, window points.
#include <algorithm>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/MeshA.h"
#include "LibGL/RubberBand.h"
#include "LibGL/ToolMgr.h"

namespace GL3D {

ToolMgr::~ToolMgr() {
  for (Tool* tool : m_tools) delete tool;
}

Tool::~Tool() {
  for (MeshA* part : m_parts) part->SetDeleted(true);
}

namespace {
// The event to every child of the tool, in list order.
template <class... Args>
void Notify(const std::vector<EVENT::EventHandlerIF*>& children, void (EVENT::EventHandlerIF::*event)(Args...),
            Args... args) {
  for (EVENT::EventHandlerIF* child : children) (child->*event)(args...);
}
}  // namespace

void Tool::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  Notify(m_children, &EVENT::EventHandlerIF::OnMouseWheel, flags, delta, point);
}
void Tool::OnLButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnLButtonDown, f, p); }
void Tool::OnLButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnLButtonUp, f, p); }
void Tool::OnRButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnRButtonDown, f, p); }
void Tool::OnRButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnRButtonUp, f, p); }
void Tool::OnMButtonDown(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMButtonDown, f, p); }
void Tool::OnMButtonUp(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMButtonUp, f, p); }
void Tool::OnLButtonDblClk(unsigned f, ClientPoint p) {
  Notify(m_children, &EVENT::EventHandlerIF::OnLButtonDblClk, f, p);
}
void Tool::OnRButtonDblClk(unsigned f, ClientPoint p) {
  Notify(m_children, &EVENT::EventHandlerIF::OnRButtonDblClk, f, p);
}
void Tool::OnMouseMove(unsigned f, ClientPoint p) { Notify(m_children, &EVENT::EventHandlerIF::OnMouseMove, f, p); }

Tool* ToolMgr::AddTool(int kind) {
  Tool* tool = nullptr;
  switch (kind) {
    case 0:
      return nullptr;  // the axis gizmo comes with the handles' geometry
    case 1:
      tool = new ToolUserHandle;
      break;
    default:
      GE3D_ASSERT_AT(false, L"FALSE", L"", L"AddTool");
      return nullptr;
  }
  const auto after = std::upper_bound(m_tools.begin(), m_tools.end(), tool->m_order,
                                      [](int order, const Tool* t) { return order < t->m_order; });
  m_tools.insert(after, tool);
  return tool;
}

RubberBandCurve2d::RubberBandCurve2d(const GE3D::Curve3d& curve) : m_curve(nullptr) {
  if (const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(&curve)) {
    if (dynamic_cast<const GE3D::CompositeCurve2d*>(planar->GetCurve2d())) {
      GE3D_ASSERT_AT(false, L"FALSE", L"", L"RubberBandCurve2d");
    }
  }
  m_curve = static_cast<GE3D::Curve3d*>(curve.Copy());
}

RubberBandCurve2d::~RubberBandCurve2d() { delete m_curve; }

}  // namespace GL3D
