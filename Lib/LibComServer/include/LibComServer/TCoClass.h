// The frame of every automation object: identity, reference count, type information from the library and the
// whole IDispatch side. A class of the library derives from TCoClass over its dual interface and implements the
// interface's members only; a late-bound call reaches them through the table (Dispatch.h).
//
// Lifetime: Release never destroys the object, whatever the count. The program object that owns it deletes it;
// an object without an owner lives until the process ends (or, made for a bus client, until that client goes).
#pragma once

#include <atomic>
#include <utility>

#include "LibComServer/ComError.h"
#include "LibComServer/ComRegistry.h"
#include "LibComServer/Dispatch.h"

namespace LibComServer {

template <class I>
class TCoClass : public I, public ComObjectLife {
 public:
  // Count 1; takes the type information of the interface from the library (none when the table lacks the
  // interface or cannot be read: then the IDispatch side fails cleanly while the members still answer).
  explicit TCoClass(REFIID iid) : m_iid(iid) {
    try {
      if (FAILED(GetTypeInfoOfGuid(iid, &m_typeInfo))) m_typeInfo = nullptr;
    } catch (const EXCEPTION::ExceptionA& e) {
      m_typeInfo = nullptr;
      PrintComMessage(e.GetMessage());
    }
    m_handle = RegisterComHandle(this);
  }
  TCoClass(const TCoClass&) = delete;
  TCoClass& operator=(const TCoClass&) = delete;
  ~TCoClass() override {
    RetireComHandle(m_handle);
    if (m_typeInfo) m_typeInfo->Release();
  }

  // IUnknown, the object's own interface and IDispatch answer the object itself; ISupportErrorInfo its
  // error-information support (every member of every interface leaves an error object); any other interface, the
  // bases of its own included, E_NOINTERFACE and null.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == m_iid) {
      *object = static_cast<I*>(this);
    } else if (riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<I*>(this));
    } else if (riid == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(&m_errorInfoSupport);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++m_count); }
  // Never destroys the object; the count may go below 0 without harm.
  ULONG Release() override { return static_cast<ULONG>(--m_count); }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (m_typeInfo == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    m_typeInfo->AddRef();
    *info = m_typeInfo;
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* dispids) override {
    return DispGetIDsOfNames(m_typeInfo, names, count, dispids);
  }
  HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    return DispInvoke(static_cast<I*>(this), m_typeInfo, dispid, flags, params, result, exception, argError);
  }

  REFIID InterfaceId() const override { return m_iid; }
  ComHandle Handle() const override { return m_handle; }
  LONG RefCount() const { return m_count.load(); }

 protected:
  // Runs the work of a member with the error pattern of every member (ComGuard with the object's interface).
  template <class Work>
  HRESULT Guard(Work&& work) noexcept {
    return ComGuard(m_iid, std::forward<Work>(work));
  }

 private:
  // The object's ISupportErrorInfo: its count and its IUnknown are the object's own.
  class ErrorInfoSupport final : public ISupportErrorInfo {
   public:
    explicit ErrorInfoSupport(TCoClass& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override { return m_owner.QueryInterface(riid, object); }
    ULONG AddRef() override { return m_owner.AddRef(); }
    ULONG Release() override { return m_owner.Release(); }
    HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

   private:
    TCoClass& m_owner;
  };

  std::atomic<LONG> m_count{1};
  ErrorInfoSupport m_errorInfoSupport{*this};
  ITypeInfo* m_typeInfo = nullptr;
  IID m_iid;
  ComHandle m_handle;
};

}  // namespace LibComServer
