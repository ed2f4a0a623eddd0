// The automation twins of the single-valued attribute wrappers, the members every attribute object shares, and
// the attribute collection.
#include "LibComServer/CoSTEPAttr.h"

#include "CoSTEPAttrShared.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComModelWrite.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/WriteCheck.h"

namespace LibComServer {

// ---- the shared members ----

template <class I, class W>
HRESULT TSTEPAttribute<I, W>::get_IsNull(VARIANT_BOOL* value) {
  // The pointer is tested before Guard and so before Bound(): a client that passes none gets
  // E_POINTER whatever state the object is in. The getters below keep this order.
  if (value == nullptr) return E_POINTER;
  return this->Guard([&] {
    *value = Bound().IsNull() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

template <class I, class W>
HRESULT TSTEPAttribute<I, W>::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  return this->Guard([&] { return UTIL::ConvStrToBstr(Bound().GetName(), name); });
}

// The setters hand their change over as a callable, so that the test for a deleted instance and
// the step into the model sit in one place. There are three ways through: a deleted instance
// throws before write runs, an attribute without an instance or without a model is written
// directly, and any other write runs inside ComWriteModel. As it can throw, call it from within
// Guard or Answer, as the setters do.
template <class I, class W>
void TSTEPAttribute<I, W>::WriteValue(const std::function<void(W&)>& write) {
  W& attr = Bound();
  STPIF::Instance* instance = attr.GetInstance();
  // A deleted instance is gone from the model (an undo may bring it back): nothing of it is written.
  if (instance != nullptr && instance->IsDeleted()) {
    CString message;
    message.Format(L"The instance #%lld (%s) is deleted: its attribute \"%s\" cannot be written.",
                   static_cast<long long>(instance->GetId()), instance->GetEntName().GetString(),
                   attr.GetName().GetString());
    // Thrown because there is no result to return: code after a WriteValue call may rely on write
    // having run.
    throw GE3D::Exception(message);
  }
  // An attribute can stand without an instance, and an instance without a model. Both leave model
  // null and take the direct path below.
  STPIF::STPHelper* model = instance ? instance->GetSTPHelper() : nullptr;
  if (model == nullptr) {
    write(attr);
    return;
  }
  // The callable does the write and then returns the instances it touched, here just the holder.
  // The holder cannot be null at this point, since the model was reached through it.
  ComWriteModel(*model, [&] {
    write(attr);
    return std::vector<STPIF::Instance*>{instance};
  });
}

template <class I, class W>
HRESULT TSTEPAttribute<I, W>::TypeDescOf(ISTEPTypeDesc** desc) {
  if (desc == nullptr) return E_POINTER;
  *desc = nullptr;
  // The client's pointer was set to null first, so a failure in here leaves it null and not a
  // stray value that the client might release.
  return this->Guard([&] { return HandOutTypeDesc(Bound().GetTypeDesc(), desc); });
}

// The members of this template are defined in this source file alone, so another source file can
// only link against instantiations made here. The aggregate's twin, for one, has its methods in
// CoSTEPAttrAggr.cpp and calls WriteValue from there. Dropping one of these two lines shows up as
// unresolved symbols, not as a compile error.
template class TSTEPAttribute<ISTEPAttributeSelect, STPIF::AttrSelect>;
template class TSTEPAttribute<ISTEPAttributeAggregate, STPIF::AttrAggr>;

// The result is E_INVALIDARG whatever ReportComError returns, so callers can return this call
// directly. The text is reported first and the interface id names the interface it is reported
// for.
HRESULT RefuseComArgument(REFIID iid, const CString& message) {
  ReportComError(iid, message);
  return E_INVALIDARG;
}

// An empty text from WriteRefusal means that the schema allows the write. The result is therefore
// S_OK or E_INVALIDARG, and callers compare with S_OK and return anything else at once.
HRESULT RefuseAgainstSchema(REFIID iid, const STPIF::Attr& attr, const STPIF::ProposedWrite& write) {
  const CString refused = STPIF::WriteRefusal(attr, write);
  return refused.IsEmpty() ? S_OK : RefuseComArgument(iid, refused);
}

// ---- BOOLEAN ----

HRESULT STEPAttributeBool::get_Value(VARIANT_BOOL* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    *value = Bound().GetValue() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT STEPAttributeBool::put_Value(VARIANT_BOOL value) {
  return Guard([&] {
    WriteValue([&](STPIF::AttrBool& attr) { attr.SetValue(value == VARIANT_TRUE); });
    return S_OK;
  });
}

// ---- INTEGER ----

HRESULT STEPAttributeInt::get_Value(INT* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    *value = Bound().GetValue();
    return S_OK;
  });
}

HRESULT STEPAttributeInt::put_Value(INT value) {
  return Guard([&] {
    // The schema is asked before WriteValue, so a refused number never reaches the model and the
    // old value stays. REAL and STRING keep the same order.
    if (const HRESULT refused =
            RefuseAgainstSchema(IID_ISTEPAttributeInt, Bound(), STPIF::ProposedWrite::Integer(value));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrInt& attr) { attr.SetValue(value); });
    return S_OK;
  });
}

// ---- LOGICAL ----

HRESULT STEPAttributeLogical::get_Value(LOGICAL* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    *value = static_cast<LOGICAL>(Bound().GetValue());
    return S_OK;
  });
}

HRESULT STEPAttributeLogical::put_Value(LOGICAL value) {
  return Guard([&] {
    // The interface's LOGICAL and GE3D::LOGICAL are joined by plain casts, here and in get_Value,
    // so the numeric codes of both types have to stay the same.
    WriteValue([&](STPIF::AttrLogical& attr) { attr.SetValue(static_cast<GE3D::LOGICAL>(value)); });
    return S_OK;
  });
}

// ---- REAL ----

HRESULT STEPAttributeReal::get_Value(DOUBLE* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    *value = Bound().GetValue();
    return S_OK;
  });
}

HRESULT STEPAttributeReal::put_Value(DOUBLE value) {
  return Guard([&] {
    if (const HRESULT refused = RefuseAgainstSchema(IID_ISTEPAttributeReal, Bound(), STPIF::ProposedWrite::Real(value));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrReal& attr) { attr.SetValue(value); });
    return S_OK;
  });
}

// ---- STRING ----

HRESULT STEPAttributeStr::get_Value(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  return Guard([&] {
    // The stored text converted once, straight into the client's text: it may be as long as a call can carry.
    std::string decoded;
    // The buffer is a named local because the text GetText returns may lie in it: it has to live
    // until the conversion is done.
    return UTIL::ConvUtf8ToBstr(Bound().GetText(decoded), value);
  });
}

HRESULT STEPAttributeStr::put_Value(BSTR value) {
  return Guard([&] {
    // The client's text is checked and stored where it is, never copied first: it may be as long as a call can
    // carry.
    const STPIF::ProposedWrite write =
        STPIF::ProposedWrite::Text(std::wstring_view(value != nullptr ? value : L"", SysStringLen(value)));
    // The proposed write holds a view of the client's BSTR, which stays valid for the length of
    // this call. The length comes from SysStringLen, so embedded null characters are kept, and a
    // null BSTR counts as a text of length 0.
    if (const HRESULT refused = RefuseAgainstSchema(IID_ISTEPAttributeStr, Bound(), write); refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrStr& attr) { attr.SetText(write.text); });
    return S_OK;
  });
}

// ---- ENUMERATION ----

HRESULT STEPAttributeEnum::SetValue(BSTR value) {
  return Guard([&] {
    const CString item = UTIL::ConvBstrToStr(value);
    WriteValue([&](STPIF::AttrEnum& attr) { attr.SetValue(item); });
    return S_OK;
  });
}

HRESULT STEPAttributeEnum::GetValues(VARIANT* values) {
  if (values == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrsToVariant(Bound().GetValues(), values); });
}

HRESULT STEPAttributeEnum::GetEnums(VARIANT* items) {
  if (items == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrsToVariant(Bound().GetEnums(), items); });
}

// ---- entity reference ----

HRESULT STEPAttributeInst::get_Value(ISTEPInstance** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  return Guard([&] {
    // The client's pointer is already null here, and HandOutInstance returns nothing to pass on,
    // so an attribute that refers to no instance is not reported as an error by this method.
    HandOutInstance(Bound().GetValue(), value);
    return S_OK;
  });
}

HRESULT STEPAttributeInst::put_Value(ISTEPInstance* value) {
  return Guard([&] {
    STPIF::AttrInst& attr = Bound();
    // Stays null when the client passes no object. A null value skips the model test and goes to
    // the schema as a reference to nothing, which decides whether the attribute may be emptied.
    STPIF::Instance* target = nullptr;
    if (value != nullptr) {
      auto* object = dynamic_cast<STEPInstance*>(value);
      // Bound() throws for an instance object that is no longer bound. The exception is caught
      // here so that such an object gets the same refusal as a foreign one, with the text below.
      try {
        if (object != nullptr) target = &object->Bound();
      } catch (const GE3D::Exception&) {
        target = nullptr;
      }
      const STPIF::Instance* holder = attr.GetInstance();
      // Both instances must belong to the same model, compared by its helper. An attribute without
      // a holder has no model to compare with and so takes no reference at all. A failed cast,
      // which means that the object is of some other class, also ends here with a null target.
      if (target == nullptr || holder == nullptr || target->GetSTPHelper() != holder->GetSTPHelper()) {
        return RefuseComArgument(IID_ISTEPAttributeInst, L"The value is no instance of this attribute's model.");
      }
    }
    if (const HRESULT refused =
            RefuseAgainstSchema(IID_ISTEPAttributeInst, attr, STPIF::ProposedWrite::Reference(target));
        refused != S_OK)
      return refused;
    WriteValue([&](STPIF::AttrInst& held) { held.SetValue(target); });
    return S_OK;
  });
}

HRESULT STEPAttributeInst::get_Entity(ISTEPEntity** entity) {
  if (entity == nullptr) return E_POINTER;
  *entity = nullptr;
  return Guard([&] { return HandOutEntity(Bound().GetEntity(), entity); });
}

// ---- BINARY ----

HRESULT STEPAttributeBinary::get_Value(VARIANT* bytes) {
  if (bytes == nullptr) return E_POINTER;
  return Guard([&] {
    // An unset value is an error with its own text, so the client can tell it from a binary that
    // is set.
    if (Bound().IsNull()) throw GE3D::Exception(UnsetValueText(Bound()));
    const std::vector<std::uint8_t> value = Bound().GetValue();
    // The variant is cleared only after the value has been read: if the read throws, the client's
    // variant is untouched. Without the clearing, whatever it held would leak when it is
    // overwritten.
    VariantClear(bytes);
    *bytes = UTIL::ConvBytesToVariant(std::vector<BYTE>(value.begin(), value.end()));
    return S_OK;
  });
}

HRESULT STEPAttributeBinary::put_Value(const VARIANT& bytes) {
  return Guard([&] {
    std::vector<BYTE> value;
    // The bytes are converted completely before WriteValue, so an argument of the wrong kind is
    // refused with the old value still in place.
    if (FAILED(UTIL::ConvAsBytes(bytes, value))) {
      return RefuseComArgument(IID_ISTEPAttributeBinary, L"The value is no array of bytes.");
    }
    WriteValue([&](STPIF::AttrBinary& attr) { attr.SetValue(std::vector<std::uint8_t>(value.begin(), value.end())); });
    return S_OK;
  });
}

// ---- the attribute collection ----

namespace {

// An attribute's object under that object's own interface, which extends ISTEPAttribute; null for a wrapper
// without a twin.
HRESULT HandOutAttribute(STPIF::Attr* attr, ISTEPAttribute** out) {
  *out = nullptr;
  // The twin is reached through a class that is no COM interface, hence the two casts: one to the
  // part that knows the object's own interface id, one to IUnknown to ask for it.
  ComTwinA* twin = attr ? attr->ComGetComObject() : nullptr;
  auto* life = dynamic_cast<ComObjectLife*>(twin);
  auto* object = dynamic_cast<IUnknown*>(twin);
  if (life == nullptr || object == nullptr) return S_OK;
  // The query is for the derived interface, such as ISTEPAttributeInt for an integer, and the
  // result is stored as its base ISTEPAttribute. A client can then move on to the derived
  // interface. QueryInterface adds the reference that the client has to release.
  return object->QueryInterface(life->InterfaceId(), reinterpret_cast<void**>(out));
}

}  // namespace

// The owner is tested on every access, so a collection that outlives its binding answers with an
// error and does not follow a null pointer.
STEPAttributesIF& STEPAttributes::Owner() const {
  if (m_owner == nullptr) throw GE3D::Exception(L"This object is not bound to an instance.");
  return *m_owner;
}

HRESULT STEPAttributes::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return Guard([&] {
    *count = static_cast<LONG>(Owner().GetAttributes().size());
    return S_OK;
  });
}

HRESULT STEPAttributes::get__NewEnum(IUnknown** enumerator) {
  // The enumerator is given the collection's own handle and not a list of attributes made here.
  return NewCollectionEnum<ISTEPAttributes, ISTEPAttribute>(Handle(), enumerator);
}

HRESULT STEPAttributes::Item(const VARIANT& index, ISTEPAttribute** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] {
    // The list is fetched anew on each call, so a position refers to the attributes as they are
    // now. A client that loops over Item builds the list once per step.
    const std::vector<STPIF::Attr*> attrs = Owner().GetAttributes();
    LONG position = 0;
    const HRESULT hr = CollectionPosition(index, static_cast<LONG>(attrs.size()), &position, L"attributes");
    if (FAILED(hr)) return hr;
    // Positions are counted from 1: with 3 attributes, position 3 reads attrs[2].
    // CollectionPosition has to keep to 1 up to the size, since the vector is read without a
    // further test.
    return HandOutAttribute(attrs[static_cast<size_t>(position - 1)], item);
  });
}

// Finds an attribute by name and narrows it to the wrapper class W. Callers follow the result
// without testing it, so both asserts below must leave the function when they fail. They are kept
// apart so that the client learns whether the name is unknown or the attribute is of another kind.
template <class W>
W* STEPAttributes::FindAttributeSub(BSTR name) const {
  const CString text = UTIL::ConvBstrToStr(name);
  STEPAttributesIF& owner = Owner();
  // The entity name only serves the two messages, yet it is read before the search, so the owner
  // has to have an instance even when the attribute exists.
  const CString entity = owner.GetInstance()->GetEntName();
  STPIF::Attr* attr = owner.FindAttribute(text);
  GE3D_ASSERT_AT(
      attr != nullptr, L"attr",
      CString(L"No attributes found with the specified name \"") + text + L"\" in the instance \"" + entity + L"\".",
      "FindAttributeSub");
  // With W as STPIF::Attr this cast succeeds for whatever was found, which is how Attribute takes
  // an attribute of any kind.
  auto* attr2 = dynamic_cast<W*>(attr);
  GE3D_ASSERT_AT(
      attr2 != nullptr, L"attr2",
      CString(L"The attribute \"") + text + L"\" in the instance \"" + entity + L"\" is not of the expected type.",
      "FindAttributeSub");
  return attr2;
}

HRESULT STEPAttributes::Attribute(BSTR name, ISTEPAttribute** attribute) {
  if (attribute == nullptr) return E_POINTER;
  *attribute = nullptr;
  return Guard([&] {
    HandOutAttribute(FindAttributeSub<STPIF::Attr>(name), attribute);
    return S_OK;
  });
}

template <class W, class I>
HRESULT STEPAttributes::AttributeAs(BSTR name, REFIID iid, I** attribute) {
  if (attribute == nullptr) return E_POINTER;
  *attribute = nullptr;
  return Guard([&] {
    HandOutTwin(FindAttributeSub<W>(name)->ComGetComObject(), iid, attribute);
    return S_OK;
  });
}

HRESULT STEPAttributes::AttributeAsBool(BSTR name, ISTEPAttributeBool** attribute) {
  return AttributeAs<STPIF::AttrBool>(name, IID_ISTEPAttributeBool, attribute);
}
HRESULT STEPAttributes::AttributeAsInt(BSTR name, ISTEPAttributeInt** attribute) {
  return AttributeAs<STPIF::AttrInt>(name, IID_ISTEPAttributeInt, attribute);
}
HRESULT STEPAttributes::AttributeAsLogical(BSTR name, ISTEPAttributeLogical** attribute) {
  return AttributeAs<STPIF::AttrLogical>(name, IID_ISTEPAttributeLogical, attribute);
}
HRESULT STEPAttributes::AttributeAsReal(BSTR name, ISTEPAttributeReal** attribute) {
  return AttributeAs<STPIF::AttrReal>(name, IID_ISTEPAttributeReal, attribute);
}
HRESULT STEPAttributes::AttributeAsStr(BSTR name, ISTEPAttributeStr** attribute) {
  return AttributeAs<STPIF::AttrStr>(name, IID_ISTEPAttributeStr, attribute);
}
HRESULT STEPAttributes::AttributeAsEnum(BSTR name, ISTEPAttributeEnum** attribute) {
  return AttributeAs<STPIF::AttrEnum>(name, IID_ISTEPAttributeEnum, attribute);
}
HRESULT STEPAttributes::AttributeAsInst(BSTR name, ISTEPAttributeInst** attribute) {
  return AttributeAs<STPIF::AttrInst>(name, IID_ISTEPAttributeInst, attribute);
}
HRESULT STEPAttributes::AttributeAsBinary(BSTR name, ISTEPAttributeBinary** attribute) {
  return AttributeAs<STPIF::AttrBinary>(name, IID_ISTEPAttributeBinary, attribute);
}
HRESULT STEPAttributes::AttributeAsSelect(BSTR name, ISTEPAttributeSelect** attribute) {
  return AttributeAs<STPIF::AttrSelect>(name, IID_ISTEPAttributeSelect, attribute);
}
HRESULT STEPAttributes::AttributeAsAggregate(BSTR name, ISTEPAttributeAggregate** attribute) {
  return AttributeAs<STPIF::AttrAggr>(name, IID_ISTEPAttributeAggregate, attribute);
}

// ---- Factory ----

ComTwinA* MakeComAttrTwin(ComTwinKind kind) {
  // In each case the class, the CLSID and the interface id have to belong together. All ids have
  // the same C++ type, so a mixed-up pair compiles and fails only when a client asks for the
  // interface.
  switch (kind) {
    case ComTwinKind::STEPAttributeBool:
      return Create<STEPAttributeBool>(CLSID_STEPAttributeBool, IID_ISTEPAttributeBool);
    case ComTwinKind::STEPAttributeInt:
      return Create<STEPAttributeInt>(CLSID_STEPAttributeInt, IID_ISTEPAttributeInt);
    case ComTwinKind::STEPAttributeLogical:
      return Create<STEPAttributeLogical>(CLSID_STEPAttributeLogical, IID_ISTEPAttributeLogical);
    case ComTwinKind::STEPAttributeReal:
      return Create<STEPAttributeReal>(CLSID_STEPAttributeReal, IID_ISTEPAttributeReal);
    case ComTwinKind::STEPAttributeStr:
      return Create<STEPAttributeStr>(CLSID_STEPAttributeStr, IID_ISTEPAttributeStr);
    case ComTwinKind::STEPAttributeEnum:
      return Create<STEPAttributeEnum>(CLSID_STEPAttributeEnum, IID_ISTEPAttributeEnum);
    case ComTwinKind::STEPAttributeInst:
      return Create<STEPAttributeInst>(CLSID_STEPAttributeInst, IID_ISTEPAttributeInst);
    case ComTwinKind::STEPAttributeBinary:
      return Create<STEPAttributeBinary>(CLSID_STEPAttributeBinary, IID_ISTEPAttributeBinary);
    case ComTwinKind::STEPAttributeSelect:
      return Create<STEPAttributeSelect>(CLSID_STEPAttributeSelect, IID_ISTEPAttributeSelect);
    case ComTwinKind::STEPAttributeAggregate:
      return Create<STEPAttributeAggregate>(CLSID_STEPAttributeAggregate, IID_ISTEPAttributeAggregate);
    default:
      // Callers have to expect null for a kind that is no attribute.
      return nullptr;
  }
}

}  // namespace LibComServer
