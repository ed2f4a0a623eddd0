// The object-snap manager: the current snap with its linked records and the tracking points. The search that
// fills it comes with the snap step; the view ports draw what it holds.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"

namespace ABSTRUCT {
class OBJECT;
}

namespace GL3D {

// What the snap manager needs of the view engine.
class SnapMgrIF {
 public:
  // The cursor's client point as last given to the engine's OnMouseMove.
  virtual void SnapMgrIF_GetCursorPoint(int& x, int& y) = 0;

 protected:
  ~SnapMgrIF() = default;
};

class SnapMgr {
 public:
  // One snap: its kind (0 end ... 16 grid; 14 polar and 15 object tracking), where it lies in the window and
  // the model, the records it was made from and the objects behind it.
  struct Snap {
    int m_kind = 0;
    GE3D::Point2d m_window;   // absolute window pixels
    GE3D::Point2d m_window2;  // a second window point (the tracked point)
    GE3D::Point3d m_model;
    GE3D::Point3d m_model2;
    Snap* m_pLink1 = nullptr;  // not owned
    Snap* m_pLink2 = nullptr;  // not owned
    bool m_bTrackingPoint = false;
    double m_angle = 0;  // radians
    std::vector<ABSTRUCT::OBJECT*> m_objects;
  };

  explicit SnapMgr(SnapMgrIF* owner) : m_pOwner(owner) {}
  virtual ~SnapMgr() = default;
  SnapMgr(const SnapMgr&) = delete;
  SnapMgr& operator=(const SnapMgr&) = delete;

  // The current snap, or null.
  Snap* GetCurrent() { return m_current < m_snaps.size() ? &m_snaps[m_current] : nullptr; }

  SnapMgrIF* m_pOwner;              // not owned
  std::vector<Snap> m_snaps;        // the records of the current search
  std::vector<Snap> m_trackingPts;  // acquired tracking points
  size_t m_current = static_cast<size_t>(-1);
  unsigned m_intervalMs = 1000;  // of its acquisition timer
};

}  // namespace GL3D
