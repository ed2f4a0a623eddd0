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

void Tool::OnMouseWheel(unsigned flags, short delta, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnMouseWheel(flags, delta, point);
}
void Tool::OnLButtonDown(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnLButtonDown(flags, point);
}
void Tool::OnLButtonUp(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnLButtonUp(flags, point);
}
void Tool::OnRButtonDown(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnRButtonDown(flags, point);
}
void Tool::OnRButtonUp(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnRButtonUp(flags, point);
}
void Tool::OnMButtonDown(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnMButtonDown(flags, point);
}
void Tool::OnMButtonUp(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnMButtonUp(flags, point);
}
void Tool::OnLButtonDblClk(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnLButtonDblClk(flags, point);
}
void Tool::OnRButtonDblClk(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnRButtonDblClk(flags, point);
}
void Tool::OnMouseMove(unsigned flags, ClientPoint point) {
  for (EVENT::EventHandlerIF* child : m_children) child->OnMouseMove(flags, point);
}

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
