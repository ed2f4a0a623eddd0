// The utility, the editor, the points, the prompt options and the prompt results with their class objects
// published, as while the program serves automation: every class made through its class object with its type
// information; the switches set only by -1; keywords that only ever grow; points handed out into the caller's
// point object or, with none there, a new one; the editor's new result per question; unbound objects failing
// with their message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoEditor.h"
#include "LibComServer/CoSTEPDocument.h"
#include "LibComServer/TypeLibrary.h"
#include "PaneApplication.h"
#include "VariantValues.h"

namespace {

using namespace LibComServer;
using Testing::BstrArg;

// The document's side of the editor and the utility, recording what it was asked.
class StandInDocument final : public EditorIF, public UtilityIF {
 public:
  // The answer is a fixed 5 whatever the question, so a 5 read from a result must have come from
  // here. The prompt goes into the log after the name; an empty prompt leaves "GetInteger " with
  // its trailing blank, and the expected logs below spell that blank out.
  std::unique_ptr<PromptIntegerAnswer> CoComIF_GetInteger(const CString& prompt) override {
    calls.push_back("GetInteger " + Narrow(prompt));
    return std::make_unique<PromptIntegerAnswer>(5);
  }
  // This question and the others built on Unexpected are ones the editor is expected to answer
  // without asking its document. Reaching one adds an entry to the log, which the comparison of
  // its size then shows.
  std::unique_ptr<PromptPointAnswer> CoComIF_GetPoint(const CString&) override {
    return Unexpected<PromptPointAnswer>();
  }
  std::unique_ptr<PromptDoubleAnswer> CoComIF_GetDouble(const CString&) override {
    return Unexpected<PromptDoubleAnswer>();
  }
  std::unique_ptr<PromptAnswer> CoComIF_GetString(const CString&) override { return Unexpected<PromptAnswer>(); }
  std::unique_ptr<PromptAnswer> CoComIF_GetKeywords(const CString&) override { return Unexpected<PromptAnswer>(); }
  std::unique_ptr<PromptEntityAnswer> CoComIF_GetEntity(const CString&) override {
    return Unexpected<PromptEntityAnswer>();
  }
  void CoComIF_Prompt(const CString& message) override { calls.push_back("Prompt " + Narrow(message)); }
  void CoComIF_ProgressBarSetMessage(const CString& message) override {
    calls.push_back("SetMessage " + Narrow(message));
  }
  void CoComIF_ProgressBarSetPos(std::int32_t position, std::int32_t count) override {
    calls.push_back("SetPos " + std::to_string(position) + " " + std::to_string(count));
  }
  void CoComIF_ProgressBarClear() override { calls.push_back("Clear"); }

  // One list for both interfaces, in order of arrival, so a single comparison checks the names,
  // the arguments and the sequence of the calls.
  std::vector<std::string> calls;

 private:
  // The conversion to CStringA goes through the ANSI code page, so prompts compared through this
  // log are best kept to ASCII. The std::string is built before the temporary goes, so the
  // returned text stands on its own.
  static std::string Narrow(const CString& text) { return CStringA(text).GetString(); }
  template <class T>
  std::unique_ptr<T> Unexpected() {
    // The entry in the log reports the call; the answer is still a real object, so a caller that
    // reads it fails on the log and not on a null pointer.
    calls.push_back("unexpected question");
    return std::make_unique<T>();
  }
};

// googletest builds a new fixture for each test, so the lines in the pane start empty every time.
// The members exist before SetUp and outlast TearDown, which keeps the pane registered as the
// application during both.
class PromptObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // The makers go in before the initialisation and are taken out after the uninitialisation, in
    // mirrored order. If the assertion fails, googletest skips the test body but still runs
    // TearDown.
    InstallComClassMakers();
    ASSERT_EQ(S_OK, CoEXEInitialize());
  }
  void TearDown() override {
    CoEXEUninitialize();
    // The makers are set outside the fixture and would outlive it. Going through the type
    // library's own list of classes clears them without a second list of names to keep in step.
    for (const TypeCoClass& coclass : TypeLibrary::Get().m_coclasses) SetComClassMaker(coclass.name, nullptr);
  }
  // Reading the error information also takes it away, which is how ComApplicationScope clears it.
  // A second call without a new failure therefore gives "(none)", and a text left by an earlier
  // case cannot satisfy a later one.
  static CString Description() {
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    return info ? info->description : CString(L"(none)");
  }
  // Takes over the string: the text is copied out first, then the BSTR is freed. The caller must
  // not use its pointer again until another getter has filled it, which is why the tests can reuse
  // one BSTR variable.
  static CString TextOf(BSTR text) {
    CString value = UTIL::ConvBstrToStr(text);
    SysFreeString(text);
    return value;
  }
  static double X(IGePoint3d* point) {
    // Starts at a value no test stores in a point, so a getter that returns S_OK without writing
    // shows up as -1 and not as a plausible 0. Coordinates does the same for its three values.
    double value = -1;
    EXPECT_EQ(S_OK, point->get_x(&value));
    return value;
  }
  static std::vector<double> Coordinates(IGePoint3d* point) {
    std::vector<double> xyz(3, -1.0);
    EXPECT_EQ(S_OK, point->get_x(&xyz[0]));
    EXPECT_EQ(S_OK, point->get_y(&xyz[1]));
    EXPECT_EQ(S_OK, point->get_z(&xyz[2]));
    return xyz;
  }

  // Must stay declared before m_scope. Members are destroyed in reverse order, so the scope puts
  // the previous application back while the pane it had registered still exists.
  Testing::PaneApplication m_pane;
  Testing::ComApplicationScope m_scope{&m_pane};
};

TEST_F(PromptObjects, EveryClassIsMadeThroughItsClassObjectWithItsTypeInformation) {
  const struct {
    const wchar_t* coclass;
    const char* name;
  } classes[] = {{L"Utility", "Utility"},
                 {L"Editor", "Editor"},
                 {L"GePoint2d", "GePoint2d"},
                 {L"GePoint3d", "GePoint3d"},
                 {L"PromptOptions", "PromptOptions"},
                 {L"PromptIntegerOptions", "PromptIntegerOptions"},
                 {L"PromptDoubleOptions", "PromptDoubleOptions"},
                 {L"PromptStringOptions", "PromptStringOptions"},
                 {L"PromptKeywordOptions", "PromptKeywordOptions"},
                 {L"PromptEntityOptions", "PromptEntityOptions"},
                 {L"PromptPointOptions", "PromptPointOptions"},
                 {L"PromptResult", "PromptResult"},
                 {L"PromptIntegerResult", "PromptIntegerResult"},
                 {L"PromptDoubleResult", "PromptDoubleResult"},
                 {L"PromptEntityResult", "PromptEntityResult"},
                 {L"PromptPointResult", "PromptPointResult"}};
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    const Register* entry = ComRegistry::Get().Find(CString(c.coclass));
    // Fatal because the entry is dereferenced on the next line; one class absent from the registry
    // ends the whole test, and the trace names it.
    ASSERT_NE(nullptr, entry);
    void* made = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(entry->m_clsid, nullptr, IID_IDispatch, &made));
    // The cast from void* is valid because IID_IDispatch was the interface asked for; a different
    // interface in the call would need a different cast here.
    auto* dispatch = static_cast<IDispatch*>(made);
    ComObjectLife* life = ComObjectOf(dispatch);
    ASSERT_NE(nullptr, life);
    EXPECT_STREQ(c.name, life->GetCoClassName());
    ITypeInfo* info = nullptr;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfo(0, 0, &info));
    EXPECT_NE(nullptr, info);
    // GetTypeInfo hands its caller a reference, given back here before the object itself is
    // destroyed.
    if (info) info->Release();
    DestroyComObject(dispatch);
  }
}

TEST_F(PromptObjects, PointsStartAtTheOriginAndKeepWhatIsPut) {
  GePoint2d flat;
  GePoint3d point;
  const struct {
    const char* coordinate;
    std::function<HRESULT(DOUBLE)> put;
    std::function<HRESULT(DOUBLE*)> get;
  } cases[] = {
      {"2d x", [&](DOUBLE v) { return flat.put_x(v); }, [&](DOUBLE* v) { return flat.get_x(v); }},
      {"2d y", [&](DOUBLE v) { return flat.put_y(v); }, [&](DOUBLE* v) { return flat.get_y(v); }},
      {"3d x", [&](DOUBLE v) { return point.put_x(v); }, [&](DOUBLE* v) { return point.get_x(v); }},
      {"3d y", [&](DOUBLE v) { return point.put_y(v); }, [&](DOUBLE* v) { return point.get_y(v); }},
      {"3d z", [&](DOUBLE v) { return point.put_z(v); }, [&](DOUBLE* v) { return point.get_z(v); }},
  };
  // The cases share the two points, so their order matters. After "3d x" has stored 1.5, "3d y"
  // must still read 0 at its start; a put that also wrote a later coordinate would fail there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coordinate);
    DOUBLE value = -1;
    EXPECT_EQ(S_OK, c.get(&value));
    EXPECT_EQ(0.0, value);
    EXPECT_EQ(S_OK, c.put(1.5));
    EXPECT_EQ(S_OK, c.get(&value));
    EXPECT_EQ(1.5, value);
    EXPECT_EQ(E_POINTER, c.get(nullptr));
  }
}

TEST_F(PromptObjects, SwitchesAreSetOnlyByMinusOne) {
  PromptIntegerOptions integer;
  PromptDoubleOptions real;
  PromptStringOptions text;
  PromptKeywordOptions keyword;
  PromptPointOptions point;
  const struct {
    const char* member;
    std::function<HRESULT(VARIANT_BOOL)> put;
    std::function<HRESULT(VARIANT_BOOL*)> get;
  } switches[] = {
      {"integer UseDefaultValue", [&](VARIANT_BOOL v) { return integer.put_UseDefaultValue(v); },
       [&](VARIANT_BOOL* v) { return integer.get_UseDefaultValue(v); }},
      {"double UseDefaultValue", [&](VARIANT_BOOL v) { return real.put_UseDefaultValue(v); },
       [&](VARIANT_BOOL* v) { return real.get_UseDefaultValue(v); }},
      {"string UseDefaultValue", [&](VARIANT_BOOL v) { return text.put_UseDefaultValue(v); },
       [&](VARIANT_BOOL* v) { return text.get_UseDefaultValue(v); }},
      {"keyword UseDefaultValue", [&](VARIANT_BOOL v) { return keyword.put_UseDefaultValue(v); },
       [&](VARIANT_BOOL* v) { return keyword.get_UseDefaultValue(v); }},
      {"point UseBasePoint", [&](VARIANT_BOOL v) { return point.put_UseBasePoint(v); },
       [&](VARIANT_BOOL* v) { return point.get_UseBasePoint(v); }},
  };
  // The value put and what is read afterwards; each step starts where the one before left the switch.
  const std::pair<VARIANT_BOOL, VARIANT_BOOL> steps[] = {
      {VARIANT_TRUE, VARIANT_TRUE}, {1, VARIANT_FALSE}, {VARIANT_TRUE, VARIANT_TRUE}, {0, VARIANT_FALSE}, {2, 0}};
  // The 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the first read proves that the
  // getter wrote. In the steps, 1 follows -1 and reads 0: it turns the switch off and does not
  // leave it alone. The 2 follows 0 and reads 0: it does not turn the switch on.
  for (const auto& s : switches) {
    SCOPED_TRACE(s.member);
    VARIANT_BOOL value = 7;
    EXPECT_EQ(S_OK, s.get(&value));
    EXPECT_EQ(VARIANT_FALSE, value);
    for (const auto& [put, read] : steps) {
      EXPECT_EQ(S_OK, s.put(put));
      EXPECT_EQ(S_OK, s.get(&value));
      EXPECT_EQ(read, value) << "after " << put;
    }
    EXPECT_EQ(E_POINTER, s.get(nullptr));
  }
}

TEST_F(PromptObjects, OptionsKeepTheirValuesAsTypedAndKeywordsOnlyGrow) {
  PromptIntegerOptions integer;
  INT number = -1;
  EXPECT_EQ(S_OK, integer.get_DefaultValue(&number));
  EXPECT_EQ(0, number);
  // Limits that contradict the default are kept: nothing checks them against each other.
  EXPECT_EQ(S_OK, integer.put_DefaultValue(50));
  EXPECT_EQ(S_OK, integer.put_LowerLimit(10));
  EXPECT_EQ(S_OK, integer.put_UpperLimit(-10));
  // Three different numbers, so a getter returning a neighbour's field is caught. All three are
  // read after the last put, which also shows that no put altered another value.
  const std::pair<HRESULT (PromptIntegerOptions::*)(INT*), INT> integers[] = {
      {&PromptIntegerOptions::get_DefaultValue, 50},
      {&PromptIntegerOptions::get_LowerLimit, 10},
      {&PromptIntegerOptions::get_UpperLimit, -10}};
  for (const auto& [get, expected] : integers) {
    EXPECT_EQ(S_OK, (integer.*get)(&number));
    EXPECT_EQ(expected, number);
  }
  PromptDoubleOptions real;
  EXPECT_EQ(S_OK, real.put_UpperLimit(2.5));
  DOUBLE upper = 0;
  EXPECT_EQ(S_OK, real.get_UpperLimit(&upper));
  EXPECT_EQ(2.5, upper);

  PromptStringOptions text;
  BSTR out = nullptr;
  EXPECT_EQ(S_OK, text.get_DefaultValue(&out));
  EXPECT_EQ(CString(), TextOf(out));
  // The accented letter shows that the text is kept as wide characters and not narrowed on the way
  // in or out.
  EXPECT_EQ(S_OK, text.put_DefaultValue(BstrArg(L"d\u00e9faut")));
  EXPECT_EQ(S_OK, text.get_DefaultValue(&out));
  EXPECT_EQ(CString(L"d\u00e9faut"), TextOf(out));
  EXPECT_EQ(S_OK, text.put_Message(BstrArg(L"Name?")));
  EXPECT_EQ(S_OK, text.get_Message(&out));
  EXPECT_EQ(CString(L"Name?"), TextOf(out));
  EXPECT_EQ(E_POINTER, text.get_Message(nullptr));

  // Keywords: two puts of one text each give both; other values and an empty array change nothing.
  PromptKeywordOptions keywords;
  VARIANT a;
  VARIANT b;
  VARIANT none;
  ASSERT_EQ(S_OK, UTIL::ConvStrsToVariant({L"A"}, &a));
  ASSERT_EQ(S_OK, UTIL::ConvStrsToVariant({L"B"}, &b));
  ASSERT_EQ(S_OK, UTIL::ConvStrsToVariant({}, &none));
  // The ignored values stand between A and B on purpose. Each of those puts still returns S_OK,
  // and the final list of A and B shows that none of them added an entry or emptied the list.
  EXPECT_EQ(S_OK, keywords.put_Keywords(a));
  EXPECT_EQ(S_OK, keywords.put_Keywords(Testing::Text(L"C")));
  EXPECT_EQ(S_OK, keywords.put_Keywords(Testing::Long(3)));
  EXPECT_EQ(S_OK, keywords.put_Keywords(none));
  EXPECT_EQ(S_OK, keywords.put_Keywords(b));
  VARIANT list;
  EXPECT_EQ(S_OK, keywords.get_Keywords(&list));
  std::vector<CString> read;
  EXPECT_EQ(S_OK, UTIL::ConvAsStrs(list, read));
  EXPECT_EQ((std::vector<CString>{L"A", L"B"}), read);
  EXPECT_EQ(E_POINTER, keywords.get_Keywords(nullptr));
  // A fresh object's list is an empty array.
  PromptEntityOptions entity;
  VARIANT empty;
  EXPECT_EQ(S_OK, entity.get_Keywords(&empty));
  // Checks the type as well as the content: a client receives a string array of length zero, not
  // an empty VARIANT.
  EXPECT_EQ(VT_ARRAY | VT_BSTR, empty.vt);
  // The vector still holds A and B from the read above; emptying it keeps the last check
  // independent of whether the conversion replaces or appends.
  read.clear();
  EXPECT_EQ(S_OK, UTIL::ConvAsStrs(empty, read));
  EXPECT_TRUE(read.empty());
}

TEST_F(PromptObjects, PointsGoIntoTheCallersPointObjectOrANewOne) {
  GePoint3d given;
  given.put_x(1);
  given.put_y(2);
  given.put_z(3);
  PromptPointOptions options;
  PromptPointResult result;
  const struct {
    const char* member;
    std::function<HRESULT(IGePoint3d*)> put;
    std::function<HRESULT(IGePoint3d**)> get;
  } cases[] = {
      {"BasePoint", [&](IGePoint3d* p) { return options.put_BasePoint(p); },
       [&](IGePoint3d** p) { return options.get_BasePoint(p); }},
      {"PromptPointResult.Value", [&](IGePoint3d* p) { return result.put_Value(p); },
       [&](IGePoint3d** p) { return result.get_Value(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // Nothing behind the out pointer (as over the bus): a new point holding the stored coordinates.
    IGePoint3d* made = nullptr;
    EXPECT_EQ(S_OK, c.get(&made));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Coordinates(made));
    EXPECT_STREQ("GePoint3d", ComObjectOf(made)->GetCoClassName());

    // Both cases put the same point, but each has its own holder, so the second case also starts
    // from 0, 0, 0.
    EXPECT_EQ(S_OK, c.put(&given));
    // The caller's own point object is written into and stays the one designated.
    GePoint3d target;
    // The out pointer is read as well as written: a getter finding a point here fills it in. A
    // caller must therefore set the variable to null or to a live point before the call.
    IGePoint3d* into = &target;
    EXPECT_EQ(S_OK, c.get(&into));
    EXPECT_EQ(static_cast<IGePoint3d*>(&target), into);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), Coordinates(&target));
    // Another new point for the next caller without one; the first keeps what it had.
    IGePoint3d* second = nullptr;
    EXPECT_EQ(S_OK, c.get(&second));
    ASSERT_NE(nullptr, second);
    EXPECT_NE(made, second);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), Coordinates(second));
    // The first point was made before the put and still reads 0, so a point handed out is not tied
    // to the holder's later values.
    EXPECT_EQ(0.0, X(made));

    // A null point is refused, unlike the null instance that the entity result accepts.
    EXPECT_EQ(E_POINTER, c.put(nullptr));
    EXPECT_EQ(E_POINTER, c.get(nullptr));
    EXPECT_EQ((std::vector<double>{1, 2, 3}), Coordinates(second));
  }
  // The text is set and read here through the C++ members, not through the StringResult property
  // that automation clients use.
  result.SetResultText(L"picked");
  EXPECT_EQ(CString(L"picked"), result.ResultText());
}

TEST_F(PromptObjects, ResultsStartEmptyAndTheEntityResultNeverHoldsAGoneInstance) {
  PromptIntegerResult integer;
  INT number = -1;
  EXPECT_EQ(S_OK, integer.get_Value(&number));
  EXPECT_EQ(0, number);
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, integer.get_StringResult(&text));
  EXPECT_EQ(CString(), TextOf(text));
  EXPECT_EQ(S_OK, integer.put_Value(-4));
  EXPECT_EQ(S_OK, integer.get_Value(&number));
  EXPECT_EQ(-4, number);
  PromptDoubleResult real;
  DOUBLE value = -1;
  EXPECT_EQ(S_OK, real.get_Value(&value));
  EXPECT_EQ(0.0, value);
  PromptResult plain;
  EXPECT_EQ(S_OK, plain.put_StringResult(BstrArg(L"yes")));
  EXPECT_EQ(S_OK, plain.get_StringResult(&text));
  EXPECT_EQ(CString(L"yes"), TextOf(text));

  PromptEntityResult entity;
  // A deliberately wrong, non-null address that is not dereferenced. It makes the null expected
  // next proof that the getter wrote to the variable.
  ISTEPInstance* held = reinterpret_cast<ISTEPInstance*>(&entity);
  EXPECT_EQ(S_OK, entity.get_Value(&held));
  EXPECT_EQ(nullptr, held);
  auto* instance = new STEPInstance();
  const LONG count = instance->RefCount();
  EXPECT_EQ(S_OK, entity.put_Value(instance));
  EXPECT_EQ(S_OK, entity.get_Value(&held));
  EXPECT_EQ(static_cast<ISTEPInstance*>(instance), held);
  EXPECT_EQ(count, instance->RefCount());  // taken in and handed out without a reference
  // The result took no reference, so it does not keep the instance alive. It is still holding the
  // instance when this destroys it, and the next read must give null and not the old address.
  DestroyComObject(instance);
  EXPECT_EQ(S_OK, entity.get_Value(&held));
  EXPECT_EQ(nullptr, held);
  EXPECT_EQ(S_OK, entity.put_Value(nullptr));
}

TEST_F(PromptObjects, TheEditorHandsOutANewIntegerResultOfFiveForEveryQuestion) {
  // Declared before the editor, which is bound to its address, so that it is destroyed after it.
  StandInDocument document;
  Editor editor;
  editor.Bind(&document);
  PromptIntegerOptions options;
  options.put_Message(BstrArg(L"How many?"));
  // The default of 9 is switched on, yet both results read 5: the document is passed the prompt
  // alone, and its answer decides the value.
  options.put_DefaultValue(9);
  options.put_UseDefaultValue(VARIANT_TRUE);
  IPromptIntegerResult* first = nullptr;
  IPromptIntegerResult* second = nullptr;
  ASSERT_EQ(S_OK, editor.GetInteger(&options, &first));
  // Null options are allowed and still put a question to the document, with an empty prompt.
  ASSERT_EQ(S_OK, editor.GetInteger(nullptr, &second));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  for (IPromptIntegerResult* result : {first, second}) {
    INT value = 0;
    EXPECT_EQ(S_OK, result->get_Value(&value));
    EXPECT_EQ(5, value);
    BSTR text = nullptr;
    EXPECT_EQ(S_OK, result->get_StringResult(&text));
    EXPECT_EQ(CString(), TextOf(text));
    EXPECT_STREQ("PromptIntegerResult", ComObjectOf(result)->GetCoClassName());
  }
  EXPECT_EQ((std::vector<std::string>{"GetInteger How many?", "GetInteger "}), document.calls);
  EXPECT_EQ(2u, editor.CountResults());
  EXPECT_EQ(E_POINTER, editor.GetInteger(&options, nullptr));

  // The other questions answer at once and leave the caller's out variable as it was.
  auto* sentinel = reinterpret_cast<void*>(&document);
  IPromptPointResult* point = static_cast<IPromptPointResult*>(sentinel);
  IPromptDoubleResult* real = static_cast<IPromptDoubleResult*>(sentinel);
  IPromptResult* text = static_cast<IPromptResult*>(sentinel);
  IPromptResult* keyword = static_cast<IPromptResult*>(sentinel);
  IPromptEntityResult* entity = static_cast<IPromptEntityResult*>(sentinel);
  EXPECT_EQ(S_OK, editor.GetPoint(nullptr, &point));
  EXPECT_EQ(S_OK, editor.GetDouble(nullptr, &real));
  EXPECT_EQ(S_OK, editor.GetString(nullptr, &text));
  EXPECT_EQ(S_OK, editor.GetKeywords(nullptr, &keyword));
  EXPECT_EQ(S_OK, editor.GetEntity(nullptr, &entity));
  for (void* out : {static_cast<void*>(point), static_cast<void*>(real), static_cast<void*>(text),
                    static_cast<void*>(keyword), static_cast<void*>(entity)})
    EXPECT_EQ(sentinel, out);
  // Still the two questions asked at the start. This covers the five calls above and also the
  // GetInteger without an out pointer, which fails before it reaches the document.
  EXPECT_EQ(2u, document.calls.size());
}

TEST_F(PromptObjects, TheUtilityForwardsToItsDocument) {
  StandInDocument document;
  Utility utility;
  utility.Bind(&document);
  EXPECT_EQ(S_OK, utility.Prompt(BstrArg(L"A line.")));
  EXPECT_EQ(S_OK, utility.ProgressBarSetMessage(BstrArg(L"Working")));
  EXPECT_EQ(S_OK, utility.ProgressBarSetPos(3, 4));
  // Position 1 of a count of 0 arrives unchanged: the utility passes both numbers on without
  // checking one against the other.
  EXPECT_EQ(S_OK, utility.ProgressBarSetPos(1, 0));
  EXPECT_EQ(S_OK, utility.ProgressBarClear());
  EXPECT_EQ((std::vector<std::string>{"Prompt A line.", "SetMessage Working", "SetPos 3 4", "SetPos 1 0", "Clear"}),
            document.calls);
}

TEST_F(PromptObjects, AUtilityOrEditorAClientMadeIsNeverBoundAndSaysSo) {
  Utility utility;
  Editor editor;
  PromptIntegerOptions options;
  // Starts non-null, so the null expected after the loop shows that the failing GetInteger cleared
  // its out variable.
  IPromptIntegerResult* result = reinterpret_cast<IPromptIntegerResult*>(&options);
  const struct {
    const char* member;
    std::function<HRESULT()> call;
  } cases[] = {
      {"Prompt", [&] { return utility.Prompt(BstrArg(L"x")); }},
      {"ProgressBarSetMessage", [&] { return utility.ProgressBarSetMessage(BstrArg(L"x")); }},
      {"ProgressBarSetPos", [&] { return utility.ProgressBarSetPos(1, 2); }},
      {"ProgressBarClear", [&] { return utility.ProgressBarClear(); }},
      {"GetInteger", [&] { return editor.GetInteger(&options, &result); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(E_FAIL, c.call());
    EXPECT_EQ(CString(L"This object is not bound to a document."), Description());
  }
  EXPECT_EQ(nullptr, result);
  EXPECT_EQ(0u, editor.CountResults());
  // Each of the five failures also prints one line in the command pane. A case added to the table
  // raises this number by one.
  EXPECT_EQ(5u, m_pane.lines.size());
}

}  // namespace
