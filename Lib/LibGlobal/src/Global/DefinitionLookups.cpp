// Texts by name in the GUI and message definitions: dialogs, their controls and messages, and messages.
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "LibPlatform/Prompt.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace GLOBAL {

namespace {

// The message box of a failed message lookup. A process without a prompt service (a batch run, a test
// without a script) goes on to the assertion without it.
void ShowLookupFailure(const wchar_t* format, const CString& name) {
  CString text;
  text.Format(format, name.GetString());
  try {
    PLATFORM::MessageBox(text, CString(), MB_OK);
  } catch (const PLATFORM::PromptUnanswered&) {
  }
}

}  // namespace

XMLIF::Element* GlobalGuiDef::GetDlgElement(App app, const CString& dlgName) const {
  const XMLIF::Element* root = FindXmlDef(app);
  GE3D_ASSERT(root);
  XMLIF::Element* elm = FindFromChildOne(root, L"Dlg", {L"Name", dlgName});
  GE3D_ASSERT(elm);
  return elm;
}

CString GlobalGuiDef::GetCtrlCaption(App app, const CString& dlgName, const CString& ctrlName) const {
  return GetCaptionAttr(FindFromChildOne(GetDlgElement(app, dlgName), L"Ctrl", {L"Name", ctrlName}));
}

CString GlobalGuiDef::GetDlgMsg(App app, const CString& dlgName, const CString& msgName) const {
  return GetMsgAttr(FindFromChildOne(GetDlgElement(app, dlgName), L"Msg", {L"Name", msgName}));
}

CString GlobalMsgDef::GetMsg(App app, const CString& name) const {
  std::vector<App> apps{nullptr};
  if (app) apps.push_back(app);
  std::vector<XMLIF::Element*> elms;
  const XMLIF::AttrList attrs{{L"Name", name}};
  for (XMLIF::Element* root : FindXmlDefs(apps)) {
    if (root->GetTag() == L"Msg" && root->HasAttr(L"Name") && root->GetAttr(L"Name") == name) elms.push_back(root);
    for (const auto& child : root->GetChildren()) {
      const auto found = XMLIF::FindElementsByAttr(child.get(), 0, -2, L"Msg", attrs, 1);
      elms.insert(elms.end(), found.begin(), found.end());
    }
  }
  if (elms.size() == 1) return GetMsgAttr(elms.front());
  ShowLookupFailure(elms.empty() ? L"Message not found [%s]." : L"Find duplicate message [%s].", name);
  GE3D_ASSERT_FALSE();
  return CString();
}

}  // namespace GLOBAL
