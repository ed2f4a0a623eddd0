// The registry of creatable classes and their class objects: the fixed order, interface queries, creation with
// and without an outer object or a maker, the server lock, publishing, and Create's assertion.
#include <gtest/gtest.h>

#include "LibComServer/ComRegistry.h"
#include "RegistryEnvironment.h"
#include "generated/RecordingObjects.h"

namespace {

using namespace LibComServer;
using LibComServer::Testing::RecordingIRheaApplication;

IDispatch* MakeApplication() { return new RecordingIRheaApplication(); }

// Installs the recording application's maker and withdraws it (and the publishing) on every exit path.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { SetComClassMaker(CString(L"RheaApplication"), &MakeApplication); }
  // Runs after tests that never published, and a second time after the one that withdraws the
  // class objects itself, so CoEXEUninitialize must accept having nothing to undo.
  void TearDown() override {
    SetComClassMaker(CString(L"RheaApplication"), nullptr);
    CoEXEUninitialize();
  }
  // Find gives null for a name outside the registry and the result is used unchecked, so pass
  // registered names only. The reference reaches the registry's own class object, so locks and
  // references taken through it outlast the call.
  TClassFactory& Factory(const wchar_t* coclass) { return ComRegistry::Get().Find(CString(coclass))->m_factory; }
};

TEST_F(Registry, Holds39CreatableClassesInTheirOrderWithTheLibrarysIdentifiers) {
  const auto& entries = ComRegistry::Get().Entries();
  ASSERT_EQ(39u, entries.size());
  EXPECT_EQ(CString(L"STEPTypeDesc"), entries.front()->m_factory.CoClassName());
  // Checking an entry in the middle as well as both ends catches a reordering that leaves the
  // first and last in place.
  EXPECT_EQ(CString(L"RheaApplication"), entries[22]->m_factory.CoClassName());
  EXPECT_EQ(CString(L"PromptPointResult"), entries.back()->m_factory.CoClassName());
  for (const auto& entry : entries) {
    const TypeCoClass* coclass = TypeLibrary::Get().FindCoClass(entry->m_factory.CoClassName());
    ASSERT_NE(nullptr, coclass);
    EXPECT_EQ(coclass->clsid, entry->m_clsid);
    // A zero cookie means the class object is not published; it is nonzero between CoEXEInitialize
    // and CoEXEUninitialize.
    EXPECT_EQ(0u, entry->m_cookie);
  }
  // These two names have no entry, and Find answers null for them.
  EXPECT_EQ(nullptr, ComRegistry::Get().Find(CString(L"STEPAttribute")));
  EXPECT_EQ(nullptr, ComRegistry::Get().Find(CString(L"RheaView")));
}

TEST_F(Registry, ClassObjectAnswersOnlyIUnknownAndIClassFactory) {
  TClassFactory& factory = Factory(L"GePoint3d");
  const struct {
    const IID* iid;
    HRESULT hr;
  } cases[] = {{&IID_IUnknown, S_OK},
               {&IID_IClassFactory, S_OK},
               {&IID_IDispatch, E_NOINTERFACE},
               {&IID_IGePoint3d, E_NOINTERFACE},
               {&IID_NULL, E_NOINTERFACE}};
  for (const auto& c : cases) {
    // Starts non-null so that a refusal has to clear the pointer, as COM requires, to pass the
    // check below.
    void* object = &factory;
    EXPECT_EQ(c.hr, factory.QueryInterface(*c.iid, &object)) << GuidText(*c.iid).GetString();
    // The inner cast selects the IClassFactory part of the object, whose address is expected for
    // both accepted identifiers.
    EXPECT_EQ(c.hr == S_OK ? static_cast<void*>(static_cast<IClassFactory*>(&factory)) : nullptr, object);
    // A successful query adds a reference, which is given back here.
    if (c.hr == S_OK) factory.Release();
  }
}

TEST_F(Registry, CreateInstanceRefusesAggregationAndForeignInterfacesAndMakesNothingLeftOver) {
  TClassFactory& factory = Factory(L"RheaApplication");
  RecordingIRheaApplication outer;
  // Counted after outer exists, so outer cannot disturb the later comparisons.
  const size_t before = CountComObjects();
  void* object = &outer;
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory.CreateInstance(&outer, IID_IRheaApplication, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(before, CountComObjects());

  EXPECT_EQ(E_NOINTERFACE, factory.CreateInstance(nullptr, IID_IRheaDocument, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(before, CountComObjects());  // the object nobody could reach is gone

  // STEPEntity is registered, but the fixture installs a maker for RheaApplication alone, so there
  // is nothing to build it with.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, Factory(L"STEPEntity").CreateInstance(nullptr, IID_IDispatch, &object));
  EXPECT_EQ(nullptr, object);

  ASSERT_EQ(S_OK, factory.CreateInstance(nullptr, IID_IRheaApplication, &object));
  auto* application = static_cast<IRheaApplication*>(object);
  EXPECT_EQ(before + 1, CountComObjects());
  // AddRef returns the new count: 2 after this call, so 1 before it.
  EXPECT_EQ(1u, application->AddRef() - 1);  // the caller's one reference
  application->Release();
  DestroyComObject(application);
  EXPECT_EQ(before, CountComObjects());
}

TEST_F(Registry, LockServerMovesOneCountSharedByEveryClassObject) {
  // Later checks are relative to this count, so the test does not rely on starting from zero.
  const LONG before = ComServerLockCount();
  EXPECT_EQ(S_OK, Factory(L"GePoint2d").LockServer(TRUE));
  EXPECT_EQ(S_OK, Factory(L"Editor").LockServer(TRUE));
  // Locks taken through two different class objects add up in one count.
  EXPECT_EQ(before + 2, ComServerLockCount());
  Factory(L"GePoint2d").LockServer(FALSE);
  Factory(L"Editor").LockServer(FALSE);
  EXPECT_EQ(before, ComServerLockCount());
}

TEST_F(Registry, CreateWorksOnlyWhileTheClassObjectsArePublished) {
  const auto create = [] { return Create<RecordingIRheaApplication>(CLSID_RheaApplication, IID_IRheaApplication); };
  // Expects Create to throw its assertion, with both the failed condition and the readable message
  // in the text. Returning normally is reported as a failure, and another exception type would
  // escape the handler and fail the test.
  const auto expectAssert = [&] {
    try {
      create();
      ADD_FAILURE() << "Create made an object without a published class object";
    } catch (const EXCEPTION::ExceptionAssert& e) {
      EXPECT_NE(-1, e.GetMessage().Find(L"hr==NOERROR"));
      EXPECT_NE(-1,
                e.GetMessage().Find(
                    L"The program has encountered an error and failed to execute the CoCreateInstance() function."));
    }
  };
  EXPECT_FALSE(IsComPublished());
  expectAssert();

  ASSERT_EQ(S_OK, CoEXEInitialize());
  EXPECT_TRUE(IsComPublished());
  for (const auto& entry : ComRegistry::Get().Entries()) EXPECT_NE(0u, entry->m_cookie);
  RecordingIRheaApplication* made = create();
  ASSERT_NE(nullptr, made);
  // The caller receives exactly one reference, so none taken during creation is left over.
  EXPECT_EQ(1, made->Count());
  delete made;

  CoEXEUninitialize();
  for (const auto& entry : ComRegistry::Get().Entries()) EXPECT_EQ(0u, entry->m_cookie);
  // Creation fails again although the maker is still installed, so it is publishing that Create
  // depends on.
  expectAssert();
}

}  // namespace
