// The IFC side of the current document.
#include "App/VelaIfcAccess.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Exception.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibIFC/Building.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibMVGL/MVGLView.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The current document's database, or null when there is no current document.
VelaDbDatabaseA* CurrentDatabase() {
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  return document ? document->FindDatabase() : nullptr;
}

// The current model for the functions that report a missing one as a library error.
STPIF::STPHelper* CurrentModelOrThrow() {
  VelaDbDatabaseIfc* db = GetCurrentDbDatabaseIfc();
  // The library's exception type matters here: ReportException sends it to the error report, while
  // the VelaException thrown by GetSTPHelper ends as a printed line.
  if (!db || !db->m_stp) throw GE3D::Exception(L"This document is not a IFC file.");
  return db->m_stp;
}

template <class Visit>
void ForEachLiveInstance(const STPIF::STPHelper* stp, Visit visit) {
  // The visitor has no way to stop the loop, so one that wants a single match must ignore the
  // later calls itself, as FindIfcGridOfAxis does.
  for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted()) visit(instance);
  }
}

// Matches by pointer, not by id or name. An owner without the attribute simply lists nothing.
bool ListsInstance(const STPIF::Instance* owner, const wchar_t* attrName, const STPIF::Instance* wanted) {
  const STPIF::AttrAggr* aggr = owner->FindAttrAggr(attrName);
  if (!aggr) return false;
  for (std::size_t i = 0; i < aggr->size(); ++i) {
    // The element's type is tested first, so that only elements holding an instance are read as
    // one.
    if (aggr->GetValueType(i) == STPIF::ATTRTYPE_INST && aggr->GetValueAsInst(i) == wanted) return true;
  }
  return false;
}

}  // namespace

STPIF::STPHelper* GetSTPHelper() {
  // The cast of a null pointer is null, so no document, no database and a database of another kind
  // all end in the first error; the second is for an IFC database without a model.
  auto* db = dynamic_cast<VelaDbDatabaseIfc*>(CurrentDatabase());
  if (!db) throw VelaException(L"Open a ifc file.");
  if (!db->m_stp) throw VelaException(L"This document is not a IFC file.");
  return db->m_stp;
}

LIBIFC::ModelLengthUnit GetCurrentLengthUnit() {
  auto* db = dynamic_cast<VelaDbDatabaseIfc*>(CurrentDatabase());
  // Unlike GetSTPHelper this does not throw without an IFC database: the library is asked with
  // null and its answer is passed on.
  return LIBIFC::GetModelLengthUnit(db ? db->m_stp : nullptr);
}

VelaMVDoc* GetVelaMVDocOfModel(const STPIF::STPHelper* model) {
  if (!model) return nullptr;
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    // Null once VelaMVDoc::LetGoOfModel has run, so a document being closed is passed over.
    VelaDbDocument* document = doc->m_velaDocument;
    auto* db = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->FindDatabase()) : nullptr;
    if (db && db->m_stp == model) return doc;
  }
  return nullptr;
}

std::vector<std::unique_ptr<LIBIFC::Building>> GetIfcBuildings() {
  return LIBIFC::LIBIFCCommon(CurrentModelOrThrow()).GetBuildings();
}

std::vector<CString> GetEntityNamesOfKind(const CString& typeName) {
  // The set both sorts the names and drops repeats: two walls and one door that pass the test give
  // two names, not three.
  std::set<CString> names;
  ForEachLiveInstance(CurrentModelOrThrow(), [&](const STPIF::Instance* instance) {
    if (instance->IsDerivedFrom(typeName)) names.insert(instance->GetEntName());
  });
  return std::vector<CString>(names.begin(), names.end());
}

std::vector<CString> GetEntityNamesSorted() {
  std::vector<CString> names;
  for (const STPIF::Entity* entity : GetSTPHelper()->GetEntities()) names.push_back(entity->GetName());
  std::sort(names.begin(), names.end());
  return names;
}

CString GetInstanceDisplayName(const STPIF::Instance* instance) {
  const bool axis = instance->IsDerivedFrom(L"IfcGridAxis");
  CString text;
  // A grid axis carries its label in AxisTag and has no Name attribute. A wall with id 12 and the
  // name W1 reads "IfcWall(#12) W1"; without the attribute the text ends after the bracket and a
  // space.
  const wchar_t* attrName = axis ? L"AxisTag" : L"Name";
  const CString name = instance->HasAttr(attrName) ? instance->GetStr(attrName) : CString();
  text.Format(L"%s(#%d) %s", instance->GetEntName().GetString(), static_cast<int>(instance->GetId()), name.GetString());
  return text;
}

double SumPropertyValues(STPIF::Instance* key, VelaDbDatabaseIfc::PropertyMap map) {
  const auto [first, last] = map.equal_range(key);
  // A key without entries is an error, not a sum of 0, so callers can tell a missing property from
  // a zero one. Entries 2.5 and 1.5 give 4.0.
  if (first == last) throw VelaNotFound(L"Property");
  double sum = 0.0;
  for (auto it = first; it != last; ++it) sum += it->second;
  return sum;
}

double GetMaxSpineLength(STPIF::Instance* key) {
  VelaDbDatabaseIfc* db = GetCurrentDbDatabaseIfc();
  if (!db) throw VelaException(L"Open a ifc file.");
  const auto [first, last] = db->m_propertyMaps[3].equal_range(key);
  if (first == last) throw VelaNotFound(L"SpineLength");
  // Starting from a real entry, which the check above guarantees, keeps the result one of the
  // stored values: 3.0, 7.5 and 5.0 give 7.5.
  double longest = first->second;
  for (auto it = first; it != last; ++it) longest = std::max(longest, it->second);
  return longest;
}

STPIF::Instance* FindIfcGridOfAxis(const STPIF::Instance* axis) {
  STPIF::Instance* grid = nullptr;
  ForEachLiveInstance(GetSTPHelper(), [&](STPIF::Instance* instance) {
    // Once a grid is found the remaining instances fall through here, so the first match in the
    // model's order wins; without a match the result stays null.
    if (grid || !instance->IsDerivedFrom(L"IfcGrid")) return;
    if (ListsInstance(instance, L"UAxes", axis) || ListsInstance(instance, L"VAxes", axis)) grid = instance;
  });
  return grid;
}

std::vector<GL3D::MeshA*> GetMeshesOfInstance(const STPIF::Instance* instance) {
  std::vector<GL3D::MeshA*> meshes;
  VelaMVDoc* doc = GetActiveVelaMVDoc();
  if (!doc) throw GE3D::Exception(L"Open a ifc file.");
  for (GL3D::MeshA* mesh : doc->GetModel()->GetMeshes()) {
    // Only the active document's meshes are searched, so an instance of another open model yields
    // an empty list.
    if (mesh->m_parent == instance) meshes.push_back(mesh);
  }
  return meshes;
}

std::vector<STPIF::Instance*> GetSelectedInstances() {
  std::vector<STPIF::Instance*> instances;
  std::unordered_set<const STPIF::Instance*> seen;
  GL3D::Model* model = GetVelaMVView3DMain()->GLView3dIF_GetModel();
  for (GL3D::Facet* facet : model->m_facets) {
    // Hidden meshes (the prototypes of representation items) are never the selection.
    if (!facet->IsShown() || facet->m_state != GL3D::MeshA::kStateSelected) continue;
    // A facet's parent need not be a model instance; the cast gives null for other parents and
    // they are skipped.
    auto* instance = dynamic_cast<STPIF::Instance*>(facet->m_parent);
    // One instance may own several selected facets. The set admits it once while the vector keeps
    // the order of first appearance: facets of A, B, A give A, B.
    if (instance && !instance->IsDeleted() && seen.insert(instance).second) instances.push_back(instance);
  }
  return instances;
}
