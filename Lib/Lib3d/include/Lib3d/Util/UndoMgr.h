// The per-document undo history: units recorded in order, undone and redone by user steps between marks.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Lib3d/Util/UndoUnit.h"
#include "LibPlatform/WinTypes.h"

namespace UTIL {

// TDoc is the owning document: anything with SetModifiedFlag(BOOL).
//
// The one definition of "modified": a document is modified exactly when its state differs from the one last opened
// or saved (MarkSaved). The state is the last unit done that changes the document's data (UndoUnit::ChangesData:
// marks only bound user steps, and the units of display meshes or tree items only follow the data), so a step that
// recorded no change of the data (a regeneration of the display) is no change, an undo or redo back onto the saved
// state clears the flag and one away from it sets it; a unit that a new recording drops
// takes the saved state with it (it can no longer be reached), and a change that no unit records
// (MarkChangedOutsideHistory) keeps the document modified until the next save. The manager sets the document's flag
// from this whenever the position or the saved state changes.
//
// Threads: Add may be called from any thread (worker threads record units while they hold their own lock);
// it serialises on the manager's mutex. Undo, Redo, Clear, the flags and SyncModifiedFlag belong to the
// user-interface thread, the thread that built the manager. The document's modified flag is only ever
// changed on that thread: a unit recorded by a worker leaves the flag pending, and the next call of the
// user-interface thread (SyncModifiedFlag, Add, Undo, Redo or Clear) applies it.
template <class TDoc>
class TUndoMgr {
 public:
  explicit TUndoMgr(TDoc* doc) : m_pDoc(doc), m_uiThread(std::this_thread::get_id()) {
    GE3D_ASSERT_AT(m_pDoc != nullptr, L"m_pDoc", L"", L"TUndoMgr");
    DeleteUndoUnits(m_units);
    m_current = -1;
    m_pDoc->SetModifiedFlag(FALSE);
  }
  // Deletes every unit; the document is not touched.
  virtual ~TUndoMgr() { DeleteUndoUnits(m_units); }
  TUndoMgr(const TUndoMgr&) = delete;
  TUndoMgr& operator=(const TUndoMgr&) = delete;

  // Records one unit (not null) and takes ownership of it whether it keeps it or not: while the manager is
  // disabled or busy replaying, the unit is deleted at once. Recording drops the redoable units first.
  void Add(UndoUnit* unit) {
    GE3D_ASSERT(unit);
    std::unique_ptr<UndoUnit> owned(unit);
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bEnabled || m_bBusy) return;
    DropUnitsAfter(m_current);
    m_units.push_back(owned.get());
    const std::uint64_t serial = owned->ChangesData() ? ++m_lastSerial : 0;
    m_serials.push_back(serial);
    m_states.push_back(serial != 0 ? serial : m_states.empty() ? 0 : m_states.back());
    owned.release();
    m_current = static_cast<int>(m_units.size()) - 1;
    if (IsUiThread()) {
      m_bModifiedPending = false;
      ApplyModifiedFlag();
    } else {
      m_bModifiedPending = true;
    }
  }

  // Goes back one user step: undoes units from the current one towards the first and stops after a mark
  // or after the first unit.
  void Undo() {
    if (m_current < 0) return;
    Replay replay(*this);
    int i = m_current;
    for (;;) {
      UndoUnit* unit = m_units[i];
      unit->Undo();
      m_current = --i;
      if (unit->IsMark() || i < 0) break;
    }
  }

  // Goes forward one user step: redoes units after the current one and stops before the next mark or at
  // the last unit.
  void Redo() {
    const int last = static_cast<int>(m_units.size()) - 1;
    if (m_units.empty() || m_current >= last) return;
    Replay replay(*this);
    for (int i = m_current + 1;; ++i) {
      m_units[i]->Redo();
      m_current = i;
      if (i + 1 > last || m_units[i + 1]->IsMark()) break;
    }
  }

  // Takes back what was recorded after the position `to` (an earlier GetCurrent()), as a failed edit must: the
  // units after it are undone, the last first, then undone(to + 1, the last of them) is told (while the units
  // still exist), then they and the redoable units behind them are deleted and the modified flag follows the
  // position reached. Nothing at all when no unit after `to` is done (redoable units then stay).
  template <class Undone>
  void RollBack(int to, Undone undone) {
    if (to < -1) to = -1;
    if (m_current <= to) return;
    const int last = m_current;
    {
      Replay replay(*this);
      while (m_current > to) {
        m_units[static_cast<std::size_t>(m_current)]->Undo();
        --m_current;
      }
    }
    undone(to + 1, last);
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    DropUnitsAfter(to);
    m_bModifiedPending = false;
    ApplyModifiedFlag();
  }
  void RollBack(int to) {
    RollBack(to, [](int, int) {});
  }
  // Deletes every unit; the document becomes unmodified (its state is the one saved: a model just opened).
  void Clear() {
    {
      const std::lock_guard<std::recursive_mutex> lock(m_mutex);
      DeleteUndoUnits(m_units);
      m_serials.clear();
      m_states.clear();
      m_current = -1;
      m_savedState = 0;
      m_changedOutsideHistory = false;
    }
    m_bModifiedPending = false;
    m_pDoc->SetModifiedFlag(FALSE);
  }

  // The document's state now is the one in its file (opened or saved): the flag clears, and undo or redo away
  // from here sets it again. User-interface thread.
  void MarkSaved() {
    {
      const std::lock_guard<std::recursive_mutex> lock(m_mutex);
      m_savedState = CurrentState();
      m_changedOutsideHistory = false;
    }
    m_bModifiedPending = false;
    m_pDoc->SetModifiedFlag(FALSE);
  }
  // A change that no unit records (made while recording was off): the document differs from its file whatever the
  // position, until the next MarkSaved or Clear. User-interface thread.
  void MarkChangedOutsideHistory() {
    m_changedOutsideHistory = true;
    m_bModifiedPending = false;
    m_pDoc->SetModifiedFlag(TRUE);
  }
  // Whether the state differs from the one last opened or saved.
  bool IsAwayFromSaved() const {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_changedOutsideHistory || CurrentState() != m_savedState;
  }

  // Applies the modified flag that a unit recorded on a worker thread left pending. User-interface thread.
  void SyncModifiedFlag() {
    if (m_bModifiedPending.exchange(false)) ApplyModifiedFlag();
  }
  bool IsModifiedPending() const { return m_bModifiedPending; }

  // Deletes every unit of the list through its virtual destructor, first to last, and empties the list.
  static void DeleteUndoUnits(std::vector<UndoUnit*>& units) {
    for (UndoUnit* unit : units) delete unit;
    units.clear();
  }

  // While disabled nothing is recorded. Callers put the previous value back when their work ends
  // (DisableScope does so).
  void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsBusy() const { return m_bBusy; }

  // Index of the last unit that is done; -1 when none is.
  int GetCurrent() const { return m_current; }
  const std::vector<UndoUnit*>& GetUnits() const { return m_units; }
  TDoc* GetDocument() const { return m_pDoc; }

  // Turns recording off for its own lifetime and restores the previous state.
  class DisableScope {
   public:
    explicit DisableScope(TUndoMgr& mgr) : m_mgr(mgr), m_previous(mgr.IsEnabled()) { m_mgr.SetEnabled(false); }
    ~DisableScope() { m_mgr.SetEnabled(m_previous); }
    DisableScope(const DisableScope&) = delete;
    DisableScope& operator=(const DisableScope&) = delete;

   private:
    TUndoMgr& m_mgr;
    bool m_previous;
  };

 private:
  bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }

  // The saved state that no position can reach any more (its unit was dropped).
  static constexpr std::uint64_t kUnreachable = std::numeric_limits<std::uint64_t>::max();

  // The serial of the last unit done that changes data; 0 for the state before every unit. Under the mutex.
  std::uint64_t CurrentState() const { return m_current >= 0 ? m_states[static_cast<std::size_t>(m_current)] : 0; }
  // Deletes the units after the index (the last first); the saved state goes when its unit does. Under the mutex.
  void DropUnitsAfter(int index) {
    while (static_cast<int>(m_units.size()) > index + 1) {
      if (m_serials.back() != 0 && m_serials.back() == m_savedState) m_savedState = kUnreachable;
      delete m_units.back();
      m_units.pop_back();
      m_serials.pop_back();
      m_states.pop_back();
    }
  }
  void ApplyModifiedFlag() { m_pDoc->SetModifiedFlag(IsAwayFromSaved() ? TRUE : FALSE); }

  // Marks the manager busy while units replay, so that the units the replayed operations record are
  // dropped; on every exit (a unit's failure included) it clears busy and sets the modified flag from the
  // position reached (against the saved state).
  class Replay {
   public:
    explicit Replay(TUndoMgr& mgr) : m_mgr(mgr) { m_mgr.m_bBusy = true; }
    ~Replay() {
      m_mgr.m_bModifiedPending = false;
      m_mgr.ApplyModifiedFlag();
      m_mgr.m_bBusy = false;
    }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

   private:
    TUndoMgr& m_mgr;
  };

  std::vector<UndoUnit*> m_units;        // oldest first; owned
  std::vector<std::uint64_t> m_serials;  // per unit: 0 for one that changes no data, else a number no other had
  std::vector<std::uint64_t> m_states;   // per unit: the serial of the last unit up to it that changes data (0: none),
                                         // so that a long run of marks or display units costs nothing to look through
  std::uint64_t m_lastSerial = 0;
  std::uint64_t m_savedState = 0;  // CurrentState() when last opened or saved, or kUnreachable
  bool m_changedOutsideHistory = false;
  int m_current = -1;
  TDoc* m_pDoc;  // not owned
  // Written on the user-interface thread, read by Add on any thread.
  std::atomic<bool> m_bBusy{false};
  std::atomic<bool> m_bEnabled{true};
  mutable std::recursive_mutex m_mutex;  // guards Add and the saved state
  std::thread::id m_uiThread;
  std::atomic<bool> m_bModifiedPending{false};
};

}  // namespace UTIL
