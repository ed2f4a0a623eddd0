// Reading the context-menu tables from the application's GUI definition.
#include "App/VelaContextMenus.h"

#include "App/VelaAppKey.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"

namespace {

// Needs a current Global whose GUI definition already holds the application's document, so
// AddVelaAppDefinitions must have run; otherwise the assertion fails.
const XMLIF::Element* GetAppGuiRoot() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  const XMLIF::Element* root = global && global->m_pGuiDef ? global->m_pGuiDef->FindXmlDef(GetVelaAppKey()) : nullptr;
  GE3D_ASSERT(root);
  return root;
}

// Calls visit for every entry element of the table: the children tagged entryTag of the root's children tagged
// groupTag, in document order.
template <class Visit>
void ForEachEntry(const wchar_t* groupTag, const wchar_t* entryTag, Visit visit) {
  for (const auto& group : GetAppGuiRoot()->GetChildren()) {
    if (group->GetTag() != groupTag) continue;
    for (const auto& entry : group->GetChildren()) {
      if (entry->GetTag() == entryTag) visit(*entry);
    }
  }
}

// Rows keep document order, and entries with the same key stay separate rows. The order matters
// for the entity menus: EntityCache::Get takes the first row whose type the entity derives from,
// so a row for a base type hides later rows for its subtypes.
VelaKeyedMenus ReadKeyedMenus(const wchar_t* groupTag, const wchar_t* entryTag, const wchar_t* keyAttr) {
  VelaKeyedMenus table;
  ForEachEntry(groupTag, entryTag, [&](const XMLIF::Element& entry) {
    UTIL::TreeNodeMenus::Entries items;
    // Every child counts as a menu item, whatever its tag, and is stored as caption, then command.
    for (const auto& item : entry.GetChildren()) {
      items.emplace_back(GLOBAL::GetCaptionAttr(item.get()), item->GetAttr(L"command"));
    }
    table.emplace_back(entry.GetAttr(keyAttr), std::move(items));
  });
  return table;
}

}  // namespace

VelaKeyedMenus GetTreeNodeContextMenus() {
  return ReadKeyedMenus(L"TreeNodeContextMenus", L"TreeNodeContextMenu", L"viewType");
}

VelaKeyedMenus GetIFCContextMenues() { return ReadKeyedMenus(L"IFCContextMenus", L"IFCContextMenu", L"entityType"); }

// A flat table without keys: each entry element is itself one item, stored as command, then
// caption, the reverse of the pairs in the keyed menus.
VelaExploreMenus GetIFCExploreContextMenus() {
  VelaExploreMenus table;
  ForEachEntry(L"IFCExploreContextMenus", L"IFCExploreContextMenue", [&](const XMLIF::Element& entry) {
    table.emplace_back(entry.GetAttr(L"command"), GLOBAL::GetCaptionAttr(&entry));
  });
  return table;
}

// Each call walks the definition again, once per table; nothing is kept between calls.
VelaContextMenus ReadContextMenus() {
  return VelaContextMenus{GetTreeNodeContextMenus(), GetIFCContextMenues(), GetIFCExploreContextMenus()};
}
