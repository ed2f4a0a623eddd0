// The automation twin of an aggregate attribute.
#include <algorithm>
#include <memory>
#include <sstream>

#include "CoSTEPAttrShared.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoSTEPAttr.h"
#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/SingleLinkNode.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/SelectText.h"
#include "LibStepcode/SelectValue.h"
#include "LibStepcode/WriteCheck.h"

namespace LibComServer {

namespace {

using AggrImp = STPIF::AttrAggr::Imp;

// The two differ in their result. Refuse gives E_INVALIDARG for an argument that cannot be used,
// while Fail gives whatever ReportComError returns and is used, among others, when the elements
// are of another kind than the values.
HRESULT Refuse(const CString& message) { return RefuseComArgument(IID_ISTEPAttributeAggregate, message); }
HRESULT Fail(const CString& message) { return ReportComError(IID_ISTEPAttributeAggregate, message); }

std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }

// The value of a SELECT element read as text: between the first "(" and the last ")", a string without its
// quotes and with its escapes decoded, an enumeration item without its dots, anything else as it stands ("5" of
// IFCINTEGER(5)).
CString SelectElementText(const std::string& text) {
  // The first "(" and the last ")" are taken so that parentheses inside the value survive:
  // IFCLABEL('a(b)') gives 'a(b)' with its quotes, and then a(b). Text without such a pair is
  // returned unchanged.
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return CString(text.c_str());
  const std::string inner = text.substr(open + 1, close - open - 1);
  // The size test keeps a lone quote, which is both first and last character, from passing as a
  // quoted string. The decoder is given the text with its quotes still on.
  if (inner.size() >= 2 && inner.front() == '\'' && inner.back() == '\'') return STPIF::StepStringValueToCString(inner);
  if (inner.size() >= 2 && inner.front() == '.' && inner.back() == '.')
    return CString(inner.substr(1, inner.size() - 2).c_str());
  return CString(inner.c_str());
}

// An enumeration item without its dots.
CString WithoutDots(const CString& item) {
  // A name of 7 characters such as .ADDED. becomes the 5 from position 1, ADDED. An item without
  // dots comes back as it is, so both spellings end up equal. A lone dot is too short and stays.
  return item.GetLength() >= 2 && item[0] == L'.' && item[item.GetLength() - 1] == L'.'
             ? item.Mid(1, item.GetLength() - 2)
             : item;
}

// One row of a SELECT aggregate, read as the kind of the first element.
std::vector<VARIANT> SelectRow(const AggrImp& imp, std::size_t i, STPIF::ATTRTYPE kind) {
  // A VARIANT releases nothing by itself. The row goes to the caller with whatever it owns, and
  // SelectRows clears it.
  VARIANT value;
  VariantInit(&value);
  CString typeName;
  if (kind == STPIF::ATTRTYPE_INST) {
    STPIF::Instance* instance = nullptr;
    imp.GetSelectValueInst(i, typeName, instance);
    auto* twin = instance ? dynamic_cast<ISTEPInstance*>(instance->ComGetComInstance()) : nullptr;
    value.vt = VT_DISPATCH;
    value.pdispVal = twin;
    // The row owns a reference of its own, which balances the VariantClear in SelectRows. An
    // element without an instance or a twin gives a VT_DISPATCH holding null, so the row still has
    // two entries.
    if (twin != nullptr) twin->AddRef();
    return {UTIL::ConvStrToVariant(typeName), value};
  }
  typeName = imp.GetCurrentSelectTypeString(i);
  const std::string text(imp.GetSelectNodeStr(i).GetString());
  switch (kind) {
    case STPIF::ATTRTYPE_INT:
      value.vt = VT_I4;
      value.lVal = STPIF::__GetValueAsInt(text);
      break;
    case STPIF::ATTRTYPE_ENUM:
    case STPIF::ATTRTYPE_STR:
      value = UTIL::ConvStrToVariant(SelectElementText(text));
      break;
    case STPIF::ATTRTYPE_REAL:
      value.vt = VT_R8;
      value.dblVal = STPIF::__GetValueAsReal(text);
      break;
    case STPIF::ATTRTYPE_BOOL:
      value.vt = VT_BOOL;
      value.boolVal = STPIF::__GetValueAsBool(text) ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case STPIF::ATTRTYPE_BINARY:
      value = UTIL::ConvBytesToVariant(SelectTextBytes(text));
      break;
    case STPIF::ATTRTYPE_LOGICAL:
      // A LOGICAL goes out as its number, as in get_values for plain LOGICAL elements, because
      // VT_BOOL has room for two states only.
      value.vt = VT_I4;
      value.lVal = static_cast<LONG>(STPIF::__GetValueAsLogical(text));
      break;
    default:
      // Thrown and not returned, because the result is a row. SelectRows catches it to release the
      // rows already built and passes it on.
      throw GE3D::Exception(L"The elements of this aggregate cannot be read as values.");
  }
  return {UTIL::ConvStrToVariant(typeName), value};
}

HRESULT SelectRows(const AggrImp& imp, VARIANT* out) {
  // Reads element 0, so the aggregate must not be empty. get_values returns before this call when
  // the count is 0.
  const STPIF::ATTRTYPE kind = imp.GetCurrentSelectType(0);
  std::vector<std::vector<VARIANT>> rows;
  const auto clear = [&] {
    for (std::vector<VARIANT>& row : rows) {
      for (VARIANT& v : row) VariantClear(&v);
    }
  };
  // The rows own strings and object references that no destructor releases, so they are cleared on
  // this path too before the exception goes on.
  try {
    for (std::size_t i = 0; i < imp.size(); ++i) rows.push_back(SelectRow(imp, i, kind));
  } catch (...) {
    clear();
    throw;
  }
  // The result is kept while the rows are cleared, which happens whether or not the conversion
  // worked. What is in out must therefore hold its own copies and references.
  const HRESULT hr = UTIL::ConvVariantPairsToVariant(rows, out);
  clear();
  return hr;
}

// Whether a new select of the aggregate's element type takes the text, as the STEP layer reads an element's text
// (an instance reference against the model's instances).
bool SelectTakes(const AggrImp& imp, const CString& text, bool reference) {
  // The text is read into a throwaway select, so the test leaves the aggregate unchanged.
  std::unique_ptr<SDAI_Select> select(imp.CreateSelect());
  std::istringstream in(Narrow(text));
  ErrorDescriptor err;
  select->STEPread(in, &err, reference ? imp.InstMgrOf() : nullptr, nullptr, 0, nullptr);
  // In the library's scale a higher severity is milder. A value has to be read without any remark,
  // while a reference also passes with one that is milder than "incomplete".
  return reference ? err.severity() > SEVERITY_INCOMPLETE : err.severity() == SEVERITY_NULL;
}

// Builds the written form of a typed value: IFCINTEGER and 5 give IFCINTEGER(5), the form that
// SelectElementText takes apart again.
CString Typed(const CString& typeName, const CString& value) {
  CString text;
  text.Format(L"%s(%s)", typeName.GetString(), value.GetString());
  return text;
}

// The carrier of one row of a SELECT aggregate, of the kind the select takes it as (an integer the type takes
// only as a logical code becomes a logical, a text it takes only as a string a string); null when it takes none.
std::unique_ptr<STPIF::SelectValueA> SelectCarrier(const AggrImp& imp, const CString& typeName, const VARIANT& value,
                                                   STPIF::Instance* instance) {
  using namespace STPIF;
  std::unique_ptr<SelectValueA> carrier;
  CString number;
  // The by-reference flag is masked out, so a value and a pointer to it share a case. Each case
  // then looks at the flag again to choose the right member of the union.
  switch (value.vt & ~VT_BYREF) {
    case VT_I4: {
      const int v = value.vt & VT_BYREF ? static_cast<int>(*value.plVal) : static_cast<int>(value.lVal);
      number.Format(L"%d", v);
      // The order decides the kind: digits are tried first, and the logical text only when the
      // select does not take them. The same number 1 thus becomes an integer under an integer type
      // and a logical under a logical one.
      if (SelectTakes(imp, Typed(typeName, number), false)) return std::make_unique<SelectValueInt>(typeName, v);
      if (SelectTakes(imp, Typed(typeName, CString(__LogicalToText(v).c_str())), false))
        return std::make_unique<SelectValueLogical>(typeName, v);
      return nullptr;
    }
    case VT_R8: {
      const double v = value.vt & VT_BYREF ? *value.pdblVal : value.dblVal;
      return SelectTakes(imp, Typed(typeName, RealToStr(v)), false) ? std::make_unique<SelectValueReal>(typeName, v)
                                                                    : nullptr;
    }
    case VT_BSTR: {
      const CString text = UTIL::ConvBstrToStr(value.vt & VT_BYREF ? *value.pbstrVal : value.bstrVal);
      // The item is tried between dots first and as a quoted string second. The dots are added
      // here, so the client passes ADDED and not .ADDED. for an item.
      if (SelectTakes(imp, Typed(typeName, L"." + text + L"."), false))
        return std::make_unique<SelectValueEnum>(typeName, text);
      // The STEP layer writes the string between quotes as it is given: it gets it encoded.
      const CString encoded(LibStepcodeCommon::EncodeStepString(text).c_str());
      // The encoded text is both tested and stored, so the carrier holds exactly what the select
      // has accepted.
      return SelectTakes(imp, Typed(typeName, L"'" + encoded + L"'"), false)
                 ? std::make_unique<SelectValueStr>(typeName, encoded)
                 : nullptr;
    }
    case VT_BOOL: {
      const bool v = (value.vt & VT_BYREF ? *value.pboolVal : value.boolVal) != VARIANT_FALSE;
      return SelectTakes(imp, Typed(typeName, v ? L".T." : L".F."), false)
                 ? std::make_unique<SelectValueBool>(typeName, v)
                 : nullptr;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      // The caller has already found the instance behind the object, and the variant itself is not
      // read here. A reference is tested as #12, for example, without the type name around it,
      // unlike the other values.
      if (instance == nullptr) return nullptr;
      CString reference;
      reference.Format(L"#%lld", static_cast<long long>(instance->GetId()));
      return SelectTakes(imp, reference, true) ? std::make_unique<SelectValueInst>(typeName, instance) : nullptr;
    }
    case VT_UI1:
    case VT_ARRAY | VT_UI1: {
      std::vector<BYTE> bytes;
      if (value.vt & VT_ARRAY) UTIL::ConvAsBytes(value, bytes);
      std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
      // The bytes are tested in their written form first and moved into the carrier only
      // afterwards, as v is empty or unspecified once moved.
      if (!SelectTakes(imp, Typed(typeName, CString(BinaryToStepText(v).c_str())), false)) return nullptr;
      return std::make_unique<SelectValueByte>(typeName, std::move(v));
    }
    default:
      return carrier;
  }
}

}  // namespace

// ---- reading

HRESULT STEPAttributeAggregate::get_values(VARIANT* values) {
  if (values == nullptr) return E_POINTER;
  // Cleared before anything is read, so an error on the way does not leave the client with its old
  // content.
  VariantClear(values);
  return Guard([&] {
    STPIF::AttrAggr& aggr = Bound();
    const AggrImp& imp = *aggr.GetAggrImp();
    const std::size_t count = imp.size();
    // An aggregate without elements gives S_OK and an empty variant, not an array of length 0.
    // Clients have to test for that before they read bounds.
    if (count == 0) return S_OK;
    switch (imp.GetSubItemType()) {
      case STPIF::ATTRTYPE_INT:
        *values = UTIL::ConvIntsToVariant(aggr.GetValuesAsInt());
        return S_OK;
      case STPIF::ATTRTYPE_ENUM: {
        std::vector<CString> items;
        // Items leave without their dots, the same form in which rows of a SELECT aggregate give
        // them.
        for (const CString& item : aggr.GetValuesAsEnum()) items.push_back(WithoutDots(item));
        return UTIL::ConvStrsToVariant(items, values);
      }
      case STPIF::ATTRTYPE_REAL:
        *values = UTIL::ConvRealsToVariant(aggr.GetValuesAsReal());
        return S_OK;
      case STPIF::ATTRTYPE_STR:
        return UTIL::ConvStrsToVariant(aggr.GetValuesAsStr(), values);
      case STPIF::ATTRTYPE_BOOL:
        *values = UTIL::ConvBoolsToVariant(aggr.GetValuesAsBool());
        return S_OK;
      case STPIF::ATTRTYPE_INST: {
        std::vector<IDispatch*> twins;
        // An element without an instance keeps its place as a null object, so positions in the
        // array match positions in the aggregate.
        for (STPIF::Instance* instance : aggr.GetValuesAsInst())
          twins.push_back(instance ? dynamic_cast<ISTEPInstance*>(instance->ComGetComInstance()) : nullptr);
        return UTIL::ConvDispatchesToVariant(twins, values);
      }
      case STPIF::ATTRTYPE_BINARY:
        return ConvByteListsToVariant(aggr.GetValuesAsBinary(), values);
      case STPIF::ATTRTYPE_LOGICAL: {
        std::vector<std::int32_t> codes;
        // Read one at a time as numeric codes and returned as integers. put_values accepts the
        // same codes, so an array can be read, changed and written back.
        for (std::size_t i = 0; i < count; ++i) codes.push_back(imp.GetValueAsLogical(i));
        *values = UTIL::ConvIntsToVariant(codes);
        return S_OK;
      }
      case STPIF::ATTRTYPE_SELECT:
        return SelectRows(imp, values);
      default:
        // The variant was cleared at the start, so the client gets the error together with an
        // empty variant.
        return Fail(L"The elements of this aggregate cannot be read as values.");
    }
  });
}

// ---- replacing

HRESULT STEPAttributeAggregate::put_values(const VARIANT& values) {
  // Each branch works in the same order: compare the kind of the values with that of the elements,
  // convert the whole array, ask the schema, and only then write. Since the write comes last, a
  // refused array leaves the old elements in place. Keep that order when adding a kind.
  return Guard([&] {
    // A single value is refused even for an aggregate that is to have one element: the client has
    // to pass an array of length 1.
    if ((values.vt & VT_ARRAY) == 0) return Refuse(L"The values are no array.");
    STPIF::AttrAggr& aggr = Bound();
    const AggrImp& imp = *aggr.GetAggrImp();
    const STPIF::ATTRTYPE element = imp.GetSubItemType();
    // Leaves the type of the array's elements: VT_ARRAY | VT_BYREF | VT_I4 becomes VT_I4, so an
    // array passed by reference takes the same branch as one passed directly.
    const VARTYPE type = values.vt & ~(VT_ARRAY | VT_BYREF);
    const auto otherKind = [&] { return Fail(L"The elements of this aggregate are not of the values' kind."); };
    // The list's bounds, before anything is removed.
    const auto refuseCount = [&](std::size_t count) {
      return RefuseAgainstSchema(IID_ISTEPAttributeAggregate, aggr, STPIF::ProposedWrite::Count(count));
    };
    // The values against the element type's rules and, for a SET, against each other.
    const auto refuseValue = [&](const STPIF::ProposedWrite& write) {
      return RefuseAgainstSchema(IID_ISTEPAttributeAggregate, aggr, write);
    };
    // Removes every element without a notice, appends by append, one notice at the end.
    const auto replace = [&](const std::function<void(AggrImp&)>& append) {
      // Removal and appending share one WriteValue call, so both fall into a single model write.
      // The callable works on the attribute it is given, not on the read-only imp used for the
      // tests.
      WriteValue([&](STPIF::AttrAggr& held) {
        AggrImp& writable = *held.GetAggrImp();
        writable.DeleteAll(false);
        append(writable);
        writable.NotifyAggrChanged();
      });
      return S_OK;
    };
    // Arrays of variants and of objects leave the switch and go on below it. The other cases
    // return from here.
    switch (type) {
      case VT_I4: {
        // VT_I4 serves two kinds of element, plain integers and the numeric codes of LOGICAL.
        if (element != STPIF::ATTRTYPE_INT && element != STPIF::ATTRTYPE_LOGICAL) return otherKind();
        std::vector<std::int32_t> ints;
        if (FAILED(UTIL::ConvAsInts(values, ints))) return Refuse(L"The values are no readable array.");
        // The count is tested before the single values, so an array that is both too long and
        // wrong in its values is refused for its length.
        if (const HRESULT refused = refuseCount(ints.size()); refused != S_OK) return refused;
        if (element == STPIF::ATTRTYPE_INT) {
          std::vector<STPIF::ProposedWrite> proposed;
          for (const std::int32_t v : ints) proposed.push_back(STPIF::ProposedWrite::Integer(v));
          if (const HRESULT refused = refuseValue(STPIF::ProposedWrite::Values(std::move(proposed))); refused != S_OK)
            return refused;
          return replace([&](AggrImp& held) {
            for (const std::int32_t v : ints) held.AddNode(new IntNode(v));
          });
        }
        // The codes are tested by range here, with the whole array gone through before anything is
        // replaced. For 0, 2, 7 the loop stops at position 2 and reports the element 2 (7), and
        // the aggregate keeps its old elements.
        for (std::size_t i = 0; i < ints.size(); ++i) {
          if (ints[i] < LOGICAL_FALSE || ints[i] > LOGICAL_UNKNOWN) {
            CString message;
            message.Format(L"The element %d (%d) is no LOGICAL code 0 to 3.", static_cast<int>(i), ints[i]);
            return Refuse(message);
          }
        }
        return replace([&](AggrImp& held) {
          for (const std::int32_t v : ints) held.AddValueAsLogical(v, false);
        });
      }
      case VT_R8: {
        if (element != STPIF::ATTRTYPE_REAL) return otherKind();
        std::vector<double> reals;
        if (FAILED(UTIL::ConvAsReals(values, reals))) return Refuse(L"The values are no readable array.");
        if (const HRESULT refused = refuseCount(reals.size()); refused != S_OK) return refused;
        std::vector<STPIF::ProposedWrite> proposed;
        for (const double v : reals) proposed.push_back(STPIF::ProposedWrite::Real(v));
        if (const HRESULT refused = refuseValue(STPIF::ProposedWrite::Values(std::move(proposed))); refused != S_OK)
          return refused;
        // Reals, flags and instances are set in one call with the whole list, without the replace
        // helper that the other kinds use.
        WriteValue([&](STPIF::AttrAggr& held) { held.GetAggrImp()->SetValuesAsReal(reals); });
        return S_OK;
      }
      case VT_BSTR: {
        if (element != STPIF::ATTRTYPE_STR && element != STPIF::ATTRTYPE_ENUM) return otherKind();
        std::vector<CString> texts;
        if (FAILED(UTIL::ConvAsStrs(values, texts))) return Refuse(L"The values are no readable array.");
        if (const HRESULT refused = refuseCount(texts.size()); refused != S_OK) return refused;
        if (element == STPIF::ATTRTYPE_STR) {
          std::vector<STPIF::ProposedWrite> proposed;
          // The texts are proposed as they are. The quoting and encoding that SelectCarrier does
          // for a string is not done on this path.
          for (const CString& text : texts) proposed.push_back(STPIF::ProposedWrite::Text(text));
          if (const HRESULT refused = refuseValue(STPIF::ProposedWrite::Values(std::move(proposed))); refused != S_OK)
            return refused;
          return replace([&](AggrImp& held) {
            for (const CString& text : texts) held.AddValueAsStr(text, false);
          });
        }
        // Every item must be one the enumeration has, before anything is removed.
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const STEPaggregate ofElementType(imp.ElementTypeDescriptor());
          // A fresh node and a fresh error descriptor for each item keep one item's result from
          // affecting the next.
          std::unique_ptr<SingleLinkNode> node(ofElementType.NewNode());
          if (node == nullptr || node->NodeKind() != SingleLinkNode::Kind::Enum) node = std::make_unique<EnumNode>();
          ErrorDescriptor err;
          node->StrToVal(Narrow(texts[i]).c_str(), &err);
          // Any remark at all counts as a refusal. The message gives the position counted from 0
          // and the item as the client wrote it.
          if (err.severity() != SEVERITY_NULL) {
            CString message;
            message.Format(L"The element %d (%s) is no item of this aggregate's enumeration.", static_cast<int>(i),
                           texts[i].GetString());
            return Refuse(message);
          }
        }
        // A SET of items holds each once.
        std::vector<CString> items;
        // The dots are taken off for the comparison only: .ADDED. and ADDED would otherwise pass
        // as two different items of a SET. The list stored below is still the client's own.
        for (const CString& text : texts) items.push_back(WithoutDots(text));
        std::vector<STPIF::ProposedWrite> proposed;
        for (const CString& item : items) proposed.push_back(STPIF::ProposedWrite::Text(item));
        if (const HRESULT refused = refuseValue(STPIF::ProposedWrite::Values(std::move(proposed))); refused != S_OK)
          return refused;
        return replace([&](AggrImp& held) {
          for (const CString& text : texts) held.AddValueAsEnum(text, false);
        });
      }
      case VT_BOOL: {
        if (element != STPIF::ATTRTYPE_BOOL) return otherKind();
        std::vector<bool> flags;
        if (FAILED(UTIL::ConvAsBools(values, flags))) return Refuse(L"The values are no readable array.");
        if (const HRESULT refused = refuseCount(flags.size()); refused != S_OK) return refused;
        WriteValue([&](STPIF::AttrAggr& held) { held.GetAggrImp()->SetValuesAsBool(flags); });
        return S_OK;
      }
      case VT_UI1:
        // A flat array of bytes is one binary value, while the aggregate needs a list of them.
        // BINARY elements therefore get a message that says which shape is wanted, and other
        // elements the usual answer for a wrong kind.
        if (element != STPIF::ATTRTYPE_BINARY) return otherKind();
        return Refuse(L"The values are no array of byte arrays.");
      case VT_VARIANT:
      case VT_DISPATCH:
        break;
      default:
        return Refuse(L"The values are no array of a kind an aggregate takes.");
    }

    // Arrays of variants and of objects.
    if (element == STPIF::ATTRTYPE_BINARY && type == VT_VARIANT) {
      std::vector<std::vector<BYTE>> lists;
      // Each entry of the outer array is one element, so the count given to the schema is the
      // number of byte arrays, not of bytes.
      if (FAILED(UTIL::ConvAsByteArrays(values, lists))) return Refuse(L"The values are no array of byte arrays.");
      if (const HRESULT refused = refuseCount(lists.size()); refused != S_OK) return refused;
      return replace([&](AggrImp& held) {
        for (const std::vector<BYTE>& list : lists)
          held.AddValueAsBinary(std::vector<std::uint8_t>(list.begin(), list.end()), false);
      });
    }
    const STPIF::Instance* holder = aggr.GetInstance();
    // Null when the attribute has no instance or the instance no model. It is the model in which
    // the objects passed by the client have to live.
    const STPIF::STPHelper* model = holder ? holder->GetSTPHelper() : nullptr;
    if (element == STPIF::ATTRTYPE_INST) {
      std::vector<VARIANT> elements;
      // Both forms of array are brought to a list of variants, so that LiveInstancesOf has to deal
      // with one form only.
      if (type == VT_VARIANT) {
        if (FAILED(UTIL::ConvAsVariants(values, elements))) return Refuse(L"The values are no readable array.");
      } else {
        std::vector<IDispatch*> objects;
        if (FAILED(UTIL::ConvAsDispatches(values, objects))) return Refuse(L"The values are no readable array.");
        for (IDispatch* object : objects) {
          VARIANT v;
          v.vt = VT_DISPATCH;
          v.pdispVal = object;  // the reference the conversion added, released with the list
          elements.push_back(v);
        }
      }
      std::vector<STPIF::Instance*> targets;
      const HRESULT refused = LiveInstancesOf(elements, model, IID_ISTEPAttributeAggregate, targets);
      // Cleared before the result is looked at, so the references are released on the refused path
      // as well. From here on only the instance pointers in targets are used.
      for (VARIANT& v : elements) VariantClear(&v);
      if (refused != S_OK) return refused;
      // The schema check takes pointers to const instances, and a vector of the one kind does not
      // convert to the other, hence the copy.
      const std::vector<const STPIF::Instance*> proposed(targets.begin(), targets.end());
      if (const HRESULT wrong =
              RefuseAgainstSchema(IID_ISTEPAttributeAggregate, aggr, STPIF::ProposedWrite::References(proposed));
          wrong != S_OK)
        return wrong;
      WriteValue([&](STPIF::AttrAggr& held) { held.GetAggrImp()->SetValuesAsInst(targets); });
      return S_OK;
    }
    // An array of variants is taken for BINARY, reference and SELECT elements only. Variants that
    // each hold an integer are still refused for an INTEGER aggregate, which wants an array of
    // VT_I4.
    if (element != STPIF::ATTRTYPE_SELECT) return otherKind();

    // SELECT elements: rows of a type name and a value, every row checked against the select type first.
    std::vector<std::vector<VARIANT>> rows;
    // An array of plain objects also stops here, even if the select could refer to them: without a
    // row there is no type name.
    if (type != VT_VARIANT || FAILED(UTIL::ConvAsVariantRows(values, rows)))
      return Refuse(L"The values are no rows of a type name and a value.");
    std::vector<std::unique_ptr<STPIF::SelectValueA>> carriers;
    // Holds the first refusal and ends the loop through its condition. The loop uses continue and
    // never returns, because the rows own strings and objects that have to be cleared behind it.
    HRESULT refused = S_OK;
    for (std::size_t i = 0; i < rows.size() && refused == S_OK; ++i) {
      const std::vector<VARIANT>& row = rows[i];
      CString message;
      // The name must be a direct string, not one by reference, because bstrVal is read without
      // looking at the flag.
      if (row.size() != 2 || row[0].vt != VT_BSTR) {
        message.Format(L"The row %d is no pair of a type name and a value.", static_cast<int>(i));
        refused = Refuse(message);
        continue;
      }
      const CString typeName = UTIL::ConvBstrToStr(row[0].bstrVal);
      STPIF::Instance* instance = nullptr;
      // An object is resolved to its instance before the carrier is built. No object at all and an
      // object from outside the model are told apart, each with its own message.
      if ((row[1].vt & ~VT_BYREF) == VT_DISPATCH || row[1].vt == VT_UNKNOWN) {
        IUnknown* object = ObjectInVariant(row[1]);
        if (object == nullptr) {
          message.Format(L"The value of row %d is no instance object.", static_cast<int>(i));
          refused = Fail(message);
          continue;
        }
        instance = LiveInstanceOf(object, model);
        if (instance == nullptr) {
          message.Format(L"The value of row %d is no instance of this attribute's model.", static_cast<int>(i));
          refused = Refuse(message);
          continue;
        }
      }
      // For values other than objects instance is still null here, and SelectCarrier uses it for
      // object values only.
      std::unique_ptr<STPIF::SelectValueA> carrier = SelectCarrier(imp, typeName, row[1], instance);
      if (carrier == nullptr) {
        message.Format(L"The row %d (%s) is no value of this aggregate's select type.", static_cast<int>(i),
                       typeName.GetString());
        refused = Refuse(message);
        continue;
      }
      // A number or text keeps the rules of the type it is written as.
      const VARIANT& value = row[1];
      // The select has accepted the written form, but the named type can have limits of its own.
      // For a row of a type name and -1.0, the schema is asked about -1.0 under that name, not
      // under the select. The view of the name is valid because typeName lives until the end of
      // this pass.
      switch (value.vt & ~VT_BYREF) {
        case VT_I4:
          refused = refuseValue(STPIF::ProposedWrite::Integer(
              value.vt & VT_BYREF ? static_cast<int>(*value.plVal) : static_cast<int>(value.lVal), typeName.View()));
          break;
        case VT_R8:
          refused = refuseValue(
              STPIF::ProposedWrite::Real(value.vt & VT_BYREF ? *value.pdblVal : value.dblVal, typeName.View()));
          break;
        default:
          break;
      }
      if (refused != S_OK) continue;
      carriers.push_back(std::move(carrier));
    }
    // The carriers were built from names, numbers, byte copies and instance pointers, not from the
    // variants, so the rows can go before the carriers are used.
    for (std::vector<VARIANT>& row : rows) {
      for (VARIANT& v : row) VariantClear(&v);
    }
    if (refused != S_OK) return refused;
    // Reached only when each row has its carrier, so this is also the number of rows. For rows the
    // count is tested last, after the values.
    if (const HRESULT wrong = refuseCount(carriers.size()); wrong != S_OK) return wrong;
    std::vector<STPIF::SelectValueA*> list;
    // The list only borrows the carriers. They are destroyed when this function ends, so
    // SetSelectValues must not keep the pointers.
    for (const auto& carrier : carriers) list.push_back(carrier.get());
    WriteValue([&](STPIF::AttrAggr& held) { held.GetAggrImp()->SetSelectValues(list); });
    return S_OK;
  });
}

// ---- deleting

VARIANT_BOOL STEPAttributeAggregate::DeleteAll() {
  // The method returns a flag and no HRESULT, so it runs under Answer, and a refusal cannot be
  // returned as RefuseAgainstSchema would give it. CheckWrite asks about a count of 0 before
  // anything is removed.
  return Answer([&] {
    STPIF::CheckWrite(Bound(), STPIF::ProposedWrite::Count(0));
    // Here the removal is the whole change and so gives its own notice, whereas put_values
    // suppresses it and sends one after appending.
    WriteValue([](STPIF::AttrAggr& held) { held.GetAggrImp()->DeleteAll(true); });
    return VARIANT_TRUE;
  });
}

HRESULT STEPAttributeAggregate::DeleteByIndex(LONG index) {
  // Wraps the position in an array of one, so that the range test, the schema check and the write
  // of DeleteByIndices apply unchanged. The array is owned here and is cleared after the call,
  // whatever its result.
  VARIANT positions = UTIL::ConvIntsToVariant(std::vector<std::int32_t>{static_cast<std::int32_t>(index)});
  const HRESULT hr = DeleteByIndices(positions);
  VariantClear(&positions);
  return hr;
}

HRESULT STEPAttributeAggregate::DeleteByIndices(const VARIANT& indices) {
  return Guard([&] {
    std::vector<std::int32_t> given;
    if (FAILED(UTIL::ConvAsInts(indices, given))) return Refuse(L"The positions are no array of 4-byte integers.");
    // Positions count from 0, unlike those of the collection's Item, and refer to the elements
    // before the deletion. With 5 elements, 0 to 4 are accepted.
    const std::size_t count = Bound().size();
    std::vector<std::size_t> positions;
    for (const std::int32_t position : given) {
      if (position < 0 || static_cast<std::size_t>(position) >= count) {
        CString message;
        message.Format(L"There is no element at position %d: the aggregate has %d.", position, static_cast<int>(count));
        // One bad position refuses the whole call, so none of the others is deleted either.
        return Refuse(message);
      }
      positions.push_back(static_cast<std::size_t>(position));
    }
    // std::unique drops only neighbours that are equal, so the sort has to come first. Positions
    // 3, 1, 3 become 1, 3. Without this the duplicate would be counted twice below, and the schema
    // would be asked about 2 remaining elements of 5 instead of 3.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // An empty array is a success that does not touch the model: no write is started and no notice
    // is sent.
    if (positions.empty()) return S_OK;
    if (const HRESULT refused = RefuseAgainstSchema(IID_ISTEPAttributeAggregate, Bound(),
                                                    STPIF::ProposedWrite::Count(count - positions.size()));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrAggr& held) { held.GetAggrImp()->DeleteByIndices(positions, true); });
    return S_OK;
  });
}

// ---- the elements as attributes

std::vector<STPIF::Attr*> STEPAttributeAggregate::GetAttributes() { return Bound().GetAttrs(); }

STPIF::Attr* STEPAttributeAggregate::FindAttribute(const CString& name) {
  // The first match wins and case is ignored, so of two elements whose names differ only in case
  // the later one cannot be reached by name. Null means no match, which FindAttributeSub turns
  // into its message when it meets it.
  for (STPIF::Attr* element : Bound().GetAttrs()) {
    if (element->GetName().CompareNoCase(name) == 0) return element;
  }
  return nullptr;
}

// The elements have no instance of their own to name here, so the one that holds the aggregate is
// given.
STPIF::Instance* STEPAttributeAggregate::GetInstance() { return Bound().GetInstance(); }

}  // namespace LibComServer
