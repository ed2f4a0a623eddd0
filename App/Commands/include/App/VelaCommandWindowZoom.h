// Rectangle selection and the window zoom: two corners asked, a rubber band from the first corner to the cursor while
// the second is asked, and "_CmdZoomWindow", which zooms the active 3D view to the box of the two corners.
#pragma once

#include <memory>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibCommand/QueryKinds.h"

// Two corners of a rectangle: "Input first point." then "Input second point.". A second corner, typed or picked,
// within the point tolerance of the first or one the view does not accept as a window with it (IsWindowRect) is
// refused with "Please specify other point." and the query stays open: a box without area is no window.
class VELA_EXPORT VelaCommandSelRectA : public VelaCommandDispA {
 public:
  VelaCommandSelRectA();
  ~VelaCommandSelRectA() override;
  COMMAND::Query* GetFirstQuery() override { return m_first.get(); }
  int SetQueryPoint3d(COMMAND::QueryPoint3d* query, const GE3D::Point3d& value,
                      const std::vector<ABSTRUCT::OBJECT*>& picked) override;

 protected:
  std::unique_ptr<COMMAND::QueryPoint3d> m_first;  // owns the second corner's query
  COMMAND::QueryPoint3d* m_second;
};

// "_CmdZoomWindow": the active 3D view's port zoomed to the box of the two corners (animated as the settings say).
class VELA_EXPORT VelaCommandWindowZoom : public VelaCommandSelRectA {
 public:
  int QueryEnd() override;
};
