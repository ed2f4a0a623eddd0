// The small automation objects of a document's questions: its utility (Utility: command pane and progress bar),
// its editor (Editor), the point values (GePoint2d, GePoint3d), the prompt options (PromptOptions,
// PromptIntegerOptions ... PromptPointOptions) and the prompt results (PromptResult, PromptIntegerResult ...
// PromptPointResult).
//
// The utility and the editor forward to the document's side (UtilityIF, EditorIF); one a client made through a
// class object is never bound and fails with "This object is not bound to a document.". Points, options and
// results are plain values kept by the object itself.
//
// Objects handed out that nobody else holds (the editor's results, the points a getter makes when no point object
// stands behind its out pointer, as on the bus) belong to the object that made them and go with it.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/AutomationIF.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/TCoClass.h"
#include "LibComServer/generated/Interfaces.h"

namespace LibComServer {

// The objects one automation object made and handed out: made through their published class objects, destroyed
// with their maker.
class ComMadeObjects {
 public:
  // A new object of the class, kept; asserts as Create does when the class object is not published.
  template <class T>
  T* Make(REFCLSID clsid, REFIID iid) {
    T* object = Create<T>(clsid, iid);
    if (object) m_objects.emplace_back(object);
    return object;
  }
  size_t Count() const { return m_objects.size(); }

 private:
  std::vector<std::unique_ptr<ComObjectLife>> m_objects;
};

// A document's command pane and progress bar.
class Utility final : public TCoClass<IUtility>, public ComObjectHeld {
 public:
  Utility() : TCoClass(IID_IUtility) {}
  using TCoClass<IUtility>::Release;
  const char* GetCoClassName() override { return "Utility"; }

  void Bind(UtilityIF* utility) { m_utility = utility; }

  // One line in the command pane.
  HRESULT Prompt(BSTR message) override;
  HRESULT ProgressBarSetMessage(BSTR message) override;
  // The bar shows position / count.
  HRESULT ProgressBarSetPos(INT position, INT count) override;
  // Message "Ready", position 0.
  HRESULT ProgressBarClear() override;

 protected:
  void ReleaseHeld() override { TCoClass<IUtility>::Release(); }

 private:
  UtilityIF& Bound() const;
  UtilityIF* m_utility = nullptr;
};

// A document's editor. GetInteger asks the document (which answers without asking the user) and hands the answer
// out as a new PromptIntegerResult on every call; the other questions answer S_OK at once and write nothing.
class Editor final : public TCoClass<IEditor>, public ComObjectHeld {
 public:
  Editor() : TCoClass(IID_IEditor) {}
  using TCoClass<IEditor>::Release;
  const char* GetCoClassName() override { return "Editor"; }

  void Bind(EditorIF* editor) { m_editor = editor; }

  HRESULT GetPoint(IPromptPointOptions*, IPromptPointResult**) override { return S_OK; }
  // The options' message goes to the document; null options ask with no message.
  HRESULT GetInteger(IPromptIntegerOptions* options, IPromptIntegerResult** result) override;
  HRESULT GetDouble(IPromptDoubleOptions*, IPromptDoubleResult**) override { return S_OK; }
  HRESULT GetString(IPromptStringOptions*, IPromptResult**) override { return S_OK; }
  HRESULT GetKeywords(IPromptKeywordOptions*, IPromptResult**) override { return S_OK; }
  HRESULT GetEntity(IPromptEntityOptions*, IPromptEntityResult**) override { return S_OK; }

  // The number of results this editor has handed out (they live as long as it does).
  size_t CountResults() const { return m_results.Count(); }

 protected:
  void ReleaseHeld() override { TCoClass<IEditor>::Release(); }

 private:
  EditorIF& Bound() const;
  EditorIF* m_editor = nullptr;
  ComMadeObjects m_results;
};

// ---- Points ----

class GePoint2d final : public TCoClass<IGePoint2d> {
 public:
  GePoint2d() : TCoClass(IID_IGePoint2d) {}
  const char* GetCoClassName() override { return "GePoint2d"; }

  HRESULT get_x(DOUBLE* value) override;
  HRESULT put_x(DOUBLE value) override;
  HRESULT get_y(DOUBLE* value) override;
  HRESULT put_y(DOUBLE value) override;

 private:
  double m_x = 0.0;
  double m_y = 0.0;
};

class GePoint3d final : public TCoClass<IGePoint3d> {
 public:
  GePoint3d() : TCoClass(IID_IGePoint3d) {}
  const char* GetCoClassName() override { return "GePoint3d"; }

  HRESULT get_x(DOUBLE* value) override;
  HRESULT put_x(DOUBLE value) override;
  HRESULT get_y(DOUBLE* value) override;
  HRESULT put_y(DOUBLE value) override;
  HRESULT get_z(DOUBLE* value) override;
  HRESULT put_z(DOUBLE value) override;

 private:
  GE3D::Point3d m_point;
};

// A point handed out through an IGePoint3d out pointer: written into the point object the pointer already
// designates (through its put x, y, z) or, with none there, into a new GePoint3d that the maker keeps.
HRESULT PointOut(const GE3D::Point3d& point, IGePoint3d** out, ComMadeObjects& made);
// A point read from an IGePoint3d through its getters; null is E_POINTER.
HRESULT PointIn(IGePoint3d* in, GE3D::Point3d& point);

// ---- Prompt options ----

// The message and keywords of every kind of prompt options. put Keywords appends the texts of an array of texts
// to the list, which is never emptied; a value of any other type changes nothing.
template <class I>
class TPromptOptions : public TCoClass<I> {
 public:
  explicit TPromptOptions(REFIID iid) : TCoClass<I>(iid) {}

  HRESULT get_Message(BSTR* value) override;
  HRESULT put_Message(BSTR value) override;
  HRESULT get_Keywords(VARIANT* array) override;
  HRESULT put_Keywords(const VARIANT& value) override;

  const CString& Message() const { return m_message; }
  const std::vector<CString>& Keywords() const { return m_keywords; }

 private:
  CString m_message;
  std::vector<CString> m_keywords;
};

// The switch of a default value (or base point): set only by VARIANT_TRUE (-1), every other value clears it.
HRESULT SwitchOut(bool stored, VARIANT_BOOL* value);
void SwitchIn(VARIANT_BOOL value, bool& stored);

// Options with a default value of type V as the interface passes it (INT, DOUBLE or BSTR, kept as CString).
template <class I, class V>
class TDefaultOptions : public TPromptOptions<I> {
 public:
  explicit TDefaultOptions(REFIID iid) : TPromptOptions<I>(iid) {}

  HRESULT get_UseDefaultValue(VARIANT_BOOL* value) override { return SwitchOut(m_useDefault, value); }
  HRESULT put_UseDefaultValue(VARIANT_BOOL value) override {
    SwitchIn(value, m_useDefault);
    return S_OK;
  }
  HRESULT get_DefaultValue(V* value) override { return ValueOut(m_default, value); }
  HRESULT put_DefaultValue(V value) override { return ValueIn(value, m_default); }

 protected:
  using Stored = std::conditional_t<std::is_same_v<V, BSTR>, CString, V>;
  // Numbers as they are; texts as new BSTR copies, inside the error pattern.
  HRESULT ValueOut(const Stored& stored, V* value) {
    if (value == nullptr) return E_POINTER;
    if constexpr (std::is_same_v<V, BSTR>) {
      return this->Guard([&] { return UTIL::ConvStrToBstr(stored, value); });
    } else {
      *value = stored;
      return S_OK;
    }
  }
  HRESULT ValueIn(V value, Stored& stored) {
    if constexpr (std::is_same_v<V, BSTR>) {
      return this->Guard([&] {
        stored = UTIL::ConvBstrToStr(value);
        return S_OK;
      });
    } else {
      stored = value;
      return S_OK;
    }
  }

 private:
  bool m_useDefault = false;
  Stored m_default{};
};

// Options with a default value and limits, which no member checks against each other.
template <class I, class V>
class TLimitOptions : public TDefaultOptions<I, V> {
 public:
  explicit TLimitOptions(REFIID iid) : TDefaultOptions<I, V>(iid) {}

  HRESULT get_UpperLimit(V* value) override { return this->ValueOut(m_upper, value); }
  HRESULT put_UpperLimit(V value) override { return this->ValueIn(value, m_upper); }
  HRESULT get_LowerLimit(V* value) override { return this->ValueOut(m_lower, value); }
  HRESULT put_LowerLimit(V value) override { return this->ValueIn(value, m_lower); }

 private:
  V m_upper{};
  V m_lower{};
};

class PromptOptions final : public TPromptOptions<IPromptOptions> {
 public:
  PromptOptions() : TPromptOptions(IID_IPromptOptions) {}
  const char* GetCoClassName() override { return "PromptOptions"; }
};

class PromptIntegerOptions final : public TLimitOptions<IPromptIntegerOptions, INT> {
 public:
  PromptIntegerOptions() : TLimitOptions(IID_IPromptIntegerOptions) {}
  const char* GetCoClassName() override { return "PromptIntegerOptions"; }
};

class PromptDoubleOptions final : public TLimitOptions<IPromptDoubleOptions, DOUBLE> {
 public:
  PromptDoubleOptions() : TLimitOptions(IID_IPromptDoubleOptions) {}
  const char* GetCoClassName() override { return "PromptDoubleOptions"; }
};

class PromptStringOptions final : public TDefaultOptions<IPromptStringOptions, BSTR> {
 public:
  PromptStringOptions() : TDefaultOptions(IID_IPromptStringOptions) {}
  const char* GetCoClassName() override { return "PromptStringOptions"; }
};

class PromptKeywordOptions final : public TDefaultOptions<IPromptKeywordOptions, BSTR> {
 public:
  PromptKeywordOptions() : TDefaultOptions(IID_IPromptKeywordOptions) {}
  const char* GetCoClassName() override { return "PromptKeywordOptions"; }
};

class PromptEntityOptions final : public TPromptOptions<IPromptEntityOptions> {
 public:
  PromptEntityOptions() : TPromptOptions(IID_IPromptEntityOptions) {}
  const char* GetCoClassName() override { return "PromptEntityOptions"; }
};

class PromptPointOptions final : public TPromptOptions<IPromptPointOptions> {
 public:
  PromptPointOptions() : TPromptOptions(IID_IPromptPointOptions) {}
  const char* GetCoClassName() override { return "PromptPointOptions"; }

  HRESULT get_UseBasePoint(VARIANT_BOOL* value) override { return SwitchOut(m_useBasePoint, value); }
  HRESULT put_UseBasePoint(VARIANT_BOOL value) override {
    SwitchIn(value, m_useBasePoint);
    return S_OK;
  }
  // Into the point object behind the out pointer, or a new GePoint3d this object keeps.
  HRESULT get_BasePoint(IGePoint3d** value) override;
  HRESULT put_BasePoint(IGePoint3d* value) override;

 private:
  bool m_useBasePoint = false;
  GE3D::Point3d m_basePoint;
  ComMadeObjects m_points;
};

// ---- Prompt results ----

template <class I>
class TPromptResult : public TCoClass<I> {
 public:
  explicit TPromptResult(REFIID iid) : TCoClass<I>(iid) {}

  HRESULT get_StringResult(BSTR* value) override;
  HRESULT put_StringResult(BSTR value) override;

  void SetStringResult(const CString& text) { m_text = text; }

 private:
  CString m_text;
};

class PromptResult final : public TPromptResult<IPromptResult> {
 public:
  PromptResult() : TPromptResult(IID_IPromptResult) {}
  const char* GetCoClassName() override { return "PromptResult"; }
};

// A result with a number as Value.
template <class I, class V>
class TNumberResult : public TPromptResult<I> {
 public:
  explicit TNumberResult(REFIID iid) : TPromptResult<I>(iid) {}

  HRESULT get_Value(V* value) override {
    if (value == nullptr) return E_POINTER;
    *value = m_value;
    return S_OK;
  }
  HRESULT put_Value(V value) override {
    m_value = value;
    return S_OK;
  }

 private:
  V m_value{};
};

class PromptIntegerResult final : public TNumberResult<IPromptIntegerResult, INT> {
 public:
  PromptIntegerResult() : TNumberResult(IID_IPromptIntegerResult) {}
  const char* GetCoClassName() override { return "PromptIntegerResult"; }
};

class PromptDoubleResult final : public TNumberResult<IPromptDoubleResult, DOUBLE> {
 public:
  PromptDoubleResult() : TNumberResult(IID_IPromptDoubleResult) {}
  const char* GetCoClassName() override { return "PromptDoubleResult"; }
};

// Holds an instance object without a reference of its own, by its handle: once that object is gone, Value is
// null.
class PromptEntityResult final : public TPromptResult<IPromptEntityResult> {
 public:
  PromptEntityResult() : TPromptResult(IID_IPromptEntityResult) {}
  const char* GetCoClassName() override { return "PromptEntityResult"; }

  HRESULT get_Value(ISTEPInstance** value) override;
  HRESULT put_Value(ISTEPInstance* value) override;

 private:
  ComHandle m_instance{};
};

class PromptPointResult final : public TCoClass<IPromptPointResult> {
 public:
  PromptPointResult() : TCoClass(IID_IPromptPointResult) {}
  const char* GetCoClassName() override { return "PromptPointResult"; }

  // Into the point object behind the out pointer, or a new GePoint3d this object keeps.
  HRESULT get_Value(IGePoint3d** value) override;
  HRESULT put_Value(IGePoint3d* value) override;

  // The result text, outside the interface.
  const CString& ResultText() const { return m_text; }
  void SetResultText(const CString& text) { m_text = text; }

 private:
  GE3D::Point3d m_point;
  CString m_text;
  ComMadeObjects m_points;
};

// Installs the class makers of the utility, the editor, the points, the options and the results.
void InstallComPromptClassMakers();

}  // namespace LibComServer
