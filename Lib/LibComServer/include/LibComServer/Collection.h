// The collection protocol shared by every collection of the library: Count, _NewEnum (an enumerator that walks
// the collection through its own Count and Item) and Item with a 1-based index.
#pragma once

#include <atomic>
#include <cstddef>

#include "LibComServer/ComError.h"
#include "LibComServer/Dispatch.h"
#include "LibPlatform/Variant.h"

namespace LibComServer {

inline constexpr IID IID_IEnumVARIANT{0x00020404u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Walks a collection: its elements as VT_DISPATCH values, in the order of its Item.
class IEnumVARIANT : public IUnknown {
 public:
  virtual HRESULT Next(ULONG wanted, VARIANT* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** enumerator) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

// The 1-based position an index of Item names in a collection of count elements: a text gives E_FAIL (elements
// are not found by name), any other value is converted to VT_I4 by the system's conversion (a real rounds half to
// even: 1.6 is 2, 2.5 is 2) and one that does not convert gives E_FAIL; a position outside 1 to count gives
// E_INVALIDARG. Each failure is reported in words (ReportComError) that name the collection's elements and the
// numbers it offers: "There is no element 4 of the views: they are numbered 1 to 3.".
HRESULT CollectionPosition(const VARIANT& index, LONG count, LONG* position, const wchar_t* elements = L"elements");

// How many enumerators of collections live now, of every kind: one that is never released stays counted.
size_t CountLiveEnumerators();
// Kept by the enumerators themselves.
std::atomic<size_t>& LiveEnumerators();

// The enumerator of a collection (Coll, whose Item hands out ItemI): its own reference count (the last Release
// deletes it), IUnknown and IEnumVARIANT only. It holds the collection by its handle and asks it on every call,
// so a collection destroyed by its owner is never reached: the enumerator then fetches nothing.
template <class Coll, class ItemI>
class TEnum final : public IEnumVARIANT {
 public:
  TEnum(ComHandle collection, LONG position) : m_collection(collection), m_position(position) { ++LiveEnumerators(); }
  TEnum(const TEnum&) = delete;
  TEnum& operator=(const TEnum&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IEnumVARIANT) return E_NOINTERFACE;
    *object = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++m_count); }
  ULONG Release() override {
    const LONG count = --m_count;
    if (count == 0) delete this;
    return static_cast<ULONG>(count < 0 ? 0 : count);
  }

  // Up to wanted elements from the position on; S_FALSE when fewer were left (or an Item failed: the position
  // is then after the last one fetched).
  HRESULT Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (items == nullptr && wanted > 0) return E_POINTER;
    for (ULONG i = 0; i < wanted; ++i) VariantInit(&items[i]);
    Coll* collection = Collection();
    LONG count = 0;
    if (collection == nullptr || FAILED(collection->get_Count(&count))) return S_FALSE;
    ULONG got = 0;
    while (m_position < count && got < wanted) {
      VARIANT index;
      index.vt = VT_I4;
      index.lVal = m_position + 1;
      ItemI* item = nullptr;
      if (FAILED(collection->Item(index, &item)) || item == nullptr) break;
      void* dispatch = nullptr;
      const HRESULT hr = item->QueryInterface(IID_IDispatch, &dispatch);
      item->Release();
      if (FAILED(hr)) {
        for (ULONG i = 0; i < wanted; ++i) VariantClear(&items[i]);
        return hr;
      }
      items[got].vt = VT_DISPATCH;
      items[got].pdispVal = static_cast<IDispatch*>(dispatch);
      ++got;
      ++m_position;
    }
    if (fetched != nullptr) *fetched = got;
    return got == wanted ? S_OK : S_FALSE;
  }
  // Passes count elements; past the end the position stays at the end and the answer is S_FALSE.
  HRESULT Skip(ULONG count) override {
    Coll* collection = Collection();
    LONG size = 0;
    if (collection == nullptr || FAILED(collection->get_Count(&size))) size = 0;
    const long long position = static_cast<long long>(m_position) + count;
    if (position > size) {
      m_position = size;
      return S_FALSE;
    }
    m_position = static_cast<LONG>(position);
    return S_OK;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  // A new enumerator on the same collection at the same position.
  HRESULT Clone(IEnumVARIANT** enumerator) override {
    if (enumerator == nullptr) return E_POINTER;
    *enumerator = new TEnum(m_collection, m_position);
    return S_OK;
  }

 private:
  ~TEnum() { --LiveEnumerators(); }
  Coll* Collection() const { return dynamic_cast<Coll*>(FindComObject(m_collection)); }

  std::atomic<LONG> m_count{1};
  ComHandle m_collection;
  LONG m_position;
};

// A new enumerator of the collection at its start, as _NewEnum hands it out (one reference for the caller).
template <class Coll, class ItemI>
HRESULT NewCollectionEnum(ComHandle collection, IUnknown** enumerator) {
  if (enumerator == nullptr) return E_POINTER;
  *enumerator = new TEnum<Coll, ItemI>(collection, 0);
  return S_OK;
}

}  // namespace LibComServer
