// The registry of creatable classes, their class objects and the publishing of them.
#include "LibComServer/ComRegistry.h"

#include <map>
#include <mutex>
#include <new>

#include "LibComServer/ComError.h"
#include "LibComServer/TypeLibrary.h"

namespace LibComServer {

namespace {

// The creatable classes; STEPAttribute and RheaView are bases only and have no class object.
constexpr const wchar_t* kCoClasses[] = {L"STEPTypeDesc",
                                         L"STEPTypeDescs",
                                         L"STEPEntity",
                                         L"STEPEntities",
                                         L"STEPAttributeBool",
                                         L"STEPAttributeInt",
                                         L"STEPAttributeLogical",
                                         L"STEPAttributeReal",
                                         L"STEPAttributeStr",
                                         L"STEPAttributeEnum",
                                         L"STEPAttributeInst",
                                         L"STEPAttributeBinary",
                                         L"STEPAttributeSelect",
                                         L"STEPAttributeAggregate",
                                         L"STEPAttributes",
                                         L"STEPInstance",
                                         L"STEPInstances",
                                         L"STEPDocument",
                                         L"RheaView3D",
                                         L"RheaViews",
                                         L"RheaDocument",
                                         L"RheaDocuments",
                                         L"RheaApplication",
                                         L"Utility",
                                         L"Editor",
                                         L"GePoint2d",
                                         L"GePoint3d",
                                         L"PromptOptions",
                                         L"PromptIntegerOptions",
                                         L"PromptDoubleOptions",
                                         L"PromptStringOptions",
                                         L"PromptKeywordOptions",
                                         L"PromptEntityOptions",
                                         L"PromptPointOptions",
                                         L"PromptResult",
                                         L"PromptIntegerResult",
                                         L"PromptDoubleResult",
                                         L"PromptEntityResult",
                                         L"PromptPointResult"};

// Constant initialization means that this object needs no start-up code, so its use does not
// depend on the order in which other files' statics are built.
constinit UTIL::GlobalInstance<ComRegistry> g_registry;

std::atomic<LONG> g_lockCount{0};
std::atomic<bool> g_published{false};
// Incremented before use, so the first cookie given is 1 and 0 stays free to mean "not
// registered".
std::atomic<DWORD> g_nextCookie{0};

struct Makers {
  std::mutex mutex;
  std::map<CString, ComClassMaker> byClass;
};
Makers& TheMakers() {
  static Makers makers;
  return makers;
}

}  // namespace

// The cast works across the object's bases and yields null for an object that does not derive from
// ComObjectLife.
ComObjectLife* ComObjectOf(IUnknown* object) { return object ? dynamic_cast<ComObjectLife*>(object) : nullptr; }

// Deletes whatever the reference count says, so the caller must know that no reference is left. A
// null or foreign object makes this a delete of null, which does nothing.
void DestroyComObject(IUnknown* object) { delete ComObjectOf(object); }

// A null maker removes the class's entry; a second maker for the same class replaces the first.
void SetComClassMaker(const CString& coclass, ComClassMaker maker) {
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  if (maker == nullptr) {
    makers.byClass.erase(coclass);
  } else {
    makers.byClass[coclass] = maker;
  }
}

// The maker is copied out under the lock and called by CreateInstance after the lock is gone, so a
// maker may itself use this table without a deadlock.
ComClassMaker GetComClassMaker(const CString& coclass) {
  Makers& makers = TheMakers();
  std::lock_guard lock(makers.mutex);
  const auto found = makers.byClass.find(coclass);
  return found == makers.byClass.end() ? nullptr : found->second;
}

// ---- TClassFactory ----

HRESULT TClassFactory::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
  *object = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

// Looks the maker up at each call, so a maker set or removed later takes effect for factories
// already handed out. On every failure the caller's pointer is null.
HRESULT TClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  const ComClassMaker maker = GetComClassMaker(m_coclass);
  if (maker == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  IDispatch* made = nullptr;
  // No exception of the maker may cross the COM boundary. The message must be fetched inside the
  // handler, since CurrentErrorMessage raises the current exception again.
  try {
    made = maker();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return ReportComError(IID_IClassFactory, CurrentErrorMessage());
  }
  if (made == nullptr) return E_OUTOFMEMORY;
  // The caller's reference is taken before the creation's reference is dropped, so on success the
  // object goes out with the caller's alone.
  const HRESULT hr = made->QueryInterface(riid, object);
  made->Release();  // the creation's reference; never destroys
  if (FAILED(hr)) {
    *object = nullptr;
    DestroyComObject(made);  // nobody else can reach it
  }
  return hr;
}

HRESULT TClassFactory::LockServer(BOOL lock) {
  if (lock) {
    ++g_lockCount;
  } else {
    --g_lockCount;
  }
  return S_OK;
}

LONG ComServerLockCount() { return g_lockCount.load(); }

// ---- ComRegistry ----

ComRegistry::ComRegistry() {
  const TypeLibrary& library = TypeLibrary::Get();
  for (const wchar_t* name : kCoClasses) {
    const TypeCoClass* coclass = library.FindCoClass(CString(name));
    // Each name of the list must be a class of the type library; a name added to one alone fails
    // here, when the registry is built.
    GE3D_ASSERT_MSG(coclass != nullptr, CString(name));
    // Each entry is allocated on its own, so its address stays the same while the vector grows;
    // Find hands out plain pointers to these entries, which the registry keeps owning.
    m_entries.push_back(std::make_unique<Register>(coclass->name, coclass->clsid));
  }
}

ComRegistry& ComRegistry::Get() { return g_registry.Get(); }

void JoinGlobalObjects(UTIL::GlobalObjects& list) {
  g_registry.Join(list, UTIL::GlobalRow::kComRegistry, "LibComServer::ComRegistry");
}

Register* ComRegistry::Find(REFCLSID clsid) const {
  for (const auto& entry : m_entries)
    if (entry->m_clsid == clsid) return entry.get();
  return nullptr;
}

Register* ComRegistry::Find(const CString& coclass) const {
  for (const auto& entry : m_entries)
    if (entry->m_factory.CoClassName() == coclass) return entry.get();
  return nullptr;
}

// ---- Publishing ----

HRESULT CoEXEInitialize() {
  for (const auto& entry : ComRegistry::Get().Entries()) {
    // An entry that already has a cookie keeps it, so a second call changes nothing for classes
    // already registered.
    if (entry->m_cookie == 0) entry->m_cookie = ++g_nextCookie;
  }
  g_published.store(true);  // all at once, after every cookie is given
  return S_OK;
}

void CoEXEUninitialize() {
  // The reverse of the order in CoEXEInitialize: the flag falls first, so new requests are refused
  // before the cookies are cleared.
  g_published.store(false);
  for (const auto& entry : ComRegistry::Get().Entries()) entry->m_cookie = 0;
}

bool IsComPublished() { return g_published.load(); }

HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Before publishing, and after CoEXEUninitialize, every class is answered as not registered,
  // even though the registry knows it.
  Register* entry = IsComPublished() ? ComRegistry::Get().Find(clsid) : nullptr;
  if (entry == nullptr || entry->m_cookie == 0) return REGDB_E_CLASSNOTREG;
  return entry->m_factory.QueryInterface(riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  // The factory comes back with a reference added by its QueryInterface, which the Release below
  // balances whether or not the creation succeeded.
  const HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  const HRESULT created = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return created;
}

void AssertCreated(HRESULT hr) {
  // The test is for exactly NOERROR, stricter than SUCCEEDED: a success code such as S_FALSE fails
  // it as well.
  GE3D_ASSERT_AT(hr == NOERROR, L"hr==NOERROR",
                 L"The program has encountered an error and failed to execute the CoCreateInstance() function.",
                 "Create");
}

}  // namespace LibComServer
