// The utility, the editor, the points, the prompt options and the prompt results.
#include "LibComServer/CoEditor.h"

namespace LibComServer {

namespace {

// Gives automation clients a document's prompts and progress bar, together with the point, option
// and result objects that prompts use. The methods of Utility and Editor do their work inside
// Guard and reach the document through Bound, which throws when no open document stands behind the
// object. GetInteger takes the message from an options object, asks through EditorIF and hands
// back a newly made result object. Points cross the interface through PointOut and PointIn, which
// copy coordinates instead of sharing them. InstallComPromptClassMakers registers the makers of
// these classes by name.
HRESULT NumberOut(double stored, DOUBLE* value) {
  if (value == nullptr) return E_POINTER;
  *value = stored;
  return S_OK;
}

}  // namespace

// ---- Utility ----

UtilityIF& Utility::Bound() const {
  // An object that was made but never bound has no owner, so this test must come before the call
  // through m_utility.
  if (m_utility == nullptr) throw GE3D::Exception(L"This object is not bound to a document.");
  // An empty description means the document is open; other text becomes the message of the
  // exception. It is asked anew on each call, since a client can hold this object longer than the
  // document stays open.
  if (const CString closed = m_utility->CoComIF_DescribeClosed(); !closed.IsEmpty()) throw GE3D::Exception(closed);
  return *m_utility;
}

HRESULT Utility::Prompt(BSTR message) {
  // Bound throws, so it is called inside the lambda; outside it the exception would pass straight
  // to the COM caller.
  return Guard([&] {
    Bound().CoComIF_Prompt(UTIL::ConvBstrToStr(message));
    return S_OK;
  });
}

HRESULT Utility::ProgressBarSetMessage(BSTR message) {
  return Guard([&] {
    Bound().CoComIF_ProgressBarSetMessage(UTIL::ConvBstrToStr(message));
    return S_OK;
  });
}

HRESULT Utility::ProgressBarSetPos(INT position, INT count) {
  return Guard([&] {
    Bound().CoComIF_ProgressBarSetPos(position, count);
    return S_OK;
  });
}

HRESULT Utility::ProgressBarClear() {
  return Guard([&] {
    Bound().CoComIF_ProgressBarClear();
    return S_OK;
  });
}

// ---- Editor ----

EditorIF& Editor::Bound() const {
  if (m_editor == nullptr) throw GE3D::Exception(L"This object is not bound to a document.");
  if (const CString closed = m_editor->CoComIF_DescribeClosed(); !closed.IsEmpty()) throw GE3D::Exception(closed);
  return *m_editor;
}

HRESULT Editor::GetInteger(IPromptIntegerOptions* options, IPromptIntegerResult** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return Guard([&] {
    // Checked before the options are read, so a closed document is reported without a call into
    // the client's object.
    EditorIF& editor = Bound();
    CString message;
    // With no options, or when get_Message fails, the editor is asked with an empty message.
    if (options != nullptr) {
      BSTR text = nullptr;
      if (SUCCEEDED(options->get_Message(&text))) message = UTIL::ConvBstrToStr(text);
      // The string from get_Message belongs to this caller. SysFreeString accepts null, so a
      // failed call that left text unset needs no branch of its own.
      SysFreeString(text);
    }
    const std::unique_ptr<PromptIntegerAnswer> answer = editor.CoComIF_GetInteger(message);
    auto* made = m_results.Make<PromptIntegerResult>(CLSID_PromptIntegerResult, IID_IPromptIntegerResult);
    // Without an answer the client still gets a result object, holding the value and text it was
    // constructed with.
    if (answer) {
      made->put_Value(answer->m_value);
      made->SetStringResult(answer->m_text);
    }
    return made->QueryInterface(IID_IPromptIntegerResult, reinterpret_cast<void**>(result));
  });
}

// ---- Points ----

HRESULT GePoint2d::get_x(DOUBLE* value) { return NumberOut(m_x, value); }
HRESULT GePoint2d::put_x(DOUBLE value) {
  m_x = value;
  return S_OK;
}
HRESULT GePoint2d::get_y(DOUBLE* value) { return NumberOut(m_y, value); }
HRESULT GePoint2d::put_y(DOUBLE value) {
  m_y = value;
  return S_OK;
}

HRESULT GePoint3d::get_x(DOUBLE* value) { return NumberOut(m_point.x, value); }
HRESULT GePoint3d::put_x(DOUBLE value) {
  m_point.x = value;
  return S_OK;
}
HRESULT GePoint3d::get_y(DOUBLE* value) { return NumberOut(m_point.y, value); }
HRESULT GePoint3d::put_y(DOUBLE value) {
  m_point.y = value;
  return S_OK;
}
HRESULT GePoint3d::get_z(DOUBLE* value) { return NumberOut(m_point.z, value); }
HRESULT GePoint3d::put_z(DOUBLE value) {
  m_point.z = value;
  return S_OK;
}

// The out pointer is read as well as written: null asks for a new point, while a point already in
// it is filled in place. An uninitialised pointer would be taken for an object and called.
HRESULT PointOut(const GE3D::Point3d& point, IGePoint3d** out, ComMadeObjects& made) {
  if (out == nullptr) return E_POINTER;
  if (*out == nullptr) {
    auto* fresh = made.Make<GePoint3d>(CLSID_GePoint3d, IID_IGePoint3d);
    fresh->put_x(point.x);
    fresh->put_y(point.y);
    fresh->put_z(point.z);
    *out = fresh;  // kept by its maker: no reference added
    return S_OK;
  }
  // The first failing put stops the copy: if put_y fails, x is already changed and z is not.
  IGePoint3d* target = *out;
  HRESULT hr = target->put_x(point.x);
  if (SUCCEEDED(hr)) hr = target->put_y(point.y);
  if (SUCCEEDED(hr)) hr = target->put_z(point.z);
  return hr;
}

HRESULT PointIn(IGePoint3d* in, GE3D::Point3d& point) {
  if (in == nullptr) return E_POINTER;
  // Each get can fail, so the reads go to a local first. If x is read as 1 and get_y then fails,
  // point keeps its earlier x, y and z.
  GE3D::Point3d read;
  HRESULT hr = in->get_x(&read.x);
  if (SUCCEEDED(hr)) hr = in->get_y(&read.y);
  if (SUCCEEDED(hr)) hr = in->get_z(&read.z);
  if (SUCCEEDED(hr)) point = read;  // all three or nothing
  return hr;
}

// ---- Prompt options ----

HRESULT SwitchOut(bool stored, VARIANT_BOOL* value) {
  if (value == nullptr) return E_POINTER;
  *value = stored ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

void SwitchIn(VARIANT_BOOL value, bool& stored) { stored = value == VARIANT_TRUE; }

template <class I>
HRESULT TPromptOptions<I>::get_Message(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  return this->Guard([&] { return UTIL::ConvStrToBstr(m_message, value); });
}

template <class I>
HRESULT TPromptOptions<I>::put_Message(BSTR value) {
  return this->Guard([&] {
    m_message = UTIL::ConvBstrToStr(value);
    return S_OK;
  });
}

template <class I>
HRESULT TPromptOptions<I>::get_Keywords(VARIANT* array) {
  if (array == nullptr) return E_POINTER;
  return this->Guard([&] { return UTIL::ConvStrsToVariant(m_keywords, array); });
}

template <class I>
HRESULT TPromptOptions<I>::put_Keywords(const VARIANT& value) {
  return this->Guard([&] {
    // Read into a copy, so an array that cannot be read whole leaves the list as it was.
    std::vector<CString> keywords = m_keywords;
    const HRESULT hr = UTIL::ConvAsStrs(value, keywords);
    if (SUCCEEDED(hr)) m_keywords = std::move(keywords);
    return hr;
  });
}

// The bodies of the template's members are in this file, so other files can link only to the
// interfaces instantiated here. A new options interface needs its own line.
template class TPromptOptions<IPromptOptions>;
template class TPromptOptions<IPromptIntegerOptions>;
template class TPromptOptions<IPromptDoubleOptions>;
template class TPromptOptions<IPromptStringOptions>;
template class TPromptOptions<IPromptKeywordOptions>;
template class TPromptOptions<IPromptEntityOptions>;
template class TPromptOptions<IPromptPointOptions>;

HRESULT PromptPointOptions::get_BasePoint(IGePoint3d** value) {
  // The coordinates are copied out, so a client that changes the point it received moves the base
  // point only by calling put_BasePoint. A point made for the client is kept in m_points.
  return Guard([&] { return PointOut(m_basePoint, value, m_points); });
}

HRESULT PromptPointOptions::put_BasePoint(IGePoint3d* value) {
  return Guard([&] { return PointIn(value, m_basePoint); });
}

// ---- Prompt results ----

template <class I>
HRESULT TPromptResult<I>::get_StringResult(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  return this->Guard([&] { return UTIL::ConvStrToBstr(m_text, value); });
}

template <class I>
HRESULT TPromptResult<I>::put_StringResult(BSTR value) {
  return this->Guard([&] {
    m_text = UTIL::ConvBstrToStr(value);
    return S_OK;
  });
}

// As with the options, an interface that uses these bodies has to be instantiated here.
template class TPromptResult<IPromptResult>;
template class TPromptResult<IPromptIntegerResult>;
template class TPromptResult<IPromptDoubleResult>;
template class TPromptResult<IPromptEntityResult>;

HRESULT PromptEntityResult::get_Value(ISTEPInstance** value) {
  if (value == nullptr) return E_POINTER;
  *value = dynamic_cast<ISTEPInstance*>(FindComObject(m_instance));  // no reference added
  return S_OK;
}

HRESULT PromptEntityResult::put_Value(ISTEPInstance* value) {
  // The instance is remembered by handle, not by a counted reference. get_Value looks the handle
  // up on each call and gives null with S_OK when that yields no ISTEPInstance.
  const ComObjectLife* life = ComObjectOf(value);
  m_instance = life ? life->Handle() : ComHandle{};
  return S_OK;
}

HRESULT PromptPointResult::get_Value(IGePoint3d** value) {
  return Guard([&] { return PointOut(m_point, value, m_points); });
}

HRESULT PromptPointResult::put_Value(IGePoint3d* value) {
  return Guard([&] { return PointIn(value, m_point); });
}

// ---- Class makers ----

namespace {

// The lambda captures nothing and calls new each time, so T needs a default constructor.
template <class T>
void InstallMaker(const wchar_t* coclass) {
  SetComClassMaker(CString(coclass), [] { return static_cast<IDispatch*>(new T()); });
}

}  // namespace

// For Utility and Editor the maker alone is not enough: their calls throw from Bound until Bind
// has given them an owner.
void InstallComPromptClassMakers() {
  InstallMaker<Utility>(L"Utility");
  InstallMaker<Editor>(L"Editor");
  InstallMaker<GePoint2d>(L"GePoint2d");
  InstallMaker<GePoint3d>(L"GePoint3d");
  InstallMaker<PromptOptions>(L"PromptOptions");
  InstallMaker<PromptIntegerOptions>(L"PromptIntegerOptions");
  InstallMaker<PromptDoubleOptions>(L"PromptDoubleOptions");
  InstallMaker<PromptStringOptions>(L"PromptStringOptions");
  InstallMaker<PromptKeywordOptions>(L"PromptKeywordOptions");
  InstallMaker<PromptEntityOptions>(L"PromptEntityOptions");
  InstallMaker<PromptPointOptions>(L"PromptPointOptions");
  InstallMaker<PromptResult>(L"PromptResult");
  InstallMaker<PromptIntegerResult>(L"PromptIntegerResult");
  InstallMaker<PromptDoubleResult>(L"PromptDoubleResult");
  InstallMaker<PromptEntityResult>(L"PromptEntityResult");
  InstallMaker<PromptPointResult>(L"PromptPointResult");
}

}  // namespace LibComServer
