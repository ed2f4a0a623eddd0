// The header viewer (resource 383, "Display headers"): the header entities of a STEP file in a sorted combo box and
// the attribute texts of the chosen one in a sorted list box.
#pragma once

#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"

class wxComboBox;
class wxListBox;

namespace STPIF {
class Header;
}

class VELA_EXPORT DlgHeaders : public DlgVelaA {
 public:
  static constexpr int kId = 383;
  static constexpr int kIdEntities = 494, kIdAttributes = 428;

  // The header entities in header order (the caller's; they outlive the dialog).
  explicit DlgHeaders(std::vector<STPIF::Header*> headers);

  // The title; one entry per header entity, the first chosen and its attributes shown.
  bool OnInitDialog() override;
  // The attribute texts of the chosen entity replace the list's (none chosen: the list stays empty).
  void ShowAttributes();

  wxComboBox* GetEntities() const { return m_entities; }
  wxListBox* GetAttributes() const { return m_attributes; }

 protected:
  void BuildControls() override;

 private:
  std::vector<STPIF::Header*> m_headers;
  wxComboBox* m_entities = nullptr;
  wxListBox* m_attributes = nullptr;
};
