// View animation: a port's animation manager starts one timer object per animation, and each timer tick moves
// the port's view transform one step from where the animation began toward its target (point and scale
// linearly, rotation by slerp). Queued targets follow one another. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "Lib3d/Ge3d/Transform3d.h"
#include "Lib3d/Util/TimerObject.h"

namespace GL3D {

class GLViewPortA;
class TimerMgrIF;

class TimerObjectForAnimation : public UTIL::TimerObject {
 public:
  struct KeyFrame {
    std::int64_t m_eventId;
    GE3D::Transform3d m_target;
  };

  // interval: milliseconds between steps; steps: the number of steps of each sequence.
  TimerObjectForAnimation(std::uint64_t interval, std::uint64_t steps, GLViewPortA* port, TimerMgrIF* owner);

  // Queues the targets, each with the next timer event id, and starts the first; an empty list starts nothing.
  // Asserts "!m_bIsActive".
  void Start(const std::vector<GE3D::Transform3d>& targets);
  // Starts one step sequence from the owner's transform now. Asserts "!m_bIsActive".
  void Start(std::int64_t eventId, const GE3D::Transform3d& target);
  // Starts the first queued key frame and removes it from the queue.
  void StartNext();
  // One step; the tick after the last step stops the timer and starts the next queued target. Foreign ids are
  // ignored. The process's tolerances are 0.1 for the step and restored after it. A step that throws stops the
  // animation (and its queue) where it is.
  void OnTimer(uintptr_t eventId) override;

  std::vector<KeyFrame> m_keyFrames;  // still to animate to, in order
  GLViewPortA* m_pViewPort;           // not owned
  TimerMgrIF* m_pOwner;               // not owned
  GE3D::Transform3d m_start;          // the view when the current sequence began
  GE3D::Point3d m_targetPt;
  double m_targetScale = 1.0;
  GE3D::Quaternion m_targetRot;
};

class TimerMgr {
 public:
  explicit TimerMgr(TimerMgrIF* owner) : m_pOwner(owner) {}
  // Deletes every animation (their timers stop with them).
  virtual ~TimerMgr();
  TimerMgr(const TimerMgr&) = delete;
  TimerMgr& operator=(const TimerMgr&) = delete;

  // A new animation object of the interval and steps that runs to the targets.
  void StartAnimation(GLViewPortA* port, const std::vector<GE3D::Transform3d>& targets, std::int64_t interval,
                      std::int64_t steps);
  // Whether any animation runs.
  bool IsAnimating() const;

  TimerMgrIF* m_pOwner;                                // not owned
  std::vector<TimerObjectForAnimation*> m_animations;  // owned, in creation order
};

}  // namespace GL3D
