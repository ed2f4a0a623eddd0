// The holder of all system variables, their definition documents and their stored values.
#include "LibGlobal/GlobalSysValContainer.h"

#include <memory>
#include <set>
#include <span>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/LibraryResources.h"
#include "LibGlobal/SysValBool.h"
#include "LibGlobal/SysValDef.h"
#include "LibGlobal/SysValFont.h"
#include "LibGlobal/SysValInt.h"
#include "LibGlobal/SysValPoint.h"
#include "LibGlobal/SysValReal.h"
#include "LibGlobal/SysValStr.h"

namespace GLOBAL {

namespace {

constexpr int kLibrarySysValResource = 4002;

// Reports through the settings store's warning handler, where unreadable settings are reported.
void Warn(const CString& text) { UTIL::RegHelper::Warn(text); }

std::vector<double> Entries(const double* first, size_t count) { return std::vector<double>(first, first + count); }

// Loads one variable; throws what the variable's SetValue throws for a stored value it refuses.
void LoadValue(SysVal* v) {
  UTIL::RegHelper store(kSysValSection);
  const CString& name = v->GetName();
  if (auto* b = dynamic_cast<SysValBool*>(v)) {
    b->SetValue(store.ReadInt(name, b->GetValue() ? 1 : 0) != 0);
  } else if (auto* f = dynamic_cast<SysValFlg*>(v)) {
    // A choice must be one of the items: a stored "Language" of 7 would make every caption fail.
    const int stored = store.ReadInt(name, f->GetValue());
    if (!f->HasItemValue(stored)) throw CString(L"no choice has the value ") + CString(std::to_wstring(stored));
    f->SetValue(stored);
  } else if (auto* i = dynamic_cast<SysValInt*>(v)) {
    i->SetValue(store.ReadInt(name, i->GetValue()));
  } else if (auto* r = dynamic_cast<SysValReal*>(v)) {
    r->SetValue(store.ReadReal(name, r->GetValue()));
  } else if (auto* s = dynamic_cast<SysValStr*>(v)) {
    s->SetValue(store.Read(name, s->GetValue()).GetString());
  } else if (auto* p3 = dynamic_cast<SysValPt3d*>(v)) {
    const auto& p = p3->GetValue();
    const auto n = store.ReadReals(name, {p.x, p.y, p.z});
    p3->SetValue(GE3D::Point3d(n[0], n[1], n[2]));
  } else if (auto* p2 = dynamic_cast<SysValPt2d*>(v)) {
    const auto& p = p2->GetValue();
    const auto n = store.ReadReals(name, {p.x, p.y});
    p2->SetValue(GE3D::Point2d(n[0], n[1]));
  } else if (auto* m3 = dynamic_cast<SysValMatrix3d*>(v)) {
    const auto n = store.ReadReals(name, Entries(&m3->GetValue().entry[0][0], 16));
    GE3D::Matrix3d m;
    for (int k = 0; k < 16; ++k) m.entry[k / 4][k % 4] = n[static_cast<size_t>(k)];
    m3->SetValue(m);
  } else if (auto* m2 = dynamic_cast<SysValMatrix2d*>(v)) {
    const auto n = store.ReadReals(name, Entries(&m2->GetValue().entry[0][0], 9));
    GE3D::Matrix2d m;
    for (int k = 0; k < 9; ++k) m.entry[k / 3][k % 3] = n[static_cast<size_t>(k)];
    m2->SetValue(m);
  } else {
    GE3D_ASSERT_IMPL(false, L"FALSE", L"");
  }
}

// A store of the section that keeps the text it is given instead of writing it.
class TextOfValue : public UTIL::RegHelper {
 public:
  TextOfValue() : UTIL::RegHelper(kSysValSection) {}
  void Write(const CString&, const CString& text) override { m_text = text; }
  CString m_text;
};

// The value written through the store, as the settings layout has it.
void WriteValue(UTIL::RegHelper& store, const SysVal* ptr) {
  const CString& name = ptr->GetName();
  if (auto* b = dynamic_cast<const SysValBool*>(ptr)) {
    store.WriteInt(name, b->GetValue() ? 1 : 0);
  } else if (auto* i = dynamic_cast<const SysValInt*>(ptr)) {
    store.WriteInt(name, i->GetValue());
  } else if (auto* r = dynamic_cast<const SysValReal*>(ptr)) {
    store.WriteReal(name, r->GetValue());
  } else if (auto* s = dynamic_cast<const SysValStr*>(ptr)) {
    store.Write(name, s->GetValue());
  } else if (auto* p3 = dynamic_cast<const SysValPt3d*>(ptr)) {
    const auto& p = p3->GetValue();
    const double n[3] = {p.x, p.y, p.z};
    store.WriteReals(name, n);
  } else if (auto* p2 = dynamic_cast<const SysValPt2d*>(ptr)) {
    const auto& p = p2->GetValue();
    const double n[2] = {p.x, p.y};
    store.WriteReals(name, n);
  } else if (auto* m3 = dynamic_cast<const SysValMatrix3d*>(ptr)) {
    store.WriteReals(name, std::span<const double>(&m3->GetValue().entry[0][0], 16));
  } else if (auto* m2 = dynamic_cast<const SysValMatrix2d*>(ptr)) {
    store.WriteReals(name, std::span<const double>(&m2->GetValue().entry[0][0], 9));
  } else {
    GE3D_ASSERT_FALSE();
  }
}

// Whether the variable still has the value whose text was stored. A font's text is compared as the font it gives:
// a height alone ("21") becomes the full text of the font the first time the font is read, which is no change.
bool StillAsStored(const SysVal& sysVal, const CString& stored) {
  const CString now = GlobalSysValContainer::StoredText(sysVal);
  if (now == stored) return true;
  if (dynamic_cast<const SysValFont*>(&sysVal) == nullptr) return false;
  const auto fullText = [](const SysVal& font, const CString* text) {
    std::unique_ptr<SysVal> copy = font.Clone();
    auto& fontCopy = static_cast<SysValFont&>(*copy);
    if (text != nullptr) fontCopy.SetValue(text->GetString());
    LOGFONTW parsed;
    int colour = 0;
    fontCopy.GetFont(parsed, colour);
    return fontCopy.GetValue();
  };
  return fullText(sysVal, &stored) == fullText(sysVal, nullptr);
}

}  // namespace

CString StoreChangedSysVals() {
  Global* global = Global::Current();
  if (global && global->m_pSysValContainer) return global->m_pSysValContainer->StoreChangedValues();
  return CString();
}

CString GlobalSysValContainer::StoredText(const SysVal& sysVal) {
  TextOfValue text;
  WriteValue(text, &sysVal);
  return text.m_text;
}

GlobalSysValContainer::GlobalSysValContainer() {
  RegisterLibraryResources();
  std::unique_ptr<XMLIF::Element> elm = XMLIF::ReadFromXmlStr(UTIL::GetText(kLibrarySysValResource).GetString());
  GE3D_ASSERT(elm);
  AddXmlDef(nullptr, std::move(elm));
}

GlobalSysValContainer::~GlobalSysValContainer() {
  try {
    // Only what this process changed: a value it merely loaded may have been changed since by another process,
    // whose value stays.
    StoreChangedValues();
  } catch (const std::exception& e) {
    Warn(CString(L"The system variables could not be stored: ") + CString(e.what()));
  } catch (...) {
    Warn(L"The system variables could not be stored.");
  }
}

void GlobalSysValContainer::AddXmlDef(App app, std::unique_ptr<XMLIF::Element> root) {
  const XMLIF::Element* elm = root.get();
  GlobalDefA::AddXmlDef(app, std::move(root));
  std::set<CString> before;
  for (const auto& [name, sysVal] : m_sysVals) before.insert(name);
  ReadDefFromXml(elm);
  std::vector<SysVal*> added;
  for (const auto& [name, sysVal] : m_sysVals)
    if (!before.count(name)) added.push_back(sysVal.get());
  ReadReg(added);
}

void GlobalSysValContainer::RemoveXmlDef(App app) {
  std::unique_ptr<XMLIF::Element> root = TakeXmlDef(app);
  m_removedRoots.push_back(std::move(root));
}

std::vector<const XMLIF::Element*> GlobalSysValContainer::CollectSysValElements(const XMLIF::Element* root) {
  std::vector<const XMLIF::Element*> elms;
  if (root->GetTag() == L"SysVal") elms.push_back(root);
  for (const auto& child : root->GetChildren()) {
    for (const XMLIF::Element* e : XMLIF::FindElementsByAttr(child.get(), 0, -1, L"SysVal", {}, 1)) elms.push_back(e);
  }
  return elms;
}

void GlobalSysValContainer::ReadDefFromXml(const XMLIF::Element* elmRoot) {
  GE3D_ASSERT(elmRoot);
  for (const XMLIF::Element* elm : CollectSysValElements(elmRoot)) {
    std::unique_ptr<SysVal> ptr = _GetSysValDef(elm);
    GE3D_ASSERT(!Find(ptr->GetName()));
    const CString name = ptr->GetName();
    m_sysVals.emplace(name, std::move(ptr));
  }
}

SysVal* GlobalSysValContainer::Find(const CString& name) const {
  const auto it = m_sysVals.find(name);
  return it == m_sysVals.end() ? nullptr : it->second.get();
}

void GlobalSysValContainer::ReadReg(const std::vector<SysVal*>& sysVals) {
  for (SysVal* v : sysVals) {
    try {
      LoadValue(v);
    } catch (const CString& refused) {
      // A stored value the variable does not take (a hand-edited file, a range that changed since it was
      // stored) must not stop the program: the variable keeps its default.
      Warn(CString(L"The stored value of the system variable ") + v->GetName() + L" is not used: " + refused);
    }
    m_storedTexts[v->GetName()] = StoredText(*v);
  }
}

void GlobalSysValContainer::WriteReg(App app) {
  const XMLIF::Element* elmRoot = FindXmlDef(app);
  GE3D_ASSERT(elmRoot);
  UTIL::RegHelper::Batch batch;  // one write of the settings file for all the variables of the definition
  for (const XMLIF::Element* elm : CollectSysValElements(elmRoot)) {
    const CString name = elm->HasAttr(L"Name") ? elm->GetAttr(L"Name") : CString();
    const SysVal* sysVal = Find(name);
    GE3D_ASSERT(sysVal);
    if (IsChanged(*sysVal)) WriteReg(sysVal);
  }
}

bool GlobalSysValContainer::IsChanged(const SysVal& sysVal) const {
  const auto stored = m_storedTexts.find(sysVal.GetName());
  return stored == m_storedTexts.end() || !StillAsStored(sysVal, stored->second);
}

void GlobalSysValContainer::WriteReg(const SysVal* ptr) {
  GE3D_ASSERT(ptr);
  const CString text = StoredText(*ptr);
  UTIL::RegHelper(kSysValSection).Write(ptr->GetName(), text);
  m_storedTexts[ptr->GetName()] = text;
}

CString GlobalSysValContainer::StoreChangedValues() {
  std::vector<const SysVal*> changed;
  for (const auto& [name, sysVal] : m_sysVals)
    if (IsChanged(*sysVal)) changed.push_back(sysVal.get());
  if (changed.empty()) return CString();
  UTIL::RegHelper::Batch batch;  // one write of the settings file for all of them
  for (const SysVal* sysVal : changed) WriteReg(sysVal);
  return batch.End();
}

}  // namespace GLOBAL
