// The hyperlink dialogs. An element of the model carries named addresses (a web address, a document) with a
// description, stored in the model itself: one IfcPropertySet named "Pset_Kestrel_HyperLink", attached to the
// element by an IfcRelDefinesByProperties, holding one IfcPropertySingleValue per link (Name the link's name,
// Description its description, NominalValue an IfcText of the address), in the order of their names.
// DlgHyperLink (resource 381, "Hyper Link") lists the links of one element, opens, adds, changes and deletes them
// and writes them back; DlgHyperLinkAdd (resource 203, "Add a new hyper link") asks for a new one.
#pragma once

#include <string>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class wxButton;
class wxCloseEvent;
class wxListBox;
class wxTextCtrl;

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

struct HyperLink {
  CString name;
  CString address;
  CString description;
};

// What the hyperlink dialog decides, apart from its window.
class VELA_EXPORT DlgHyperLinkLogic {
 public:
  static constexpr const wchar_t* kPsetName = L"Pset_Kestrel_HyperLink";

  // Over the current IFC model (its error without one; assertion "m_stp") and the element of the STEP file id.
  explicit DlgHyperLinkLogic(int id);

  // The links of every relationship that attaches a property set of that name (exactly) to the element, in load
  // order; the last such relationship and its set are the ones written to. Then sorted, the last one selected.
  void Load();
  // Every link kept, ordered by name (ordinal comparison), links of the same name in the order they came; the
  // last one selected (none when there are none).
  void SortAndSelectLast();
  void Add(const HyperLink& link);
  // The selected link removed, then sorted as above.
  void Delete();
  // OK: with a selection, the address and description given become the selected link's; then the links written
  // to the element as one change of the model (ChangeModel): the set made with its relationship when the element
  // has none, its old elements taken out (and deleted unless another instance, such as another set, still uses
  // them), one single value per link appended. An id that names no instance is refused with "There's no #id." and
  // nothing written.
  void Write(const CString& address, const CString& description);
  // Open: the selected link's address after the user said Yes to "Open <address>?", only through the desktop
  // launcher (PLATFORM::OpenWithDesktop). A missing local file is told "The specified file was not found.", any
  // other refusal or failure of the launcher with its reason, each in an error box.
  void Open();

  // Whether a Write went through.
  bool HasWritten() const { return m_written; }
  const std::vector<HyperLink>& GetLinks() const { return m_links; }
  int GetSelection() const { return m_selection; }
  void SetSelection(int index) { m_selection = index; }
  const HyperLink* GetSelected() const;
  STPIF::Instance* GetElement() const { return m_element; }
  STPIF::Instance* GetPropertySet() const { return m_pset; }
  STPIF::Instance* GetRelationship() const { return m_rel; }

  // The text of a typed string value ("IFCTEXT('a''b')" gives a'b): the STEP string after the first "(" read up
  // to its closing quote and decoded, so that parentheses and apostrophes inside stay. Empty for any other text.
  static CString AddressOfValueText(const std::string& valueText);

 private:
  std::vector<STPIF::Instance*> WriteLinks();

  std::vector<HyperLink> m_links;
  int m_selection = -1;
  STPIF::STPHelper* m_stp = nullptr;
  int m_id;
  STPIF::Instance* m_element = nullptr;
  STPIF::Instance* m_pset = nullptr;
  STPIF::Instance* m_rel = nullptr;
  bool m_written = false;
};

class VELA_EXPORT DlgHyperLink : public DlgVelaA {
 public:
  static constexpr int kId = 381;
  static constexpr int kIdAddress = 482;
  static constexpr int kIdDescription = 481;
  static constexpr int kIdList = 435;
  static constexpr int kIdAddressCap = 484;
  static constexpr int kIdDescriptionCap = 485;
  static constexpr int kIdOpen = 480;
  static constexpr int kIdAdd = 203;
  static constexpr int kIdDelete = 200;
  static constexpr int kIdOk = 206;

  explicit DlgHyperLink(int id);

  // The captions, the links loaded and listed, OK disabled.
  bool OnInitDialog() override;

  void OnListSelectionChanged();
  void OnOpen();
  void OnAdd();
  void OnDelete();
  // OK: written to the model, and the dialog ends with wxID_OK.
  void OnOk();
  // The close box: with OK enabled, "The information is modified. Do you want to modify?": Yes writes and
  // closes, No closes, Cancel stays. With OK disabled it closes.
  void OnCloseBox();

  DlgHyperLinkLogic& GetLogic() { return m_logic; }
  wxListBox* GetList() const { return m_list; }
  wxTextCtrl* GetAddressEdit() const { return m_address; }
  wxTextCtrl* GetDescriptionEdit() const { return m_description; }
  wxButton* GetOpenButton() const { return m_open; }
  wxButton* GetOkButton() const { return m_ok; }

 protected:
  void BuildControls() override;

 private:
  // The list filled from the logic's links, its selection shown.
  void Refresh();
  // The selected link's address and description in the edits; Open and OK enabled exactly with a selection. An
  // address longer than a line shows is shown as its caption, read-only (MFC::ShowInOneLineEdit).
  void ShowLink();
  // The address the edit stands for: the selected link's whole address while the edit shows its caption.
  CString ShownAddress() const;

  DlgHyperLinkLogic m_logic;
  wxListBox* m_list = nullptr;
  wxTextCtrl* m_address = nullptr;
  wxTextCtrl* m_description = nullptr;
  wxButton* m_open = nullptr;
  wxButton* m_ok = nullptr;
};

class VELA_EXPORT DlgHyperLinkAdd : public DlgVelaA {
 public:
  static constexpr int kId = 203;
  static constexpr int kIdName = 488;
  static constexpr int kIdAddress = 411;
  static constexpr int kIdDescription = 415;
  static constexpr int kIdNameCap = 489;
  static constexpr int kIdAddressCap = 487;
  static constexpr int kIdDescriptionCap = 486;

  DlgHyperLinkAdd();
  bool OnInitDialog() override;

  // OK took the three texts as typed.
  const HyperLink& GetLink() const { return m_link; }
  wxTextCtrl* GetNameEdit() const { return m_name; }
  wxTextCtrl* GetAddressEdit() const { return m_address; }
  wxTextCtrl* GetDescriptionEdit() const { return m_description; }

 protected:
  void BuildControls() override;

 private:
  HyperLink m_link;
  wxTextCtrl* m_name = nullptr;
  wxTextCtrl* m_address = nullptr;
  wxTextCtrl* m_description = nullptr;
};
