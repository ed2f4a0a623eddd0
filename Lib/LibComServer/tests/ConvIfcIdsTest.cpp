// Instance ids from automation arguments: the accepted forms, the refusals (an integer in a VARIANT array is
// never read as an object), the assertions for null objects, and the references of the objects read.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/ConvIfcIds.h"
#include "LibComServer/generated/Interfaces.h"
#include "LibUnitTest/CountingDispatch.h"

namespace {

using namespace LibComServer;

// An instance object with an id that counts its references.
class FakeInstance : public ISTEPInstance {
 public:
  explicit FakeInstance(LONG id) : m_id(id) {}
  // Clears the out pointer first, so a refused IID leaves null behind. An accepted one adds a
  // reference that the reader has to give back, and the test checks this at its end.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_ISTEPInstance) return E_NOINTERFACE;
    *object = static_cast<ISTEPInstance*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_count; }
  // Counts without deleting, because the instances live on the test's stack. The count starts at 0
  // and is unsigned, so one Release too many wraps to a huge value and fails the final comparison
  // with 0 just as a leaked reference would.
  ULONG Release() override { return --m_count; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  VARIANT_BOOL IsDerivedFrom(BSTR) override { return VARIANT_FALSE; }
  VARIANT_BOOL HasAttribute(BSTR) override { return VARIANT_FALSE; }
  // The one member that hands out data: the id that the conversion should return for this object.
  HRESULT get_Id(LONG* id) override {
    *id = m_id;
    return S_OK;
  }
  HRESULT get_entName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_DispName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_Entity(ISTEPEntity**) override { return E_NOTIMPL; }
  HRESULT get_Attributes(ISTEPAttributes**) override { return E_NOTIMPL; }
  HRESULT get_IsDeleted(VARIANT_BOOL*) override { return E_NOTIMPL; }

  ULONG Count() const { return m_count; }

 private:
  LONG m_id;
  ULONG m_count = 0;
};

VARIANT Int(LONG value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT Object(IDispatch* object) { return LIBUNITTEST::DispatchVariant(object); }

// The array's lower bound is 2, not 0, so a reader has to ask the array for its bounds. Two values
// sit at indexes 2 and 3; a loop from 0 would miss them.
VARIANT Variants(std::vector<VARIANT> values) {
  VARIANT v;
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = SafeArrayCreateVector(VT_VARIANT, 2, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const LONG index = 2 + static_cast<LONG>(i);
    SafeArrayPutElement(v.parray, &index, &values[i]);
  }
  return v;
}

VARIANT Dispatches(const std::vector<IDispatch*>& objects) {
  VARIANT v;
  // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and this
  // function returns a VARIANT.
  EXPECT_EQ(S_OK, UTIL::ConvDispatchesToVariant(objects, &v));
  return v;
}

const CString kIdsMessage =
    L"Please specify the argument as an ID or an array of IDs, or as an instance or an array of instances.";

TEST(ConvAsIfcIds, AcceptedFormsAndRefusals) {
  FakeInstance seven(7);
  FakeInstance eight(8);
  LIBUNITTEST::CountingDispatch stranger;
  {
    VARIANT ints = UTIL::ConvIntsToVariant(std::vector<std::int32_t>{3, 4});
    VARIANT intsRef;
    // The by-reference variants point at the parray fields of ints and objects, so those two
    // locals have to outlive the table of cases.
    intsRef.vt = ints.vt | VT_BYREF;
    intsRef.pparray = &ints.parray;
    VARIANT objects = Dispatches({&seven, &eight});
    VARIANT objectsRef;
    objectsRef.vt = objects.vt | VT_BYREF;
    objectsRef.pparray = &objects.parray;
    struct Case {
      const char* what;
      VARIANT value;
      HRESULT hr;
      std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"one id", Int(12), S_OK, {12}},
        {"one instance", Object(&seven), S_OK, {7}},
        {"ids", ints, S_OK, {3, 4}},
        {"ids by reference", intsRef, S_OK, {3, 4}},
        {"instances", objects, S_OK, {7, 8}},
        {"instances by reference", objectsRef, S_OK, {7, 8}},
        {"instances in variants", Variants({Object(&eight), Object(&seven)}), S_OK, {8, 7}},
        {"empty", VARIANT(), E_FAIL, {}},
        {"a real", UTIL::ConvRealsToVariant({1.0}), E_FAIL, {}},
        {"a text", UTIL::ConvStrToVariant(L"7"), E_FAIL, {}},
        {"an object that is no instance", Object(&stranger), E_FAIL, {}},
        {"a null object", Object(nullptr), E_FAIL, {}},
        {"an integer in variants", Variants({Object(&seven), Int(7)}), E_FAIL, {}},
        {"a text in variants", Variants({UTIL::ConvStrToVariant(L"7")}), E_FAIL, {}},
        {"a stranger in variants", Variants({Object(&stranger)}), E_FAIL, {}},
        {"a stranger among instances", Dispatches({&seven, &stranger}), E_FAIL, {}},
    };
    for (const Case& c : cases) {
      // Starts with a stale 99 to show that the result replaces the old content: a success gives
      // exactly the expected ids, and a refusal leaves the vector empty.
      std::vector<std::int32_t> ids{99};
      EXPECT_EQ(c.hr, ConvAsIfcIdsSub(c.value, ids)) << c.what;
      EXPECT_EQ(c.ids, ids) << c.what;
      // Refusals go through both entry points. ConvAsIfcIdsSub answers with an HRESULT, while
      // ConvAsIfcIds turns the same failure into an assertion exception that carries the check and
      // the sentence for the caller.
      if (c.hr == S_OK) continue;
      try {
        ConvAsIfcIds(c.value, ids);
        ADD_FAILURE() << c.what;
      } catch (const EXCEPTION::ExceptionAssert& e) {
        EXPECT_NE(-1, e.m_msg.Find(L"Expression=[hr == NOERROR]")) << c.what;
        EXPECT_NE(-1, e.m_msg.Find(kIdsMessage)) << c.what;
      }
    }
  }
  // Every reference taken while reading was given back.
  EXPECT_EQ(0u, seven.Count());
  // Counted after the inner block has ended, when its variants and the table of cases, which hold
  // references of their own, are gone.
  EXPECT_EQ(0u, eight.Count());
  EXPECT_EQ(0u, stranger.Count());
}

// A single null object is refused with E_FAIL, but a null inside an array throws, even from
// ConvAsIfcIdsSub.
TEST(ConvAsIfcIds, NullObjectsInArraysFailTheirAssertions) {
  FakeInstance seven(7);
  struct Case {
    const char* what;
    VARIANT value;
    // The failed check differs by array kind: an array of dispatch pointers tests the element
    // itself, an array of variants tests its pdispVal. The expression therefore shows which branch
    // read the array.
    const wchar_t* expression;
  };
  const Case cases[] = {
      {"instances", Dispatches({&seven, nullptr}), L"Expression=[var]"},
      {"variants", Variants({Object(&seven), Object(nullptr)}), L"Expression=[var.pdispVal]"},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> ids;
    try {
      ConvAsIfcIdsSub(c.value, ids);
      ADD_FAILURE() << c.what;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(-1, e.m_msg.Find(c.expression)) << CStringA(e.m_msg).GetString();
      EXPECT_NE(-1, e.m_msg.Find(L"There are null pointers in the array.")) << c.what;
    }
  }
}

}  // namespace
