// The wrapped instances of one library instance list.
#include "LibStepcode/STPInstMgr.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

#include "DeletionMarks.h"
#include "InstanceImp.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/References.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "WrapperIndex.h"

namespace STPIF {

class STPInstMgr::Imp : public UTIL::ProgressBar1 {
 public:
  Imp(int scm, STPHelper* owner, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr, UTIL::ProgressBarIF1* progress)
      : UTIL::ProgressBar1(progress),
        m_owner(owner),
        m_scm(scm),
        m_undoMgr(undoMgr),
        m_listener(listener),
        m_ownList(std::make_unique<InstMgr>(0)),
        m_list(m_ownList.get()) {}

  ~Imp() override {
    for (Pair& pair : m_instances) pair.second->~Instance();
    m_instances.clear();
    if (m_ownList) m_ownList->DeleteInstances();
  }

  // Wraps a library instance in the store: the wrapper and its implementation share one slot, and slots come in
  // blocks, so that wrapping a large model costs few allocations. Nothing is taken from the store when wrapping
  // fails.
  Instance* Wrap(SDAI_Application_instance* instance) {
    if (m_used == kSlotsPerBlock * m_blocks.size()) m_blocks.emplace_back(new InstanceSlot[kSlotsPerBlock]);
    InstanceSlot& slot = m_blocks.back()[m_used % kSlotsPerBlock];
    // Instances of one entity (complex ones aside) have the same attributes: their kinds are checked once.
    const EntityDescriptor* entity = instance->eDesc;
    const bool simple = entity != nullptr && !instance->IsComplex() && entity->Index() >= 0;
    const std::size_t index = simple ? static_cast<std::size_t>(entity->Index()) : 0;
    if (simple && index >= m_kindsChecked.size()) m_kindsChecked.resize(index + 1, 0);
    const bool checked = simple && m_kindsChecked[index] != 0;
    auto* imp = new (slot.imp) Instance::Imp(m_owner, m_facade, instance, checked);
    if (simple) m_kindsChecked[index] = 1;
    Instance* wrapper = new (slot.wrapper) Instance(imp);
    ++m_used;
    return wrapper;
  }

  void SetPos(double fraction) {
    if (m_pProgressBar != nullptr) m_pProgressBar->ProgressBarIF1_SetPos(fraction);
  }

  // Appends a wrapped pair; the index by entity, once built, grows with it.
  void Append(SDAI_Application_instance* instance, Instance* wrapper) {
    m_instances.emplace_back(instance, wrapper);
    m_index.Insert(instance->StepFileId(), m_instances.size() - 1);
    if (m_byEntityBuilt.load(std::memory_order_relaxed)) {
      m_byEntity[wrapper->GetEntity()].push_back(static_cast<std::uint32_t>(m_instances.size() - 1));
    }
  }

  // The positions in m_instances of the instances of each entity, in list order: built by the first search by
  // type (a model has a few hundred entity types at most, so a search looks at those instead of every
  // instance) and kept current by Append. Positions take four bytes, as in the index by id. Searches may run on
  // several threads at once while the list does not change; the first one builds the index under the lock.
  const std::unordered_map<const Entity*, std::vector<std::uint32_t>>& ByEntity() const {
    if (!m_byEntityBuilt.load(std::memory_order_acquire)) {
      const std::lock_guard<std::mutex> lock(m_byEntityMutex);
      if (!m_byEntityBuilt.load(std::memory_order_relaxed)) {
        for (std::size_t i = 0; i < m_instances.size(); ++i)
          m_byEntity[m_instances[i].second->GetEntity()].push_back(static_cast<std::uint32_t>(i));
        m_byEntityBuilt.store(true, std::memory_order_release);
      }
    }
    return m_byEntity;
  }

  // The positions in m_instances of the live instances, in list order, as of the last count of deletion-mark
  // changes and the list's length then (an appended instance is counted by the length, so that reading a file
  // counts nothing per instance).
  const std::vector<std::uint32_t>& LivePositions() const {
    const std::uint64_t changes = DeletionMarkChanges();
    if (changes != m_livePositionsAt || m_instances.size() != m_livePositionsOf) {
      m_livePositions.clear();
      for (std::size_t i = 0; i < m_instances.size(); ++i) {
        if (!m_instances[i].first->IsDeleted()) m_livePositions.push_back(static_cast<std::uint32_t>(i));
      }
      m_livePositionsAt = changes;
      m_livePositionsOf = m_instances.size();
    }
    return m_livePositions;
  }

  STPHelper* m_owner;
  int m_scm;
  UTIL::DocUndoMgr* m_undoMgr;
  STPHelperIF* m_listener;
  std::unique_ptr<InstMgr> m_ownList;  // null once a borrowed list replaced it
  InstMgr* m_list;
  std::vector<Pair> m_instances;
  std::vector<Instance*> m_created;                             // what CreateInstance made, in order
  std::unordered_map<const Instance*, AttrProblems> m_written;  // NoteWritten's
  WrapperIndex m_index;                                         // positions in m_instances by STEP id
  mutable std::unordered_map<const Entity*, std::vector<std::uint32_t>> m_byEntity;
  mutable std::atomic<bool> m_byEntityBuilt{false};
  mutable std::mutex m_byEntityMutex;
  mutable std::vector<std::uint32_t> m_livePositions;
  mutable std::uint64_t m_livePositionsAt = ~std::uint64_t{0};  // the count they were worked out at; none yet
  mutable std::size_t m_livePositionsOf = 0;                    // the list's length then
  const RegFacade* m_facade = RegFacadeManager::GetReg(m_scm);

 private:
  static constexpr std::size_t kSlotsPerBlock = 4096;
  std::vector<std::unique_ptr<InstanceSlot[]>> m_blocks;
  std::vector<std::uint8_t> m_kindsChecked;  // by entity index: instances of it have wrapper kinds
  std::size_t m_used = 0;
};

STPInstMgr::STPInstMgr(int scm, STPHelper* owner, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
                       UTIL::ProgressBarIF1* progress)
    : m_imp(std::make_unique<Imp>(scm, owner, listener, undoMgr, progress)) {}

STPInstMgr::~STPInstMgr() = default;

int STPInstMgr::GetSchema() const { return m_imp->m_scm; }
const std::vector<STPInstMgr::Pair>& STPInstMgr::GetInstances() const { return m_imp->m_instances; }
InstMgr& STPInstMgr::GetSdaiInstMgr() const { return *m_imp->m_list; }

void STPInstMgr::ReplaceSdaiInstMgr(InstMgr* borrowed) {
  if (m_imp->m_ownList) m_imp->m_ownList->DeleteInstances();
  m_imp->m_ownList.reset();
  m_imp->m_list = borrowed;
}

void STPInstMgr::ReadInstances() {
  if (m_imp->m_pProgressBar != nullptr) {
    CString message;
    message.Format(L"Read instances[%s]", s_schemaNames[m_imp->m_scm]);
    m_imp->m_pProgressBar->ProgressBarIF1_SetMessage(message);
    m_imp->SetPos(0.0);
  }
  const int count = m_imp->m_list->InstanceCount();
  m_imp->m_instances.reserve(m_imp->m_instances.size() + static_cast<std::size_t>(count));
  m_imp->m_index.Reserve(m_imp->m_instances.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    AddInstance(m_imp->m_list->GetSTEPentity(i));
    if (i % 500 == 0) m_imp->SetPos(static_cast<double>(i) / count);
  }
}

Instance* STPInstMgr::AddInstance(SDAI_Application_instance* instance) {
  Instance* wrapper = m_imp->Wrap(instance);
  m_imp->Append(instance, wrapper);
  return wrapper;
}

std::vector<Instance*> STPInstMgr::FindInstances(const CString& name, bool derived) const {
  std::vector<std::uint32_t> positions;
  std::size_t lists = 0;
  for (const auto& [entity, ofEntity] : m_imp->ByEntity()) {
    if (derived ? entity->IsDerivedFrom(name) : entity->GetName().CompareNoCase(name) == 0) {
      positions.insert(positions.end(), ofEntity.begin(), ofEntity.end());
      ++lists;
    }
  }
  // Each list is in list order; several are merged back into it.
  if (lists > 1) std::sort(positions.begin(), positions.end());
  std::vector<Instance*> found;
  found.reserve(positions.size());
  for (const std::uint32_t at : positions) {
    const Pair& pair = m_imp->m_instances[at];
    if (!pair.first->IsDeleted()) found.push_back(pair.second);
  }
  return found;
}

namespace {

// An ABSTRACT entity type stands only for its subtypes: an instance of it is no valid model content.
void RefuseAbstract(const SDAI_Application_instance& instance, const CString& name) {
  if (instance.eDesc == nullptr || !instance.eDesc->AbstractEntity()) return;
  CString refusal;
  refusal.Format(L"\"%s\" is an ABSTRACT entity type: only instances of its subtypes can be created.",
                 name.GetString());
  throw GE3D::Exception(refusal);
}

}  // namespace

void STPInstMgr::CheckCreatable(const CString& entityName) const {
  const RegFacade* facade = m_imp->m_facade;
  std::unique_ptr<SDAI_Application_instance> instance = facade->GetHelper().STPHelperIF_CreateInstance(entityName);
  if (instance != nullptr) RefuseAbstract(*instance, facade->GetHelper().ConvEntityName(entityName));
}

Instance* STPInstMgr::CreateInstance(const CString& entityName) {
  const RegFacade* facade = m_imp->m_facade;
  std::unique_ptr<SDAI_Application_instance> instance = facade->GetHelper().STPHelperIF_CreateInstance(entityName);
  CString message;
  message.Format(L"No entity types were found for an instance with the specified name \"%s\".", entityName);
  GE3D_ASSERT_AT(instance != nullptr, L"instance", message, L"CreateInstance");
  RefuseAbstract(*instance, facade->GetHelper().ConvEntityName(entityName));
  // Wrapped before it joins the library list, so that a wrapping failure leaves the list as it was.
  Instance* result = m_imp->Wrap(instance.get());
  SDAI_Application_instance* library = instance.release();
  m_imp->m_list->Append(library, newSE);
  m_imp->Append(library, result);
  m_imp->m_created.push_back(result);
  if (m_imp->m_undoMgr != nullptr)
    m_imp->m_undoMgr->Add(new CountedMarkFlip<UTIL::UndoUnitNew2<SDAI_Application_instance>>(library));
  if (m_imp->m_listener != nullptr) m_imp->m_listener->STPHelperIF_OnInstanceCreated(result);
  return result;
}

std::vector<Instance*> STPInstMgr::GetCreatedInstances() const {
  std::vector<Instance*> live;
  for (Instance* created : m_imp->m_created)
    if (!created->IsDeleted()) live.push_back(created);
  return live;
}

void STPInstMgr::NoteWritten(const Instance* instance) {
  if (instance == nullptr || m_imp->m_written.contains(instance)) return;
  AttrProblems problems;
  for (const STEPattribute& attr : instance->GetSdaiInstance()->attributes) {
    std::string problem = SDAI::AttributeProblem(attr);
    if (!problem.empty()) problems.emplace_back(CString(attr.Name()), std::move(problem));
  }
  m_imp->m_written.emplace(instance, std::move(problems));
}

const STPInstMgr::AttrProblems* STPInstMgr::ProblemsBeforeFirstWrite(const Instance* instance) const {
  const auto found = m_imp->m_written.find(instance);
  return found == m_imp->m_written.end() ? nullptr : &found->second;
}

bool STPInstMgr::AnyWritten() const { return !m_imp->m_written.empty(); }

Instance* STPInstMgr::FindInstance(const SDAI_Application_instance* instance) const {
  const std::size_t at = FindPosition(instance);
  return at == kNoPosition ? nullptr : m_imp->m_instances[at].second;
}

std::size_t STPInstMgr::FindPosition(const SDAI_Application_instance* instance) const {
  if (instance == nullptr) return kNoPosition;
  const std::size_t at = m_imp->m_index.Find(instance->StepFileId());
  // Every wrapped instance was entered under its id, which never changes afterwards: no entry means no wrapper.
  if (at == WrapperIndex::kNone) return kNoPosition;
  if (m_imp->m_instances[at].first == instance) return at;
  // Another instance holds the id (it was given twice): the search from the front.
  for (std::size_t i = 0; i < m_imp->m_instances.size(); ++i) {
    if (m_imp->m_instances[i].first == instance) return i;
  }
  return kNoPosition;
}

Instance* STPInstMgr::FindInstanceById(std::int64_t id) const {
  const std::size_t at = m_imp->m_index.Find(id);
  return at == WrapperIndex::kNone ? nullptr : m_imp->m_instances[at].second;
}

std::size_t STPInstMgr::GetLiveCount() const { return m_imp->LivePositions().size(); }

Instance* STPInstMgr::GetLiveInstance(std::size_t position) const {
  const std::vector<std::uint32_t>& live = m_imp->LivePositions();
  return position < live.size() ? m_imp->m_instances[live[position]].second : nullptr;
}

namespace {
std::atomic<std::uint64_t> s_deletionMarkChanges{0};
}  // namespace

std::uint64_t DeletionMarkChanges() { return s_deletionMarkChanges.load(std::memory_order_relaxed); }

void CountDeletionMarkChange() { s_deletionMarkChanges.fetch_add(1, std::memory_order_relaxed); }

}  // namespace STPIF
