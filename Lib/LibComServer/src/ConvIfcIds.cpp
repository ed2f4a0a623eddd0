// The STEP instance ids an automation argument names.
#include "LibComServer/ConvIfcIds.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/generated/Interfaces.h"

namespace LibComServer {

namespace {

constexpr const wchar_t* kNullElement = L"There are null pointers in the array.";

// The id of an instance object: asks it for ISTEPInstance, reads Id, releases the interface.
HRESULT IdOf(IDispatch* object, std::int32_t& id) {
  // A null object, an object without the interface and a failing get_Id all end in the same
  // E_FAIL, and the id is written only on success.
  if (!object) return E_FAIL;
  void* found = nullptr;
  if (FAILED(object->QueryInterface(IID_ISTEPInstance, &found)) || !found) return E_FAIL;
  auto* instance = static_cast<ISTEPInstance*>(found);
  LONG value = 0;
  const HRESULT hr = instance->get_Id(&value);
  instance->Release();
  if (FAILED(hr)) return E_FAIL;
  id = value;
  return S_OK;
}

}  // namespace

// Takes a long, an object, or an array of longs, of objects or of variants holding objects. The
// single forms are compared exactly, so a short, a double or a reference to a long is refused with
// E_FAIL.
HRESULT ConvAsIfcIdsSub(const VARIANT& v, std::vector<std::int32_t>& ids) {
  ids.clear();
  // The type of the elements without its flags: VT_BYREF | VT_ARRAY | VT_I4 gives VT_I4.
  const VARTYPE element = v.vt & ~(VT_ARRAY | VT_BYREF);
  if (v.vt == VT_I4) {
    ids.push_back(v.lVal);
    return S_OK;
  }
  if (v.vt == VT_DISPATCH) {
    std::int32_t id = 0;
    if (FAILED(IdOf(v.pdispVal, id))) return E_FAIL;
    ids.push_back(id);
    return S_OK;
  }
  if (!(v.vt & VT_ARRAY)) return E_FAIL;
  if (element == VT_I4) return SUCCEEDED(UTIL::ConvAsInts(v, ids)) ? S_OK : E_FAIL;
  if (element == VT_DISPATCH) {
    std::vector<IDispatch*> objects;
    if (FAILED(UTIL::ConvAsDispatches(v, objects))) return E_FAIL;
    HRESULT hr = S_OK;
    try {
      for (IDispatch* var : objects) {
        GE3D_ASSERT_MSG(var, kNullElement);
        std::int32_t id = 0;
        if (FAILED(IdOf(var, id))) {
          hr = E_FAIL;
          // Leaves the loop rather than the function, because the references in the list must
          // still be released below.
          break;
        }
        ids.push_back(id);
      }
    } catch (...) {
      UTIL::ConvAsDispatches(VARIANT(), objects);  // releases the references read
      throw;
    }
    UTIL::ConvAsDispatches(VARIANT(), objects);
    // No partial list: when the third of five objects fails, the two ids already read are dropped.
    if (FAILED(hr)) ids.clear();
    return hr;
  }
  if (element == VT_VARIANT) {
    std::vector<VARIANT> elements;
    if (FAILED(UTIL::ConvAsVariants(v, elements))) return E_FAIL;
    for (const VARIANT& var : elements) {
      // Only an object is taken for one: an integer or a text here is refused, never read as a pointer.
      if (var.vt != VT_DISPATCH) {
        ids.clear();
        return E_FAIL;
      }
      // A null object inside an array is an assertion with its own text, whereas a single null
      // object is a plain E_FAIL.
      GE3D_ASSERT_MSG(var.pdispVal, kNullElement);
      std::int32_t id = 0;
      if (FAILED(IdOf(var.pdispVal, id))) {
        ids.clear();
        return E_FAIL;
      }
      ids.push_back(id);
    }
    return S_OK;
  }
  return E_FAIL;
}

// For callers that want no result code: any refusal becomes an assertion whose text tells the user
// which arguments are accepted.
void ConvAsIfcIds(const VARIANT& v, std::vector<std::int32_t>& ids) {
  const HRESULT hr = ConvAsIfcIdsSub(v, ids);
  GE3D_ASSERT_MSG(hr == NOERROR,
                  L"Please specify the argument as an ID or an array of IDs, or as an instance or an array of "
                  L"instances.");
}

}  // namespace LibComServer
