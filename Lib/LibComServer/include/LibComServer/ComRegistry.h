// The automation server's classes: one class object per creatable class of the library (the registry's 39
// entries), published while the program serves automation, and the creation of objects through them.
//
// Publishing is the program's own: CoEXEInitialize hands every class object out for creation in this process and,
// while the session bus is attached (LibComServerBus), at /Kestrel/ClassObject/<Class>; CoEXEUninitialize
// withdraws them. Create makes an object through a published class object, so objects exist only while the
// program serves automation.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibComServer/Dispatch.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace LibComServer {

inline constexpr IID IID_IClassFactory{0x00000001u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A class object: makes new objects of one class.
class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// What every automation object (every TCoClass) answers whatever its interface: its handle, its interface, its
// class's name; and the base through which it is destroyed.
class ComObjectLife {
 public:
  virtual ~ComObjectLife() = default;
  virtual ComHandle Handle() const = 0;
  virtual REFIID InterfaceId() const = 0;
  // The class's name ("STEPTypeDesc" ...).
  virtual const char* GetCoClassName() = 0;
};

// The frame of an object handed out as any of its interfaces; null for an object not made on the frame.
ComObjectLife* ComObjectOf(IUnknown* object);

// Destroys an automation object handed out as any of its interfaces (nothing for null).
void DestroyComObject(IUnknown* object);

// Makes a new object of a class, count 1, as its IDispatch. The classes the program implements install theirs;
// a class without one cannot be created yet (CLASS_E_CLASSNOTAVAILABLE).
using ComClassMaker = IDispatch* (*)();
void SetComClassMaker(const CString& coclass, ComClassMaker maker);
ComClassMaker GetComClassMaker(const CString& coclass);

// The class object of one class. Its count starts at 1, the registry's own reference.
class TClassFactory final : public IClassFactory {
 public:
  TClassFactory(const CString& coclass, REFCLSID clsid) : m_coclass(coclass), m_clsid(clsid) {}
  TClassFactory(const TClassFactory&) = delete;
  TClassFactory& operator=(const TClassFactory&) = delete;

  // IUnknown and IClassFactory answer the class object itself; anything else E_NOINTERFACE and null.
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return static_cast<ULONG>(++m_count); }
  // The registry's reference is never given back, so the class object lives as long as its entry.
  ULONG Release() override { return static_cast<ULONG>(--m_count); }
  // A new object of the class for the interface; CLASS_E_NOAGGREGATION with an outer object (nothing made),
  // E_OUTOFMEMORY when it cannot be made, the object's own answer for an interface it does not offer (the object
  // is then destroyed again).
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  // Moves the server lock count, shared by every class object; it does not decide when the program ends.
  HRESULT LockServer(BOOL lock) override;

  const CString& CoClassName() const { return m_coclass; }
  REFCLSID Clsid() const { return m_clsid; }

 private:
  std::atomic<LONG> m_count{1};
  CString m_coclass;
  CLSID m_clsid;
};

LONG ComServerLockCount();

// One entry of the registry: a creatable class and its class object.
class Register {
 public:
  Register(const CString& coclass, REFCLSID clsid) : m_clsid(clsid), m_factory(coclass, clsid) {}
  virtual ~Register() = default;

  DWORD m_cookie = 0;  // while published; 0 otherwise
  CLSID m_clsid;
  TClassFactory m_factory;
};

// The creatable classes in their fixed order (every loop over them goes in this order): one of the process's
// global objects (its row kComRegistry, joined by JoinGlobalObjects), built before the program starts and
// destroyed, with every class object, at its end.
class ComRegistry {
 public:
  // The process's registry; outside the lifetime of the global objects a clear error.
  static ComRegistry& Get();
  const std::vector<std::unique_ptr<Register>>& Entries() const { return m_entries; }
  Register* Find(REFCLSID clsid) const;
  Register* Find(const CString& coclass) const;

 private:
  friend class UTIL::GlobalInstance<ComRegistry>;
  ComRegistry();
  std::vector<std::unique_ptr<Register>> m_entries;
};

// Joins the registry to the process's global objects at its row.
void JoinGlobalObjects(UTIL::GlobalObjects& list);

// Publishes every class object in order, each with its cookie, then makes them available together; S_OK (again
// when already published).
HRESULT CoEXEInitialize();
// Withdraws every class object.
void CoEXEUninitialize();
bool IsComPublished();

// The published class object of a class for the interface, with a reference; REGDB_E_CLASSNOTREG while it is not
// published.
HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** object);
// A new object of a class through its published class object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object);

// Asserts "hr==NOERROR" with the program's message for a failed creation (function "Create").
void AssertCreated(HRESULT hr);

// A new object of a class as its own interface, with its one reference; the caller owns it. Asserts when the
// class object is not published or cannot make it.
template <class T>
T* Create(REFCLSID clsid, REFIID iid) {
  void* object = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, iid, &object);
  AssertCreated(hr);
  return dynamic_cast<T*>(static_cast<IUnknown*>(object));
}

}  // namespace LibComServer
