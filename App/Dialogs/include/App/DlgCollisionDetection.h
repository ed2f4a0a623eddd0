// The collision-detection dialog (resource 384, "Collision Detection"): two groups of entity type names, each in a
// sorted list with Add (a type chosen with the type chooser over IfcElement and its subtypes) and Delete (the
// selected entries). OK, possible only when both groups hold a type, hands both lists back; both lists are
// remembered in the settings when the window goes, after Cancel too.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxButton;
class wxListBox;

// What the dialog decides, apart from its window.
class VELA_EXPORT DlgCollisionDetectionLogic {
 public:
  static constexpr const wchar_t* kSection = L"DlgCollisionDetection";

  // The remembered groups ("m_list1", "m_list2"): each stored text split at ",", the pieces trimmed, empty ones
  // dropped, each added as Add does.
  void ReadRemembered();
  // Stores each group as its entries each followed by ",".
  void Remember() const;
  // The stored text split into names (empty pieces dropped).
  static std::vector<CString> Split(const CString& stored);

  // Adds the name to the group (0 or 1) in sorted place, unless an entry of the same text in any letter case is
  // there; whether it was added.
  bool Add(int group, const CString& name);
  // Keeps the entries of the group that are not at the positions given.
  void Remove(int group, const std::vector<int>& positions);
  const std::vector<CString>& GetGroup(int group) const { return m_groups[group]; }
  // Whether OK is possible: both groups hold an entry.
  bool CanOk() const { return !m_groups[0].empty() && !m_groups[1].empty(); }
  // Copies both groups into the results, in list order.
  void Ok();
  const std::vector<CString>& GetResult1() const { return m_result1; }
  const std::vector<CString>& GetResult2() const { return m_result2; }

 private:
  std::array<std::vector<CString>, 2> m_groups;
  std::vector<CString> m_result1;
  std::vector<CString> m_result2;
};

class VELA_EXPORT DlgCollisionDetection : public DlgVelaA {
 public:
  static constexpr int kId = 384;
  static constexpr int kIdList1 = 433, kIdList2 = 429;
  static constexpr int kIdAdd1 = 202, kIdAdd2 = 207, kIdDelete1 = 205, kIdDelete2 = 208;
  static constexpr int kIdCaption1 = 495, kIdCaption2 = 496, kIdVs = 497;

  DlgCollisionDetection();
  // Remembers both groups when the window was started.
  ~DlgCollisionDetection() override;

  // The captions, both lists from the settings, the buttons.
  bool OnInitDialog() override;
  DlgCollisionDetectionLogic& GetLogic() { return m_logic; }
  const std::vector<CString>& GetResult1() const { return m_logic.GetResult1(); }
  const std::vector<CString>& GetResult2() const { return m_logic.GetResult2(); }

 protected:
  void BuildControls() override;

 private:
  // Runs the type chooser over IfcElement and adds its answer to the group.
  void AddToGroup(int group);
  void DeleteFromGroup(int group);
  void ShowGroup(int group);
  // Delete enabled exactly when its list has a selection, OK when both lists hold an entry.
  void UpdateButtons();

  DlgCollisionDetectionLogic m_logic;
  std::array<wxListBox*, 2> m_lists{};
  std::array<wxButton*, 2> m_deletes{};
  wxButton* m_ok = nullptr;
};
