// The holder of all system variables: their definition documents, the variables made from them by name,
// and the loading and storing of their values in the settings store.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "LibGlobal/GlobalDefA.h"
#include "LibGlobal/SysVal.h"

namespace GLOBAL {

// The settings section of the variables' values; each value is stored under the variable's name.
inline constexpr const wchar_t* kSysValSection = L"REG_SEC_SYSVALCONTAINER";

class GlobalSysValContainer : public GlobalDefA {
 public:
  // Reads the libraries' definitions (XML resource 4002) and the stored values of their variables.
  GlobalSysValContainer();
  // Stores the values this process changed (StoreChangedValues), unless all settings are being cleared.
  ~GlobalSysValContainer() override;

  // Registers the document, makes its variables and loads their stored values. A name that is already
  // defined fails the assertion "!Find(ptr->GetName())"; the variables made before it stay.
  void AddXmlDef(App app, std::unique_ptr<XMLIF::Element> root) override;
  // Unregisters the document. Its variables stay (they are written at the end like the others), and so does
  // its element tree, which they read their captions and items from, until the container is destroyed.
  void RemoveXmlDef(App app) override;

  // Makes a variable for every SysVal element of the tree (the root included) and enters it by name.
  void ReadDefFromXml(const XMLIF::Element* root);
  // The variable of that exact name, or null; it stays the container's.
  SysVal* Find(const CString& name) const;
  // The variables in the order of their names.
  const std::map<CString, std::unique_ptr<SysVal>>& GetSysVals() const { return m_sysVals; }

  // Loads the stored value of each variable. A stored value that the variable refuses (outside its range,
  // unreadable) is reported as a settings warning and the variable keeps its value.
  void ReadReg(const std::vector<SysVal*>& sysVals);
  // Stores the values of the variables that the application's document defines ("elmRoot" when it has none) that
  // changed since they were loaded or last stored: a value this process did not change is not written over what
  // another process may have stored since.
  void WriteReg(App app);
  // Stores one value (assertion "ptr" for null). Nothing is stored while all settings are being cleared.
  void WriteReg(const SysVal* ptr);
  // Stores, in one write of the settings file, the values that changed since they were loaded or last stored; with
  // none changed nothing is written. The settings file merges them into the file as it is on disk, so the values
  // another process stored meanwhile stay. Whatever changes variables for the user (the options dialog's OK, the
  // language dialog, automation and add-ins) calls it, so that a change outlives a crash or a kill. A file that cannot
  // be written is reported as a settings warning (UTIL::RegHelper::Warn) and its text ("The settings could not be
  // saved: ...") returned, so that a caller that answers a program names it; the values stay and are stored at the
  // exit. An empty text when they were stored (or nothing was to store).
  CString StoreChangedValues();

  // The text a variable's value is stored as.
  static CString StoredText(const SysVal& sysVal);

 private:
  static std::vector<const XMLIF::Element*> CollectSysValElements(const XMLIF::Element* root);
  // Whether the variable's value differs from the text last loaded or stored for it.
  bool IsChanged(const SysVal& sysVal) const;

  // Declared first so that it goes last: the variables of removed documents read their elements.
  std::vector<std::unique_ptr<XMLIF::Element>> m_removedRoots;
  std::map<CString, std::unique_ptr<SysVal>> m_sysVals;
  // By name, the text of each value as it was last loaded or stored.
  std::map<CString, CString> m_storedTexts;
};

// StoreChangedValues of the current definitions object's container, with its failure's text; nothing (an empty
// text) when there is none.
CString StoreChangedSysVals();

}  // namespace GLOBAL
