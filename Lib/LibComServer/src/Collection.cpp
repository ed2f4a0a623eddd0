// The index rules of every collection's Item.
#include "LibComServer/Collection.h"

namespace LibComServer {

HRESULT CollectionPosition(const VARIANT& index, LONG count, LONG* position) {
  if (position == nullptr) return E_POINTER;
  *position = 0;
  if (index.vt == VT_BSTR || index.vt == (VT_BYREF | VT_BSTR)) return E_FAIL;
  VARIANT number;
  if (FAILED(VariantChangeType(&number, &index, 0, VT_I4))) return E_FAIL;
  if (number.lVal < 1 || number.lVal > count) return E_INVALIDARG;
  *position = number.lVal;
  return S_OK;
}

std::atomic<size_t>& LiveEnumerators() {
  static std::atomic<size_t> live{0};
  return live;
}

size_t CountLiveEnumerators() { return LiveEnumerators().load(); }

}  // namespace LibComServer
