// The instance wrapper: identity, label, deletion with undo and the automation twin.
#include "LibStepcode/Instance.h"

#include <unordered_set>

#include "Ge3d/Assert.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/InstanceImp.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "Util/UndoUnit.h"

namespace STPIF {

Instance::Imp::Imp(STPHelper* document, const RegFacade* facade, SDAI_Application_instance* instance)
    : m_document(document), m_sdaiInstance(instance) {
  GE3D_ASSERT(m_sdaiInstance);
  m_entity = facade->FindEntity(m_sdaiInstance->eDesc);
  AssertOrThrow(m_entity != nullptr,
                L"regFacade->m_entities.find(m_sdaiInstance->eDesc)!= regFacade->m_entities.end()", L"", L"Imp",
                CString(__FILE__), __LINE__, CString(__DATE__), CString(__TIME__));
  if (m_document != nullptr) {
    m_undoMgr = m_document->GetUndoMgr();
    m_listener = m_document->GetListener();
  }
}

Instance::Imp::~Imp() = default;

int Instance::Imp::GetSchema() const { return m_document->GetSchema(); }

namespace {

// The instances the live, set elements of an aggregate reference (directly or through a SELECT element), nested
// aggregates included; walked with a list of its own.
template <class Push>
void PushAggregateReferences(const STEPaggregate* aggregate, Push&& push) {
  std::vector<const STEPaggregate*> lists{aggregate};
  while (!lists.empty()) {
    const STEPaggregate* list = lists.back();
    lists.pop_back();
    if (list == nullptr || list->is_null()) continue;
    for (const SingleLinkNode* node = list->GetHead(); node != nullptr; node = node->NextNode()) {
      if (node->IsDeleted() || node->is_null()) continue;
      switch (node->NodeKind()) {
        case SingleLinkNode::Kind::Entity:
          push(static_cast<const EntityNode*>(node)->node);
          break;
        case SingleLinkNode::Kind::Select: {
          const SDAI_Select* select = static_cast<const SelectNode*>(node)->node;
          if (select != nullptr && select->ValueType() == sdaiINSTANCE) push(select->Entity());
          break;
        }
        case SingleLinkNode::Kind::Aggregate:
          lists.push_back(static_cast<const GenericAggrNode*>(node)->value);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

void Instance::Imp::CheckInfiniteLoops(const Imp* start, const Imp* owner) {
  GE3D_ASSERT(start);
  GE3D_ASSERT(owner);
  const STPHelper* document = owner->m_document;
  const SDAI_Application_instance* target = owner->m_sdaiInstance;
  std::unordered_set<const SDAI_Application_instance*> walked;
  std::vector<const SDAI_Application_instance*> pending{start->m_sdaiInstance};
  // A reference counts when it resolves to a wrapped instance of the document.
  auto push = [&](const SDAI_Application_instance* instance) {
    if (instance != nullptr && (instance == target || document->FindInstance(instance) != nullptr)) {
      pending.push_back(instance);
    }
  };
  while (!pending.empty()) {
    const SDAI_Application_instance* instance = pending.back();
    pending.pop_back();
    if (instance == target) throw GE3D::Exception(CString(L"There are infinite loops."));
    if (!walked.insert(instance).second) continue;
    for (const STEPattribute& attr : instance->attributes) {
      // Derived slots have no wrapper; unset attributes reference nothing.
      if (attr.IsDerived() || attr.is_null()) continue;
      if (const STEPaggregate* aggregate = attr.Aggregate()) {
        PushAggregateReferences(aggregate, push);
      } else if (attr.NonRefType() == sdaiINSTANCE) {
        push(attr.Entity());
      } else if (const SDAI_Select* select = attr.Select()) {
        if (select->ValueType() == sdaiINSTANCE) push(select->Entity());
      }
    }
  }
}

Instance::Instance(std::unique_ptr<Imp> imp) : m_imp(std::move(imp)) {}

// The implementation goes first; the twin is released after it by the base.
Instance::~Instance() { m_imp.reset(); }

const CString& Instance::GetEntName() const { return m_imp->m_entity->GetName(); }

std::int64_t Instance::GetId() const { return m_imp->m_sdaiInstance->StepFileId(); }

CString Instance::GetDispName() const {
  CString text;
  text.Format(L"%s (#%d) %s", GetEntName(), GetId(), CString());
  return text;
}

bool Instance::IsDerivedFrom(const CString& name) const { return m_imp->m_entity->IsDerivedFrom(name); }

STPHelper* Instance::GetSTPHelper() const { return m_imp->m_document; }
const Entity* Instance::GetEntity() const { return m_imp->m_entity; }
SDAI_Application_instance* Instance::GetSdaiInstance() const { return m_imp->m_sdaiInstance; }
bool Instance::IsDeleted() const { return m_imp->m_sdaiInstance->IsDeleted(); }

void Instance::Delete() {
  SDAI_Application_instance* instance = m_imp->m_sdaiInstance;
  // A second deletion would record a second flipping unit, and undoing both would bring the instance back
  // while the history says it is deleted.
  if (instance->IsDeleted()) return;
  if (m_imp->m_undoMgr != nullptr) m_imp->m_undoMgr->Add(new UTIL::UndoUnitDel2<SDAI_Application_instance>(instance));
  instance->SetDeleted(true);
  if (m_imp->m_listener != nullptr) m_imp->m_listener->STPHelperIF_OnInstanceDeleted(this);
}

ABSTRUCT::OBJECT* Instance::GetAuxData() const { return m_imp->m_auxData.get(); }
void Instance::SetAuxData(ABSTRUCT::OBJECT* data) {
  if (data != m_imp->m_auxData.get()) m_imp->m_auxData.reset(data);
}

LibComServer::ComTwinA* Instance::ComGetComInstance() { return ComGetOrCreateTwin(); }

}  // namespace STPIF
