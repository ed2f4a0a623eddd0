// The common base of the definition holders.
#include "LibGlobal/GlobalDefA.h"

#include <algorithm>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/Util/Util.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace GLOBAL {

GlobalDefA::GlobalDefA() = default;

GlobalDefA::~GlobalDefA() = default;

const std::vector<GlobalDefA::XmlDef>& GlobalDefA::GetXmlDefs() const { return m_elms; }

// The document stays owned by m_elms, so the pointer is good only until that entry is taken or
// removed. A null app is an ordinary key: the holders file the library's own document under it.
XMLIF::Element* GlobalDefA::FindXmlDef(App app) const {
  for (const XmlDef& def : m_elms)
    if (def.first == app) return def.second.get();
  return nullptr;
}

void GlobalDefA::AddXmlDef(App app, std::unique_ptr<XMLIF::Element> e) {
  // One document per app: FindXmlDef returns the first match, so a second entry for the same app
  // would never be found.
  GE3D_ASSERT(!FindXmlDef(app));
  GE3D_ASSERT(e);
  m_elms.emplace_back(app, std::move(e));
}

void GlobalDefA::RemoveXmlDef(App app) {
  GE3D_ASSERT(FindXmlDef(app));
  // The returned owner is dropped at once, which destroys the document and every element in it. A
  // caller that still needs the elements uses TakeXmlDef, as GlobalSysValContainer does.
  TakeXmlDef(app);
}

std::unique_ptr<XMLIF::Element> GlobalDefA::TakeXmlDef(App app) {
  const auto it = std::find_if(m_elms.begin(), m_elms.end(), [app](const XmlDef& def) { return def.first == app; });
  GE3D_ASSERT(it != m_elms.end());
  // Moved out before the entry is erased, because erasing it would otherwise destroy the document.
  std::unique_ptr<XMLIF::Element> e = std::move(it->second);
  GE3D_ASSERT(e);
  UTIL::_ERASEBy1(m_elms, app);
  return e;
}

// Puts the documents of the given apps first, in that order, and the others behind them in their
// present order. With entries null, A, B and apps {B, A} the positions become 2, 1, 0.
void GlobalDefA::SortByApp(const std::vector<App>& apps) {
  // Work on positions first, so that a failed check leaves the list untouched.
  std::vector<size_t> order;
  for (App app : apps) {
    const auto it = std::find_if(m_elms.begin(), m_elms.end(), [app](const XmlDef& def) { return def.first == app; });
    const bool e = it != m_elms.end();
    GE3D_ASSERT(e);
    order.push_back(static_cast<size_t>(it - m_elms.begin()));
  }
  for (size_t i = 0; i < m_elms.size(); ++i) {
    if (std::find(apps.begin(), apps.end(), m_elms[i].first) == apps.end()) order.push_back(i);
  }
  const std::vector<size_t>& elms = order;
  // Catches an app listed twice: {B, B} on three entries gives the positions 2, 2, 0, 1, which is
  // four instead of three.
  GE3D_ASSERT(m_elms.size() == elms.size());
  std::vector<XmlDef> sorted;
  for (size_t i : order) sorted.push_back(std::move(m_elms[i]));
  m_elms = std::move(sorted);
}

std::vector<XMLIF::Element*> GlobalDefA::FindXmlDefs(const std::vector<App>& apps) const {
  std::vector<XMLIF::Element*> roots;
  for (App app : apps) {
    XMLIF::Element* root = FindXmlDef(app);
    // Apps without a document are skipped and a root is listed only once. GetMsg counts its hits
    // over these roots, so a repeated root would make a single message look like a duplicate.
    if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  return roots;
}

std::unique_ptr<XMLIF::Element> GlobalDefA::ReadLibraryDef(int resourceId) {
  return XMLIF::ReadFromXmlStr(UTIL::GetText(resourceId).GetString());
}

}  // namespace GLOBAL
