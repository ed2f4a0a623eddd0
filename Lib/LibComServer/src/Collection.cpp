// The index rules of every collection's Item.
#include "LibComServer/Collection.h"

#include "Lib3d/Util/UtilComCommon.h"

namespace LibComServer {

// Indexes are 1-based: with count 3, the values 1, 2 and 3 pass, while 0 and 4 end in
// E_INVALIDARG. The position stays 0 on every refusal, so 0 never stands for an element.
HRESULT CollectionPosition(const VARIANT& index, LONG count, LONG* position, const wchar_t* elements) {
  if (position == nullptr) return E_POINTER;
  *position = 0;
  // What the collection offers, the end of every refusal.
  CString offered;
  if (count > 0) {
    offered.Format(L"they are numbered 1 to %d.", static_cast<int>(count));
  } else {
    offered = L"there are none.";
  }
  // A text is refused before the conversion below, because VariantChangeType would turn a text
  // such as "2" into the number 2 and pick an element by it.
  if (index.vt == VT_BSTR || index.vt == (VT_BYREF | VT_BSTR)) {
    const BSTR text = index.vt == VT_BSTR ? index.bstrVal : (index.pbstrVal ? *index.pbstrVal : nullptr);
    ReportComError(IID_NULL, CString(L"The ") + elements + L" are found by their number, not by a name (\"" +
                                 UTIL::ConvBstrToStr(text) + L"\"): " + offered);
    return E_FAIL;
  }
  VARIANT number;
  if (FAILED(VariantChangeType(&number, &index, 0, VT_I4))) {
    ReportComError(IID_NULL, CString(L"The index of the ") + elements + L" is no number: " + offered);
    return E_FAIL;
  }
  if (number.lVal < 1 || number.lVal > count) {
    CString text;
    text.Format(L"There is no element %d of the %s: %s", static_cast<int>(number.lVal), elements, offered.GetString());
    ReportComError(IID_NULL, text);
    return E_INVALIDARG;
  }
  *position = number.lVal;
  return S_OK;
}

// A function-local static is built at its first use, so code that runs during static
// initialization can count too.
std::atomic<size_t>& LiveEnumerators() {
  static std::atomic<size_t> live{0};
  return live;
}

size_t CountLiveEnumerators() { return LiveEnumerators().load(); }

}  // namespace LibComServer
