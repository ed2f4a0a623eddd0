// The commands that arrange the child windows and expand or collapse the model tree's nodes.
#pragma once

#include "App/VelaAppContextIF.h"
#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

// The child windows arranged as the command names: "_CmdWindowCascade" gathers them into one tab group,
// "_CmdWindowTileHorz" sets each one above the other, "_CmdWindowTileVert" side by side.
template <VelaAppContextIF::WindowArrangement kArrangement>
class VelaCommandAppWindowArrange : public VelaCommandAppWindowA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override {
    if (VelaAppContextIF* context = GetVelaAppContext()) context->ArrangeChildWindows(kArrangement);
    return 0;
  }
};
using VelaCommandAppWindowCascade = VelaCommandAppWindowArrange<VelaAppContextIF::WindowArrangement::kCascade>;
using VelaCommandAppWindowTileHorz = VelaCommandAppWindowArrange<VelaAppContextIF::WindowArrangement::kTileHorizontal>;
using VelaCommandAppWindowTileVert = VelaCommandAppWindowArrange<VelaAppContextIF::WindowArrangement::kTileVertical>;

// "_CmdViewTreeNodesExpand" and "_CmdViewTreeNodesCollapse": asks "Expand?" and expands (true) or collapses
// (false) the model tree's selected node and every node below it. Nothing selected: GE3D::Exception "Please
// select one node from the tree.".
class VELA_EXPORT VelaCommandViewTreeNodesExpand : public VelaCommandViewTreeA {
 public:
  VelaCommandViewTreeNodesExpand() : m_expand(this, nullptr, L"Expand?") {}
  COMMAND::Query* GetFirstQuery() override { return &m_expand; }
  int QueryEnd() override;

 private:
  COMMAND::QueryBool m_expand;
};
