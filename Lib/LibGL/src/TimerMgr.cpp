// View animation: the animation manager of a port and its timer objects.
#include "LibGL/TimerMgr.h"

#include <cmath>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLViewPortIF.h"

namespace GL3D {

TimerObjectForAnimation::TimerObjectForAnimation(std::uint64_t interval, std::uint64_t steps, GLViewPortA* port,
                                                 TimerMgrIF* owner)
    : UTIL::TimerObject(interval, steps), m_pViewPort(port), m_pOwner(owner) {}

// Queues the targets as key frames and begins the first at once. An empty list leaves the object
// idle.
void TimerObjectForAnimation::Start(const std::vector<GE3D::Transform3d>& targets) {
  if (targets.empty()) return;
  GE3D_ASSERT_AT(!m_bIsActive, L"!m_bIsActive", L"", L"Start");
  for (const GE3D::Transform3d& target : targets) {
    // Each frame gets its own event id, so OnTimer can ignore a late tick of an earlier frame.
    m_keyFrames.push_back({static_cast<std::int64_t>(NextTimerEventId()), target});
  }
  StartNext();
}

void TimerObjectForAnimation::StartNext() {
  // The queue must not be empty here; both callers check that first.
  const KeyFrame next = m_keyFrames.front();
  Start(next.m_eventId, next.m_target);
  m_keyFrames.erase(m_keyFrames.begin());
}

void TimerObjectForAnimation::Start(std::int64_t eventId, const GE3D::Transform3d& target) {
  GE3D_ASSERT_AT(!m_bIsActive, L"!m_bIsActive", L"", L"Start");
  // Read when the frame begins, so a following frame goes on from the view the last one left.
  m_start = m_pOwner->TimerMgrIF_GetTransform3d();
  m_targetPt = target.pt;
  m_targetScale = target.m_fScale;
  m_targetRot = target.m_q;
  // Qualified because the overloads of this class hide the Start of the base.
  UTIL::TimerObject::Start(static_cast<uintptr_t>(eventId));
}

void TimerObjectForAnimation::OnTimer(uintptr_t eventId) {
  GTOL::ScopedTol tolerances(GTOL(0.1, 0.1));
  if (eventId != m_eventId || !m_bIsActive) return;
  try {
    ++m_tickCount;
    // With a limit of 4, ticks 1 to 4 draw t = 0.25, 0.5, 0.75 and 1; the fifth draws nothing,
    // ends the frame and starts the next.
    if (m_tickCount > m_tickLimit) {
      KillTimer(m_eventId);
      m_bIsActive = false;
      if (!m_keyFrames.empty()) StartNext();  // from the view as it now is
      return;
    }
    const double t = static_cast<double>(m_tickCount) / static_cast<double>(m_tickLimit);
    const GE3D::Vector3d d = m_targetPt - m_start.pt;
    const double length = d.length();
    // A frame that only turns or scales has length 0, and dividing by that would spoil the point.
    const GE3D::Vector3d u = length > 0 ? d * (1.0 / length) : GE3D::Vector3d(0, 0, 0);
    GE3D::Point3d p = m_start.pt + u * (length * t);
    if (p.IsNan()) p = m_start.pt;
    // Linear between the two scales: from 2 to 6 at t = 0.25 gives 3.
    double s = t * (m_targetScale - m_start.m_fScale) + m_start.m_fScale;
    if (!std::isfinite(s)) s = m_start.m_fScale;
    // Starts from the owner's present transform, so whatever is not set below keeps its value.
    GE3D::Transform3d next = m_pOwner->TimerMgrIF_GetTransform3d();
    next.pt = p;
    next.m_fScale = s;
    next.m_q = GE3D::slerp(m_start.m_q, m_targetRot, t);
    m_pOwner->TimerMgrIF_SetTransform3d(m_pViewPort, next);
    m_pOwner->TimerMgrIF_Redraw();
  } catch (...) {
    // A timer tick reports nothing: the animation stops where it is.
    KillTimer(m_eventId);
    m_bIsActive = false;
    // With the queue emptied, no later frame is left to start.
    m_keyFrames.clear();
  }
}

TimerMgr::~TimerMgr() {
  for (TimerObjectForAnimation* a : m_animations) delete a;
  m_animations.clear();
}

void TimerMgr::StartAnimation(GLViewPortA* port, const std::vector<GE3D::Transform3d>& targets, std::int64_t interval,
                              std::int64_t steps) {
  auto* animation = new TimerObjectForAnimation(static_cast<std::uint64_t>(interval), static_cast<std::uint64_t>(steps),
                                                port, m_pOwner);
  // Listed before it starts, so the manager still deletes it if Start throws.
  m_animations.push_back(animation);
  animation->Start(targets);
}

// Finished animations stay in the list until the destructor, so the active flag is tested and not
// whether the list is empty.
bool TimerMgr::IsAnimating() const {
  for (const TimerObjectForAnimation* a : m_animations) {
    if (a->m_bIsActive) return true;
  }
  return false;
}

}  // namespace GL3D
