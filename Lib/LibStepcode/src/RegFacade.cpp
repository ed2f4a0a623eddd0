// The registry facades of the four schemas and their process-wide manager.
#include "LibStepcode/RegFacade.h"

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/TextConv.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/Registry.h"
#include "LibStepcode/RegHelperAP214.h"
#include "LibStepcode/RegHelperHeader.h"
#include "LibStepcode/RegHelperIFC.h"

namespace STPIF {

// Keeps one set of entity and type wrappers per schema and hands it out by schema id. Fill builds
// the four facades once; each constructor takes its registry from the schema's helper and wraps
// the descriptors it can reach, after which lookups by name or descriptor are plain map searches.
// Fill has to finish before GetReg is called. Entity names pass through the lower-casing here both
// when stored and when searched, so lookups ignore ASCII case.
std::string CStringToLowerStdString(const CString& text) {
  std::string narrow = PLATFORM::WideToUtf8(text.View());
  for (char& c : narrow) c = SDAI::LowerAscii(c);
  return narrow;
}

namespace {

// Both IFC ids share one helper class that is told its schema. An unknown id gives null, which the
// RegFacade constructor answers with an assertion failure.
std::unique_ptr<RegHelperIFA> MakeHelper(int scm) {
  switch (scm) {
    case kSchemaHeader:
      return std::make_unique<HeaderHelper>();
    case kSchemaIFC2X3:
      return std::make_unique<RegHelperIFC>(kSchemaIFC2X3);
    case kSchemaIFC4:
      return std::make_unique<RegHelperIFC>(kSchemaIFC4);
    case kSchemaAP214:
      return std::make_unique<RegHelperAP214>();
    default:
      return nullptr;
  }
}

}  // namespace

RegFacade::RegFacade(int scm) : m_helper(MakeHelper(scm)), m_scm(scm) {
  if (m_helper == nullptr) GE3D_ASSERT_FALSE();
  m_registry = m_helper->CreateRegistry();

  m_registry->ResetEntities();
  while (const EntityDescriptor* descriptor = m_registry->NextEntity()) {
    // A descriptor that comes up again keeps its first wrapper.
    if (m_entities.count(descriptor) != 0) continue;
    auto entity = std::make_unique<Entity>(descriptor, this);
    // The name map and the list hold bare pointers. They stay valid when the unique_ptr moves into
    // m_entities below, since the Entity itself does not move.
    m_entityNames.emplace(CStringToLowerStdString(entity->GetName()), entity.get());
    m_entityList.push_back(entity.get());
    m_entities.emplace(descriptor, std::move(entity));
  }

  m_registry->ResetTypes();
  while (const TypeDescriptor* descriptor = m_registry->NextType()) {
    if (m_typeDescs.count(descriptor) == 0) m_typeDescs.emplace(descriptor, std::make_unique<TypeDesc>(descriptor));
  }

  // Wrappers for every other descriptor an attribute can name, so that the attribute layer finds them all here
  // and the facade stays unchanged while worker threads read it.
  for (Entity* entity : m_entityList) {
    AddAttributeTypes(entity->GetDescriptor());
    for (const AttrDescriptor* attr : entity->GetDescriptor()->ExplicitAttr()) AddAttributeTypes(attr->DomainType());
    for (const AttrDescriptor* attr : entity->GetDescriptor()->DerivedAttr()) AddAttributeTypes(attr->DomainType());
  }
  for (PrimitiveType builtin : {sdaiINTEGER, sdaiREAL, sdaiNUMBER, sdaiBOOLEAN, sdaiLOGICAL, sdaiSTRING, sdaiBINARY}) {
    AddAttributeTypes(SDAI::BuiltinType(builtin));
  }
}

void RegFacade::AddAttributeTypes(const TypeDescriptor* type) {
  // Defined types lead to their underlying types and aggregates to their element types: a short chain.
  for (; type != nullptr; type = type->ReferentType()) {
    // A known type is skipped, but the walk goes on: a type from the registry may still lead to an
    // underlying or element type that has no wrapper yet.
    if (m_typeDescs.count(type) != 0 || m_attrTypeDescs.count(type) != 0) continue;
    m_attrTypeDescs.emplace(type, std::make_unique<TypeDesc>(type));
  }
}

RegFacade::~RegFacade() {
  m_registry.reset();
  m_helper.reset();
  // The name map and the list point into m_entities, so they are emptied before it.
  m_entityNames.clear();
  m_entityList.clear();
  m_entities.clear();
  m_typeDescs.clear();
  m_attrTypeDescs.clear();
  m_lateTypeDescs.clear();
}

Entity* RegFacade::FindEntity(const CString& name) const {
  const auto it = m_entityNames.find(CStringToLowerStdString(name));
  return it == m_entityNames.end() ? nullptr : it->second;
}

Entity* RegFacade::FindEntity(const EntityDescriptor* descriptor) const {
  const auto it = m_entities.find(descriptor);
  return it == m_entities.end() ? nullptr : it->second.get();
}

// The first two maps are complete once the constructor ends and are read without a lock. A
// descriptor in neither gets its wrapper on first request, under the mutex, and later calls return
// that same one.
TypeDesc* RegFacade::GetTypeDesc(const TypeDescriptor* descriptor) const {
  if (descriptor == nullptr) return nullptr;
  if (const auto it = m_typeDescs.find(descriptor); it != m_typeDescs.end()) return it->second.get();
  if (const auto it = m_attrTypeDescs.find(descriptor); it != m_attrTypeDescs.end()) return it->second.get();
  const std::lock_guard<std::mutex> lock(m_lateMutex);
  std::unique_ptr<TypeDesc>& late = m_lateTypeDescs[descriptor];
  if (late == nullptr) late = std::make_unique<TypeDesc>(descriptor);
  return late.get();
}

RegFacadeManager& RegFacadeManager::Get() {
  static RegFacadeManager manager;
  return manager;
}

RegFacadeManager::~RegFacadeManager() {
  // In the order of the schema ids.
  for (auto& [scm, facade] : m_regs) facade.reset();
  m_regs.clear();
}

void RegFacadeManager::Fill() {
  RegFacadeManager& self = Get();
  std::call_once(self.m_once, [&self] {
    std::map<int, std::unique_ptr<RegFacade>> regs;
    for (int scm : {kSchemaHeader, kSchemaIFC2X3, kSchemaIFC4, kSchemaAP214}) {
      regs.emplace(scm, std::make_unique<RegFacade>(scm));
    }
    // The map is published only when all four facades exist. If one constructor throws, m_regs
    // stays empty and std::call_once lets the next Fill try again.
    self.m_regs = std::move(regs);
    // Pairs with the acquire loads in IsFilled and GetReg: a thread that sees true also sees the
    // finished map.
    self.m_filled.store(true, std::memory_order_release);
  });
}

bool RegFacadeManager::IsFilled() { return Get().m_filled.load(std::memory_order_acquire); }

RegFacade* RegFacadeManager::GetReg(int scm) {
  RegFacadeManager& self = Get();
  // Before Fill the map counts as empty, whatever another thread is doing to it.
  const bool found = self.m_filled.load(std::memory_order_acquire) && self.m_regs.find(scm) != self.m_regs.end();
  GE3D_ASSERT_AT(found, L"m_regs.find(scm) != m_regs.end()", L"", L"GetReg");
  return self.m_regs.find(scm)->second.get();
}

}  // namespace STPIF
