// The snap manager: the current snap, the listed snaps, acquisition of tracking points by the timer.
#include "LibGL/SnapMgr.h"

#include <algorithm>
#include <memory>

#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLViewPortA.h"

namespace GL3D {
namespace {

bool SamePoint(const GE3D::Point3d& a, const GE3D::Point3d& b) { return a.distanceTo(b) < GTOL::kDefault.GetPtTol(); }

}  // namespace

SnapMgr::SnapMgr(SnapMgrIF* owner) : UTIL::TimerObject(1000, 1), m_pOwner(owner) {}

SnapMgr::~SnapMgr() { Clear(); }

void SnapMgr::SetSnap(Snap* snap) {
  if (!snap) {
    m_current = nullptr;
    return;
  }
  const bool tracking = snap->m_kind == kSnapPolar || snap->m_kind == kSnapOTrack;
  for (Snap* listed : m_snaps) {
    if (listed->m_kind != snap->m_kind) continue;
    if (tracking ? SamePoint(listed->m_model2, snap->m_model2) : SamePoint(listed->m_model, snap->m_model)) {
      if (tracking) *listed = *snap;  // the same base or tracked point: one record, updated in place
      delete snap;
      m_current = listed;
      RestartTimer();
      return;
    }
  }
  m_snaps.push_back(snap);
  m_current = snap;
  RestartTimer();
}

void SnapMgr::Clear() {
  m_tracking.clear();
  for (Snap* s : m_snaps) delete s;
  m_snaps.clear();
  m_current = nullptr;
}

std::vector<SnapMgr::Snap*> SnapMgr::GetSnapsOfKinds(int kind1, int kind2) const {
  std::vector<Snap*> out;
  for (const int kind : {kind1, kind2}) {
    for (Snap* s : m_snaps) {
      if (s->m_kind == kind) out.push_back(s);
    }
  }
  return out;
}

void SnapMgr::RestartTimer() {
  m_interval = static_cast<uint64_t>(GetConfig().m_pSnap->m_pTimer->m_evenErapse);
  if (m_bIsActive) {
    KillTimer(m_eventId);
    m_bIsActive = false;
  }
  Start(NextTimerEventId());
}

void SnapMgr::OnTimer(uintptr_t eventId) {
  if (eventId != m_eventId) return;
  KillTimer(m_eventId);  // once per start
  m_bIsActive = false;
  if (!m_current) return;
  int x = 0;
  int y = 0;
  m_pOwner->SnapMgrIF_GetCursorPoint(x, y);
  std::unique_ptr<Snap> again;
  try {
    // The search reads the port's pick buffer and matrices: its window's context, whichever view drew last.
    m_current->m_pViewPort->MakeCurrent();
    again.reset(MakeSnap(m_current->m_pViewPort, ClientPoint{x, y}));
  } catch (...) {
    return;  // a timer tick reports nothing: no snap now, nothing acquired
  }
  if (!again || again->m_kind != m_current->m_kind || !SamePoint(again->m_model, m_current->m_model)) return;
  switch (m_current->m_kind) {
    case kSnapEnd:
    case kSnapMid:
    case kSnapTan:
    case kSnapPerp:
      m_current->m_bTrackingPoint = true;
      if (std::find(m_tracking.begin(), m_tracking.end(), m_current) == m_tracking.end()) {
        m_tracking.push_back(m_current);
      }
      break;
    default:
      break;
  }
}

}  // namespace GL3D
