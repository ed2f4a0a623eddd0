// The automation twin of a SELECT attribute, and what the attribute objects share inside the library.
#include "CoSTEPAttrShared.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoSTEPAttr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/SelectText.h"
#include "LibStepcode/WriteCheck.h"

namespace LibComServer {

// ---- shared

IUnknown* ObjectInVariant(const VARIANT& value) {
  // The pointer is lent without an AddRef, so it may be used just as long as the VARIANT keeps its
  // own reference. By-reference forms such as VT_DISPATCH | VT_BYREF match neither test and end as
  // null.
  if (value.vt == VT_DISPATCH) return value.pdispVal;
  if (value.vt == VT_UNKNOWN) return value.punkVal;
  return nullptr;
}

// A null object needs no test of its own, since dynamic_cast of null gives null. A null model is
// refused up front: otherwise an instance whose GetSTPHelper is null would pass the comparison at
// the end.
STPIF::Instance* LiveInstanceOf(IUnknown* object, const STPIF::STPHelper* model) {
  auto* twin = dynamic_cast<STEPInstance*>(object);
  if (twin == nullptr || model == nullptr) return nullptr;
  STPIF::Instance* instance = nullptr;
  try {
    // Bound throws when the twin has no instance behind it. Callers test for null and word their
    // own refusal, so the exception is turned into null here.
    instance = &twin->Bound();
  } catch (const GE3D::Exception&) {
    return nullptr;
  }
  // Deletion is tested first, so the model is asked of an instance that still lives. The models
  // are compared by address: two models with equal content are still different models.
  return !instance->IsDeleted() && instance->GetSTPHelper() == model ? instance : nullptr;
}

CString UnsetValueText(const STPIF::Attr& attr) {
  // The owner text brings its own leading space. For an attribute without an instance it stays
  // empty and the sentence closes up to: The attribute "X" has no value.
  CString owner;
  if (const STPIF::Instance* instance = attr.GetInstance()) {
    owner.Format(L" of the instance #%lld (%s)", static_cast<long long>(instance->GetId()),
                 instance->GetEntName().GetString());
  }
  return L"The attribute \"" + attr.GetName() + L"\"" + owner + L" has no value.";
}

// Checks and collects in one pass and stops at the first bad element. The output list is appended
// to, not cleared, so after a failure it may hold the instances of earlier elements and should be
// used on S_OK alone. Elements count from 0 in the messages: an instance followed by a number
// gives "The element 1 is no instance object."
HRESULT LiveInstancesOf(const std::vector<VARIANT>& elements, const STPIF::STPHelper* model, REFIID iid,
                        std::vector<STPIF::Instance*>& instances) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    CString message;
    IUnknown* object = ObjectInVariant(elements[i]);
    if (object == nullptr) {
      message.Format(L"The element %d is no instance object.", static_cast<int>(i));
      return ReportComError(iid, message);
    }
    STPIF::Instance* instance = LiveInstanceOf(object, model);
    if (instance == nullptr) {
      message.Format(L"The element %d is no instance of this attribute's model.", static_cast<int>(i));
      return RefuseComArgument(iid, message);
    }
    instances.push_back(instance);
  }
  return S_OK;
}

HRESULT ConvByteListsToVariant(const std::vector<std::vector<std::uint8_t>>& lists, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  // The caller must pass an initialized VARIANT, since clearing frees whatever it holds. Clearing
  // before the array is made means that a later failure leaves the output empty; the array is
  // attached at the very end, once all its elements are stored.
  VariantClear(out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(lists.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    VARIANT bytes = UTIL::ConvBytesToVariant(std::vector<BYTE>(lists[i].begin(), lists[i].end()));
    const LONG index = static_cast<LONG>(i);
    // SafeArrayPutElement stores a copy of its own, including the inner byte array. The local
    // VARIANT is therefore cleared whether or not the call succeeded, or one byte array would leak
    // per list.
    const HRESULT hr = SafeArrayPutElement(array, &index, &bytes);
    VariantClear(&bytes);
    if (FAILED(hr)) {
      // Destroying the array also clears the elements stored so far, so nothing of a half-filled
      // result is left.
      SafeArrayDestroy(array);
      return hr;
    }
  }
  out->vt = VT_ARRAY | VT_VARIANT;
  out->parray = array;
  return S_OK;
}

std::vector<BYTE> SelectTextBytes(const std::string& text) {
  // Takes what stands between the first opening and the last closing parenthesis, so that the type
  // name in front is dropped. For T("0FF") open is 1 and close is 7, and the five characters from
  // position 2 are "0FF" with its quotes. Text without such a pair gives no bytes rather than an
  // error.
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  const std::vector<std::uint8_t> bytes = STPIF::StepTextToBinary(text.substr(open + 1, close - open - 1));
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// ---- STEPAttributeSelect

namespace {

// The getters pass in the value text they have already read where they can, so the type name and
// the value describe the same state of the attribute.
HRESULT TypeNameOut(const std::string& text, BSTR* name) {
  return UTIL::ConvStrToBstr(STPIF::GetSelectTypeName(text), name);
}

HRESULT Refuse(const CString& message) { return RefuseComArgument(IID_ISTEPAttributeSelect, message); }

// The values of a list argument of exactly that array type, read by read; false when the type differs.
template <class T, class Read>
bool ListOf(const VARIANT& values, VARTYPE element, Read read, std::vector<T>& out) {
  // The type test comes first, and read does not run when it fails. For VT_I4 (3) the array type
  // is 0x2003, and 0x6003, the same by reference, passes too; an array of variants that hold
  // integers is 0x200C and is turned down.
  return IsArrayOf(values, element) && SUCCEEDED(read(values, out));
}

}  // namespace

// With checked set, an attribute without a value raises the "has no value" error, which the Guard
// around the calling method has to turn into a failure. Without it the text is returned as the
// attribute gives it, so a caller can ask for the type name of an unset attribute.
std::string STEPAttributeSelect::ValueText(bool checked) const {
  STPIF::AttrSelect& attr = Bound();
  if (checked && attr.IsNull()) throw GE3D::Exception(UnsetValueText(attr));
  return attr.GetValueText();
}

// The common frame of the list getters that also return a type name. The name is written first,
// and read runs only if that worked. It runs inside this Guard, so the lambdas may throw and need
// no Guard themselves. They must clear the VARIANT before overwriting it, or leave that to a
// converter that takes it as its output.
HRESULT STEPAttributeSelect::ListOut(BSTR* name, VARIANT* values, const std::function<HRESULT(VARIANT*)>& read) {
  if (name == nullptr || values == nullptr) return E_POINTER;
  return Guard([&] {
    const HRESULT hr = TypeNameOut(ValueText(true), name);
    if (FAILED(hr)) return hr;
    return read(values);
  });
}

HRESULT STEPAttributeSelect::get_CurrentSelectTypeString(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return Guard([&] { return TypeNameOut(ValueText(false), name); });
}

HRESULT STEPAttributeSelect::get_CurrentSelectType(ATTRTYPE* type) {
  if (type == nullptr) return E_POINTER;
  // The cast carries the number over unchanged, so ATTRTYPE has to keep the same numbering as the
  // STEP layer's type codes.
  return Guard([&] {
    *type = static_cast<ATTRTYPE>(Bound().GetCurrentSelectType());
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::get_CanBe(VARIANT* rows) {
  if (rows == nullptr) return E_POINTER;
  return Guard([&] {
    std::vector<std::vector<VARIANT>> pairs;
    // Builds one row per member type of the SELECT: its name as text, then its type code as a
    // 4-byte integer. The pairs own the name strings until they are cleared below.
    for (const STPIF::SelectMember& member : Bound().CanBe()) {
      VARIANT kind;
      kind.vt = VT_I4;
      kind.lVal = static_cast<LONG>(member.second);
      pairs.push_back({UTIL::ConvStrToVariant(member.first), kind});
    }
    // The result is kept in hr rather than returned at once, so that the cells are cleared on
    // failure as well as on success.
    const HRESULT hr = UTIL::ConvVariantPairsToVariant(pairs, rows);
    for (std::vector<VARIANT>& pair : pairs) {
      for (VARIANT& v : pair) VariantClear(&v);
    }
    return hr;
  });
}

HRESULT STEPAttributeSelect::GetValueAsBool(BSTR* name, VARIANT_BOOL* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    // Reading the checked text first makes an unset attribute fail with the "has no value" message
    // before anything is written to the outputs. The same text then supplies the type name.
    const std::string text = ValueText(true);
    *value = Bound().GetValueAsBool() ? VARIANT_TRUE : VARIANT_FALSE;
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsInt(BSTR* name, INT* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    const std::string text = ValueText(true);
    *value = Bound().GetValueAsInt();
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsLogical(BSTR* name, LOGICAL* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    // Codes other than false, true and unset are reported as LOGICAL_UNKNOWN, so the client does
    // not see a number outside its own enumeration.
    const GE3D::LOGICAL held = Bound().GetValueAsLogical();
    *value = held == GE3D::LOGICAL_FALSE || held == GE3D::LOGICAL_TRUE || held == GE3D::LOGICAL_UNSET
                 ? static_cast<LOGICAL>(held)
                 : LOGICAL_UNKNOWN;
    // The text is read unchecked here, unlike in the other single-value getters: an unset
    // attribute does not raise the "has no value" error from this line.
    return TypeNameOut(ValueText(false), name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsReal(BSTR* name, DOUBLE* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    // The number is parsed from the text just checked, not fetched from the attribute a second
    // time.
    const std::string text = ValueText(true);
    *value = STPIF::__GetValueAsReal(text);
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsStr(BSTR* name, BSTR* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    const std::string text = ValueText(true);
    // The STEP string encoding is undone first, and the value is then cut out of the decoded text.
    // The type name below is still taken from the text as it was read.
    const HRESULT hr =
        UTIL::ConvStrToBstr(STPIF::__GetValueAsStr(STPIF::LibStepcodeCommon::DecodeStepString(text)), value);
    if (FAILED(hr)) return hr;
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsEnum(BSTR* name, BSTR* value) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  return Guard([&] {
    const std::string text = ValueText(true);
    // Works like GetValueAsStr but without the decoding step, which is applied to strings alone.
    const HRESULT hr = UTIL::ConvStrToBstr(STPIF::__GetValueAsStr(text), value);
    if (FAILED(hr)) return hr;
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsInst(ISTEPInstance** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  return Guard([&] {
    // No type name is returned for an instance, and ValueText is not consulted. The output was set
    // to null beforehand, so it stays null unless a twin is handed out.
    HandOutInstance(Bound().GetValueAsInst(), value);
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::GetValueAsBinary(BSTR* name, VARIANT* bytes) {
  if (name == nullptr || bytes == nullptr) return E_POINTER;
  return Guard([&] {
    const std::string text = ValueText(true);
    // The assignment that follows overwrites the VARIANT without freeing it, so an array or string
    // left in it by the caller has to be released here.
    VariantClear(bytes);
    *bytes = UTIL::ConvBytesToVariant(SelectTextBytes(text));
    return TypeNameOut(text, name);
  });
}

HRESULT STEPAttributeSelect::GetValueAsBoolAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values, [&](VARIANT* out) {
    VariantClear(out);
    *out = UTIL::ConvBoolsToVariant(Bound().GetValueAsBoolAggrs());
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::GetValueAsIntAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values, [&](VARIANT* out) {
    // The list is read before the output is cleared, so a read that throws leaves the caller's old
    // value in place.
    const std::vector<int> ints = Bound().GetValueAsIntAggrs();
    VariantClear(out);
    *out = UTIL::ConvIntsToVariant(std::vector<std::int32_t>(ints.begin(), ints.end()));
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::GetValueAsLogicalAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values, [&](VARIANT* out) {
    // The logical values go out as 4-byte integer codes, the same array type that
    // SetValueAsLogicalAggrs demands.
    std::vector<std::int32_t> codes;
    for (const GE3D::LOGICAL value : Bound().GetValueAsLogicalAggrs())
      codes.push_back(static_cast<std::int32_t>(value));
    VariantClear(out);
    *out = UTIL::ConvIntsToVariant(codes);
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::GetValueAsRealAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values, [&](VARIANT* out) {
    VariantClear(out);
    *out = UTIL::ConvRealsToVariant(Bound().GetValueAsRealAggrs());
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::GetValueAsStrAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values,
                 [&](VARIANT* out) { return UTIL::ConvStrsToVariant(Bound().GetValueAsStrAggrs(), out); });
}

HRESULT STEPAttributeSelect::GetValueAsEnumAggrs(BSTR* name, VARIANT* values) {
  // Enumeration items are read by the same route as texts, so both getters return an array of
  // strings for the same attribute.
  return GetValueAsStrAggrs(name, values);
}

HRESULT STEPAttributeSelect::GetValueAsInstAggrs(VARIANT* values) {
  if (values == nullptr) return E_POINTER;
  return Guard([&] {
    // A null entry is kept as a null object instead of being skipped, so positions in the array
    // match positions in the attribute's list.
    std::vector<IDispatch*> twins;
    for (STPIF::Instance* instance : Bound().GetValueAsInstAggrs())
      twins.push_back(instance ? dynamic_cast<ISTEPInstance*>(instance->ComGetComInstance()) : nullptr);
    return UTIL::ConvDispatchesToVariant(twins, values);
  });
}

HRESULT STEPAttributeSelect::GetValueAsBinaryAggrs(BSTR* name, VARIANT* values) {
  return ListOut(name, values,
                 [&](VARIANT* out) { return ConvByteListsToVariant(Bound().GetValueAsBinaryAggrs(), out); });
}

HRESULT STEPAttributeSelect::SetValueAsBool(BSTR name, VARIANT_BOOL value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    // SetValue takes the value as STEP text, hence the dotted forms .T. and .F. for a boolean.
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValue(type, value == VARIANT_TRUE ? L".T." : L".F."); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsInt(BSTR name, INT value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    // The attribute is written as decimal text, while the schema check gets the number itself: -7
    // is checked as the integer -7 and written as "-7".
    CString text;
    text.Format(L"%d", static_cast<int>(value));
    if (const HRESULT refused =
            RefuseAgainstSchema(IID_ISTEPAttributeSelect, Bound(), STPIF::ProposedWrite::Integer(value, type.View()));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValue(type, text); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsLogical(BSTR name, LOGICAL value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    // Unlike the list setter, a code outside the enumeration is not refused: 7, for example, is
    // written as unknown. LOGICAL_UNSET is passed on as unset.
    const GE3D::LOGICAL logical = value == LOGICAL_FALSE || value == LOGICAL_TRUE || value == LOGICAL_UNSET
                                      ? static_cast<GE3D::LOGICAL>(value)
                                      : GE3D::LOGICAL_UNKNOWN;
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsLogical(type, logical); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsReal(BSTR name, DOUBLE value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    // The schema is asked before WriteValue, so a refused number leaves no trace in the model. The
    // refusal has already been reported for this interface and is returned as it is.
    if (const HRESULT refused =
            RefuseAgainstSchema(IID_ISTEPAttributeSelect, Bound(), STPIF::ProposedWrite::Real(value, type.View()));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsReal(type, value); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsStr(BSTR name, BSTR value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    const CString text = UTIL::ConvBstrToStr(value);
    // The check sees the plain converted text together with the type name, and the very same two
    // values are then written.
    if (const HRESULT refused = RefuseAgainstSchema(IID_ISTEPAttributeSelect, Bound(),
                                                    STPIF::ProposedWrite::Text(text.View(), type.View()));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsStr(type, text); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsEnum(BSTR name, BSTR value) {
  return Guard([&] {
    const CString type = UTIL::ConvBstrToStr(name);
    const CString item = UTIL::ConvBstrToStr(value);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsEnum(type, item); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsInst(ISTEPInstance* value) {
  return Guard([&] {
    STPIF::AttrSelect& attr = Bound();
    STPIF::Instance* target = nullptr;
    // A null value skips the model test and goes on as a null reference, which the schema check
    // below still has to accept. For a real object the model is that of the instance holding this
    // attribute; without a holder there is no model to match, so any object is refused.
    if (value != nullptr) {
      const STPIF::Instance* holder = attr.GetInstance();
      target = LiveInstanceOf(value, holder ? holder->GetSTPHelper() : nullptr);
      if (target == nullptr) return Refuse(L"The value is no instance of this attribute's model.");
    }
    if (const HRESULT refused =
            RefuseAgainstSchema(IID_ISTEPAttributeSelect, attr, STPIF::ProposedWrite::Reference(target));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrSelect& held) { held.SetValueAsInst(target); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsBinary(BSTR name, const VARIANT& bytes) {
  return Guard([&] {
    std::vector<BYTE> value;
    // The argument is tested and converted completely before WriteValue, so a bad array is refused
    // without starting a write. The list setters below keep the same order.
    if (!ListOf(bytes, VT_UI1, UTIL::ConvAsBytes, value)) return Refuse(L"The value is no array of bytes.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) {
      attr.SetValueAsBinary(type, std::vector<std::uint8_t>(value.begin(), value.end()));
    });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsBoolAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<bool> list;
    if (!ListOf(values, VT_BOOL, UTIL::ConvAsBools, list)) return Refuse(L"The values are no array of booleans.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsBoolAggrs(type, list); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsIntAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<std::int32_t> list;
    // The element type has to match exactly. An array of 2-byte integers (VT_I2), which is what a
    // VBA Integer array is, is refused and not widened.
    if (!ListOf(values, VT_I4, UTIL::ConvAsInts, list)) return Refuse(L"The values are no array of 4-byte integers.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue(
        [&](STPIF::AttrSelect& attr) { attr.SetValueAsIntAggrs(type, std::vector<int>(list.begin(), list.end())); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsLogicalAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<std::int32_t> list;
    if (!ListOf(values, VT_I4, UTIL::ConvAsInts, list)) return Refuse(L"The values are no array of 4-byte integers.");
    // LOGICAL_UNSET is written as the unknown value .U.; the STEP layer refuses codes outside 0 to 3.
    std::vector<GE3D::LOGICAL> logicals;
    for (const std::int32_t code : list)
      logicals.push_back(code == LOGICAL_UNSET ? GE3D::LOGICAL_UNKNOWN : static_cast<GE3D::LOGICAL>(code));
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsLogicalAggrs(type, logicals); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsRealAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<double> list;
    // An array of single-precision numbers (VT_R4) is refused as well; the client has to pass
    // doubles.
    if (!ListOf(values, VT_R8, UTIL::ConvAsReals, list)) return Refuse(L"The values are no array of reals.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsRealAggrs(type, list); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsStrAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<CString> list;
    // The array must hold strings directly. An array of variants that contain strings, as script
    // languages tend to build, does not pass.
    if (!ListOf(values, VT_BSTR, UTIL::ConvAsStrs, list)) return Refuse(L"The values are no array of texts.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsStrAggrs(type, list); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsEnumAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<CString> list;
    if (!ListOf(values, VT_BSTR, UTIL::ConvAsStrs, list)) return Refuse(L"The values are no array of texts.");
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsEnumAggrs(type, list); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsBinaryAggrs(BSTR name, const VARIANT& values) {
  return Guard([&] {
    std::vector<std::vector<BYTE>> lists;
    // ListOf does not fit here because the elements are arrays themselves, so the converter alone
    // decides whether the argument has the right shape.
    if (FAILED(UTIL::ConvAsByteArrays(values, lists))) return Refuse(L"The values are no array of byte arrays.");
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const std::vector<BYTE>& list : lists) bytes.emplace_back(list.begin(), list.end());
    const CString type = UTIL::ConvBstrToStr(name);
    WriteValue([&](STPIF::AttrSelect& attr) { attr.SetValueAsBinaryAggrs(type, bytes); });
    return S_OK;
  });
}

HRESULT STEPAttributeSelect::SetValueAsInstAggrs(const VARIANT& values) {
  return Guard([&] {
    std::vector<VARIANT> elements;
    // The elements arrive as variants that this method has to clear. An empty array gives no
    // targets and is written as an empty list.
    const HRESULT hr = UTIL::ConvAsVariants(values, elements);
    if (FAILED(hr)) return Refuse(L"The values are no array of variants.");
    const STPIF::Instance* holder = Bound().GetInstance();
    std::vector<STPIF::Instance*> targets;
    // A null object among the elements is refused, although SetValueAsInst accepts a null value.
    // The result is held back so that the elements can be released on both paths.
    const HRESULT refused =
        LiveInstancesOf(elements, holder ? holder->GetSTPHelper() : nullptr, IID_ISTEPAttributeSelect, targets);
    // This must follow the check, which reads the objects out of the elements. The targets are
    // pointers to the model's instances, not to the twins, so they do not depend on the references
    // released here.
    for (VARIANT& element : elements) VariantClear(&element);
    if (refused != S_OK) return refused;
    WriteValue([&](STPIF::AttrSelect& held) { held.SetValueAsInstAggrs(targets); });
    return S_OK;
  });
}

}  // namespace LibComServer
