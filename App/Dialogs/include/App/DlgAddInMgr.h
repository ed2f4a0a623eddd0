// The add-in manager dialog (resource 20002, "AddIn Manager"): the file names of the add-ins in the manager's order
// (the built-in add-in, which has no file, by its name), the name, author and description of the chosen one (the
// first when the dialog opens), and Up and Down, which
// reorder the add-ins and store the order at once. When the dialog goes after a move it says that the new order of
// the ribbon's buttons takes effect after a restart. Add and Remove stay hidden; Add loads only a file of the
// program's add-in folder.
#pragma once

#include "App/DlgVelaA.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class VelaAddIn;
class VelaAddInMgr;
class wxListBox;
class wxStaticText;

class VELA_EXPORT DlgAddInMgr : public DlgVelaA {
 public:
  static constexpr int kId = 20002;
  static constexpr int kIdList = 453, kIdUp = 459, kIdDown = 460, kIdAdd = 456, kIdRemove = 458;
  static constexpr int kIdName = 461, kIdAuthor = 462, kIdDescription = 463;

  // The manager outlives the dialog.
  explicit DlgAddInMgr(VelaAddInMgr& manager);
  // After a move: the information "MSG_RIBBON_RESET".
  ~DlgAddInMgr() override;

  // The list made from the manager, the first row chosen and its texts shown.
  bool OnInitDialog() override;

  // The rows made again from the manager's add-ins, then the chosen one's texts shown.
  void Refresh();
  // The name, author and description of the add-in of the chosen row (empty texts when none is chosen).
  void ShowSelected();
  // The chosen add-in one place up or down; the order stored at once. Nothing on the first (last) row or without a
  // chosen row.
  void MoveUp() { Move(-1); }
  void MoveDown() { Move(1); }
  // Asks for an add-in file and adds it (AddFile); a cancelled question does nothing.
  void Add();
  // Loads the add-in file unless it does not exist ("GMSG_FILE_DOSENT_EXIST"), an add-in of that file name is
  // loaded already ("GMSG_DLL_ALREADY_LOADED"), it lies outside the program's add-in folder or cannot be loaded
  // ("GMSG_FAILT_TO_LOAD_DLL"); loaded, "GMSG_SUCCESS_TOLOAD_DLL". The messages are shown while message boxes are
  // on. Answers whether the add-in was loaded.
  bool AddFile(const CString& path);
  // Releases the add-in of the chosen row.
  void Remove();

  bool IsOrderChanged() const { return m_orderChanged; }
  wxListBox* GetList() const { return m_list; }

 protected:
  void BuildControls() override;

 private:
  void Move(int step);
  // The text of an add-in's row: its file name, or the name of the built-in add-in, which has none.
  static CString RowText(VelaAddIn& addIn);
  // The add-in of the chosen row (rows follow the manager's order), or null.
  VelaAddIn* SelectedAddIn() const;

  VelaAddInMgr& m_manager;
  bool m_orderChanged = false;
  wxListBox* m_list = nullptr;
  wxStaticText* m_name = nullptr;
  wxStaticText* m_author = nullptr;
  wxStaticText* m_description = nullptr;
};
