// The base of the program's own commands: a rubber band from the first point to the cursor while a second
// point is asked, and Escape ending a command without further work.
#pragma once

#include "App/VelaCommandIF.h"

class VelaCommandA : public VelaCommandIF {
 public:
  // While a point query whose previous query is a point query is current, the view's rubber bands become one
  // line from that previous answer to the cursor. A cursor within the point tolerance of that answer, or a
  // first point query, leaves the rubber bands as they are.
  void UpdatePreview(COMMAND::QueryPoint3d* query) override;
  void OnCancel() override {}
};
