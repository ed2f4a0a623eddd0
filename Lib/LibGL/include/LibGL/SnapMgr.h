// The object-snap manager of a view engine: the current snap (drawn by the ports and taken by a click), every
// snap made current since the last clearing, and the tracking points acquired by resting the cursor on an end,
// middle, tangent or perpendicular snap. Its timer restarts with every snap set; when it fires and the cursor
// still snaps to the same point, that snap is acquired. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/TimerObject.h"
#include "LibGL/GLWndIF.h"

namespace ABSTRUCT {
class OBJECT;
}

namespace GL3D {

class GLViewPortA;

// What the snap manager needs of the view engine.
class SnapMgrIF {
 public:
  // The cursor's client point as last given to the engine's OnMouseMove.
  virtual void SnapMgrIF_GetCursorPoint(int& x, int& y) = 0;

 protected:
  ~SnapMgrIF() = default;
};

// Snap kinds.
enum SnapKind : int {
  kSnapEnd = 0,
  kSnapMid = 1,
  kSnapCen = 2,
  kSnapQuad = 3,
  kSnapIntCurves = 4,
  kSnapIntGrids = 5,
  kSnapIntGuides = 6,
  kSnapTan = 7,
  kSnapPerp = 8,
  kSnapNear = 9,
  kSnapSurfaceOn = 10,
  kSnapSurfaceCen = 11,
  kSnapSurfacePerp = 12,
  kSnapPolar = 14,
  kSnapOTrack = 15,
  kSnapGrid = 16,
};

class SnapMgr : public UTIL::TimerObject {
 public:
  // One snap: its kind, the port it was found in, where it lies in the window and the model, the records it was
  // made from and the objects behind it.
  struct Snap {
    Snap(int kind, const GE3D::Point3d& model, GLViewPortA* port, const GE3D::Point3d& model2 = GE3D::Point3d(),
         double angle = 0.0, Snap* link1 = nullptr, Snap* link2 = nullptr)
        : m_kind(kind),
          m_pViewPort(port),
          m_model(model),
          m_model2(model2),
          m_pLink1(link1),
          m_pLink2(link2),
          m_angle(angle) {}
    Snap(const Snap&) = default;
    Snap& operator=(const Snap&) = default;
    virtual ~Snap() = default;

    int m_kind;
    GLViewPortA* m_pViewPort;  // not owned
    GE3D::Point2d m_window;    // absolute window pixels, recomputed by the port before drawing
    GE3D::Point2d m_window2;
    GE3D::Point3d m_model;
    GE3D::Point3d m_model2;  // the base point of a polar snap, the tracked point of a tracking snap
    Snap* m_pLink1;          // not owned: the tracked snap, or the first guide of an intersection
    Snap* m_pLink2;          // not owned: the second guide of an intersection
    bool m_bTrackingPoint = false;
    double m_angle;                            // radians: the direction of a polar snap
    std::vector<ABSTRUCT::OBJECT*> m_objects;  // not owned
  };

  // The timer ticks every 1000 ms until the first start takes the acquisition interval of the settings.
  explicit SnapMgr(SnapMgrIF* owner);
  // Clears the manager (the timer window goes with the base).
  ~SnapMgr() override;
  SnapMgr(const SnapMgr&) = delete;
  SnapMgr& operator=(const SnapMgr&) = delete;

  // Takes the snap (null: no current snap; lists and timer stay). A polar or tracking snap from the base or
  // tracked point of a listed one of its kind overwrites that record; any other snap at the point of a listed
  // one of its kind reuses that record and is deleted. Otherwise the snap is listed. Restarts the timer unless
  // the snap was null.
  void SetSnap(Snap* snap);
  // Empties the tracking list, deletes every listed snap, no current snap. The timer is left alone.
  void Clear();
  // The listed snaps of the first kind, then those of the second, each in list order.
  std::vector<Snap*> GetSnapsOfKinds(int kind1, int kind2) const;
  Snap* GetCurrent() const { return m_current; }
  const std::vector<Snap*>& GetSnaps() const { return m_snaps; }
  const std::vector<Snap*>& GetTrackingPoints() const { return m_tracking; }

  // The timer with the settings' interval and the next event id.
  void RestartTimer();
  // The timer fired: when the cursor still snaps to the current snap's point and kind (end, middle, tangent or
  // perpendicular), the snap is acquired as a tracking point, once.
  void OnTimer(uintptr_t eventId) override;

 private:
  SnapMgrIF* m_pOwner;            // not owned
  Snap* m_current = nullptr;      // one of m_snaps, or null
  std::vector<Snap*> m_snaps;     // owned
  std::vector<Snap*> m_tracking;  // not owned: each is also in m_snaps
};

// The best snap near the cursor in the port, a new record owned by the caller, or null (no point query, the
// cursor outside the port, nothing within reach).
SnapMgr::Snap* MakeSnap(GLViewPortA* port, ClientPoint cursor);

}  // namespace GL3D
