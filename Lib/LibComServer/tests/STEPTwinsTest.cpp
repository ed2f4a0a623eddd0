// The automation twins of a model and of its schema's type descriptions, made by the program's twin factory
// while the class objects are published: the model's twin reached through its document's object, the type
// descriptions of an IFC2X3 and an IFC4 model (Count, Item, the enumerator, FindTypeDesc in any letter case, not
// found as S_OK and null), one twin per wrapper, objects a client made failing with their message, and the
// model's twin gone with its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoRheaDocument.h"
#include "LibComServer/CoSTEPAttr.h"
#include "LibComServer/CoSTEPDocument.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComModelWrite.h"
#include "LibComServer/TypeLibrary.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/TypeDesc.h"
#include "LibUnitTest/Prerequisite.h"
#include "PaneApplication.h"
#include "VariantValues.h"

namespace {

using namespace LibComServer;
using Testing::BstrArg;
using Testing::Long;

// A document whose only part here is its model.
class ModelDocument final : public RheaDocumentIF {
 public:
  // The model pointer is borrowed: the test's unique_ptr owns the model and decides when it goes,
  // and null stands for a document without a model. Bind runs in the body, after both members are
  // constructed, so the automation object gets a document that can already answer for its model.
  explicit ModelDocument(STPIF::STPHelper* model) : m_model(model) { object.Bind(this); }
  void CoComIF_UndoMark() override {}
  void CoComIF_Undo() override {}
  void CoComIF_Redo() override {}
  CString CoComIF_GetPath() override { return CString(); }
  void CoComIF_Activate() override {}
  bool CoComIF_Save() override { return false; }
  bool CoComIF_SaveAs(const CString&) override { return false; }
  void CoComIF_SendCommand(const CString&) override {}
  ComObjectA* CoComIF_GetComUtility() override { return nullptr; }
  ComObjectA* CoComIF_GetComEditor() override { return nullptr; }
  std::vector<ComObjectA*> CoComGetComViews() override { return {}; }
  // The one override with a real answer. The tests expect get_STEPDocument on the bound object to
  // lead to the twin of this model, and to null with S_OK when the pointer is null; the other
  // overrides give only neutral answers.
  STPIF::STPHelper* CoComIF_GetSTEPModel() override { return m_model; }

  // Public so that a test can call the document's automation object directly, as a client would.
  RheaDocument object;

 private:
  STPIF::STPHelper* m_model;
};

// The program's factories with the class objects published, as while it serves automation.
class STEPTwins : public ::testing::Test {
 protected:
  // The order counts. Installing the makers alone is not enough: the application's test expects
  // MakeComObject to throw until CoEXEInitialize has published the class objects. The twin factory
  // comes last, so no twin can be asked for before its class is published. If the ASSERT fails,
  // the factory stays unset and the test body is not run, but TearDown still is.
  void SetUp() override {
    InstallComClassMakers();
    ASSERT_EQ(S_OK, CoEXEInitialize());
    SetComTwinFactory(&MakeComTwin);
  }
  // Undoes SetUp backwards: first no new twins, then the class objects withdrawn, then the makers
  // removed. These registrations outlive the fixture object, so a maker left behind would be seen
  // by the next test. Walking the type library's coclasses removes the makers without a second
  // list of names that would have to be kept in step.
  void TearDown() override {
    SetComTwinFactory(nullptr);
    CoEXEUninitialize();
    for (const TypeCoClass& coclass : TypeLibrary::Get().m_coclasses) SetComClassMaker(coclass.name, nullptr);
  }

  // The document's STEP document, with a reference.
  static ISTEPDocument* STEPDocumentOf(ModelDocument& document) {
    // EXPECT and not ASSERT, because a fatal assertion can only leave a function that returns
    // void. A document without a model, or a program without a twin factory, still gives S_OK here
    // and leaves null, which the caller checks itself.
    ISTEPDocument* twin = nullptr;
    EXPECT_EQ(S_OK, document.object.get_STEPDocument(&twin));
    return twin;
  }
  // The getter hands its BSTR to the caller, so the text is copied into a CString before the BSTR
  // is freed; returning the CString leaves the test nothing to release.
  static CString NameOf(ISTEPTypeDesc* desc) {
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, desc->get_Name(&name));
    const CString text = UTIL::ConvBstrToStr(name);
    SysFreeString(name);
    return text;
  }
  // The error object's text of the last failure.
  static CString Description() {
    // When no error is recorded the answer is the text "(none)" and not an empty string, so a
    // failed comparison shows that the call left no error object at all.
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    return info ? info->description : CString(L"(none)");
  }

  Testing::PaneApplication m_pane;
  // Declared after the pane because it is given the pane's address: members are built in this
  // order and destroyed in the reverse one, so the registration ends while the pane still exists.
  Testing::ComApplicationScope m_scope{&m_pane};
};

// Runs the same questions against both schemas. The searched names are spelled in upper case for
// one schema and lower case for the other, and the foreign name of each case is the type the other
// case owns, so a search that mixed up the two registries would find it.
TEST_F(STEPTwins, TheTypeDescriptionsOfEachSchemaAreCountedListedAndFoundInAnyLetterCase) {
  const struct {
    int schema;
    SCHEMA answer;
    const wchar_t* own;      // a type only this schema has
    const wchar_t* foreign;  // a type only the other schema has
  } cases[] = {{STPIF::kSchemaIFC2X3, SCHEMA_IFC2X3, L"IFCYEARNUMBER", L"IfcCardinalPointReference"},
               {STPIF::kSchemaIFC4, SCHEMA_IFC4, L"ifccardinalpointreference", L"IfcYearNumber"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    // Created without listener and undo manager, since this test only reads. It stands before the
    // document, which borrows the pointer, and therefore outlives it at the end of each pass.
    std::unique_ptr<STPIF::STPHelper> model(STPIF::STPHelper::CreateNew(c.schema, nullptr, nullptr, nullptr));
    ModelDocument document(model.get());
    ISTEPDocument* twin = STEPDocumentOf(document);
    ASSERT_NE(nullptr, twin);
    SCHEMA schema = SCHEMA_END;
    EXPECT_EQ(S_OK, twin->get_SCHEMA(&schema));
    EXPECT_EQ(c.answer, schema);

    ISTEPTypeDescs* descs = nullptr;
    ASSERT_EQ(S_OK, twin->get_TypeDescs(&descs));
    LONG count = 0;
    EXPECT_EQ(S_OK, descs->get_Count(&count));
    // The expected count comes from the schema registry itself and not from a fixed number, so the
    // twin's collection is compared with the very list it has to mirror.
    const auto& facade = STPIF::RegFacadeManager::GetReg(c.schema)->TypeDescs();
    EXPECT_EQ(static_cast<LONG>(facade.size()), count);
    // Item and the enumerator reach the wrappers' twins in the facade's order.
    std::vector<ISTEPTypeDesc*> expected;
    // The cast brings the wrappers' objects to the interface type that Item and the enumerator
    // deliver. Pointers to different base classes of one object may differ, so identity can only
    // be compared within one type.
    for (const auto& [descriptor, desc] : facade)
      expected.push_back(dynamic_cast<ISTEPTypeDesc*>(desc->ComGetComObject()));
    ISTEPTypeDesc* first = nullptr;
    // Positions are one-based: 1 is the first and count itself the last, so with count entries the
    // first invalid position is count + 1, which must give E_INVALIDARG.
    ASSERT_EQ(S_OK, descs->Item(Long(1), &first));
    EXPECT_EQ(expected.front(), first);
    ISTEPTypeDesc* last = nullptr;
    ASSERT_EQ(S_OK, descs->Item(Long(count), &last));
    EXPECT_EQ(expected.back(), last);
    ISTEPTypeDesc* beyond = nullptr;
    EXPECT_EQ(E_INVALIDARG, descs->Item(Long(count + 1), &beyond));
    // get__NewEnum hands out an IUnknown with a reference of its own, which is why the enumerator
    // is released after the walk.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, descs->get__NewEnum(&unknown));
    auto* enumerator = static_cast<IEnumVARIANT*>(unknown);
    std::vector<ISTEPTypeDesc*> walked;
    VARIANT item;
    // The count of fetched items may be null because one item is asked for at a time; IEnumVARIANT
    // allows that only for a request of one. The loop ends at the first answer other than S_OK.
    while (enumerator->Next(1, &item, nullptr) == S_OK) {
      walked.push_back(dynamic_cast<ISTEPTypeDesc*>(item.pdispVal));
      // Drops the reference the enumerator put into the item. The pointer kept in the list is used
      // for comparison only, so it needs no reference of its own.
      VariantClear(&item);
    }
    enumerator->Release();
    EXPECT_EQ(expected, walked);

    ISTEPTypeDesc* found = nullptr;
    // Found by a name in a letter case other than the schema's; the name read back is compared
    // without case, since it comes in the schema's spelling. Both chosen types are integers, so
    // the variable starts as ATTRTYPE_INST to show that the getter really wrote ATTRTYPE_INT.
    ASSERT_EQ(S_OK, descs->FindTypeDesc(BstrArg(c.own), &found));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0, NameOf(found).CompareNoCase(c.own));
    ATTRTYPE type = ATTRTYPE_INST;
    EXPECT_EQ(S_OK, found->get_Type(&type));
    EXPECT_EQ(ATTRTYPE_INT, type);
    ISTEPTypeDesc* again = nullptr;
    ASSERT_EQ(S_OK, descs->FindTypeDesc(BstrArg(c.own), &again));
    EXPECT_EQ(found, again) << "one twin per type description";
    // Any address that is not null will do here: the search must overwrite it with null. Starting
    // from null would hide a search that leaves the result untouched. The pointer is never
    // followed.
    ISTEPTypeDesc* none = reinterpret_cast<ISTEPTypeDesc*>(&document);
    EXPECT_EQ(S_OK, descs->FindTypeDesc(BstrArg(c.foreign), &none));
    EXPECT_EQ(nullptr, none);
    twin->Release();
  }
}

// Covers the life of a model's twin and the two ways to have none: a document without a model, and
// a model while no factory is installed.
TEST_F(STEPTwins, OneTwinPerModelGoneWithItsModelAndNoneWithoutAModelOrAFactory) {
  auto model =
      std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::CreateNew(STPIF::kSchemaIFC4, nullptr, nullptr, nullptr));
  ModelDocument document(model.get());
  ISTEPDocument* twin = STEPDocumentOf(document);
  ASSERT_NE(nullptr, twin);
  // Asking again takes another reference on the same object. Neither of the two is released before
  // the model goes, so the check below also shows that a client's references do not keep the twin
  // alive beyond its model.
  EXPECT_EQ(twin, STEPDocumentOf(document));
  // The handle is taken while the twin exists, because its pointer may not be used after the model
  // is gone. A handle can still be looked up then, and the lookup answers null.
  const ComHandle handle = ComObjectOf(twin)->Handle();
  ASSERT_NE(nullptr, FindComObject(handle));
  // The document still holds the address of the destroyed model, so it must not be asked for its
  // STEP document from here on; the later steps use documents of their own.
  model.reset();
  EXPECT_EQ(nullptr, FindComObject(handle)) << "the twin goes with its model";

  ModelDocument withoutModel(nullptr);
  EXPECT_EQ(nullptr, STEPDocumentOf(withoutModel));
  // Only the factory is taken away; the class objects stay published. TearDown sets it to null
  // once more, which changes nothing.
  SetComTwinFactory(nullptr);
  auto unserved =
      std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::CreateNew(STPIF::kSchemaIFC2X3, nullptr, nullptr, nullptr));
  ModelDocument notServing(unserved.get());
  EXPECT_EQ(nullptr, STEPDocumentOf(notServing)) << "no twin while the program does not serve automation";
}

// Makes the objects through the class makers, as a client's own creation would, instead of through
// a model. They exist but have nothing behind them, so the first question must fail with a message
// and not reach for a model.
TEST_F(STEPTwins, ObjectsAClientMadeAreBoundToNoModel) {
  const struct {
    const wchar_t* coclass;
    // Each case brings its own call, because the common IDispatch pointer must first be cast to
    // the interface of its class before a getter can be reached.
    std::function<HRESULT(IDispatch*)> call;
  } cases[] = {
      {L"STEPDocument",
       [](IDispatch* object) {
         SCHEMA schema = SCHEMA_END;
         return dynamic_cast<ISTEPDocument*>(object)->get_SCHEMA(&schema);
       }},
      {L"STEPTypeDescs",
       [](IDispatch* object) {
         LONG count = 0;
         return dynamic_cast<ISTEPTypeDescs*>(object)->get_Count(&count);
       }},
      {L"STEPTypeDesc",
       [](IDispatch* object) {
         BSTR name = nullptr;
         return dynamic_cast<ISTEPTypeDesc*>(object)->get_Name(&name);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.coclass).GetString());
    IDispatch* made = GetComClassMaker(CString(c.coclass))();
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(E_FAIL, c.call(made));
    // Only the opening of the message is compared, with the blank after the article, so what the
    // object should have been bound to may be worded per class. The object has no model that would
    // take it along, so it is destroyed by hand.
    EXPECT_NE(-1, Description().Find(L"This object is not bound to a "));
    DestroyComObject(made);
  }
}

// ---- entities, instances and scalar attributes ----

CString Number(double value) {
  // The format %g keeps six significant digits and drops trailing zeros, so whole and fractional
  // values compare as short texts: 7 gives "7", -1 gives "-1" and 0.125 gives "0.125".
  CString text;
  text.Format(L"%g", value);
  return text;
}

// A model's listener that counts its notices, and its undo manager.
class CountingListener final : public STPIF::STPHelperIF {
 public:
  // The counters only ever rise, and models opened side by side in a test share one listener.
  // Tests therefore save a counter before a step and compare the difference instead of relying on
  // an absolute value.
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance*) override { ++deleted; }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance*) override { ++created; }
  void STPHelperIF_OnAttrChanged(STPIF::Attr*) override { ++changed; }
  int deleted = 0;
  int created = 0;
  int changed = 0;
};

// The undo manager is built on a ModifiedFlagIF. No test here looks at the modified flag, so it is
// accepted and dropped.
class NoDocument final : public UTIL::ModifiedFlagIF {
 public:
  void SetModifiedFlag(BOOL) override {}
};

// The writer the program installs, as a count of the edits it was given.
int g_writes = 0;
// The edit arrives as a callable and happens only when it is called, so the writer must run it;
// counting alone would leave the model unchanged. The count rises before the call. A free function
// has no access to the fixture, hence the variable outside the class, which SetUp resets.
void CountingWriter(STPIF::STPHelper&, const ComModelWrite& write) {
  ++g_writes;
  write();
}

// Adds to the published classes what an edit needs: a writer that counts, a listener, and an undo
// manager. A client's put passes through the writer into the model, which notifies the listener
// and records undo units, so a test can watch an edit from three sides and see that a refused one
// leaves no trace.
class STEPObjects : public STEPTwins {
 protected:
  // The count is a variable of the whole program and would carry over from the test before, so it
  // goes back to 0 before the writer is installed.
  void SetUp() override {
    STEPTwins::SetUp();
    g_writes = 0;
    SetComModelWriter(&CountingWriter);
  }
  // The writer goes first, while the class objects are still published, in the reverse order of
  // SetUp.
  void TearDown() override {
    SetComModelWriter(nullptr);
    STEPTwins::TearDown();
  }
  // A model with listener and undo manager: the fixture of this folder, or a new one of the schema.
  std::unique_ptr<STPIF::STPHelper> Open(const char* file) {
    // Each call reads the file anew. Two calls with one name give two separate models with the
    // same ids, which the tests use to offer an instance that looks right by its number but
    // belongs to the other model.
    return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(
        CString((std::string(KESTREL_TEST_DATA_DIR) + "/" + file).c_str()), &m_listener, &m_undo, nullptr));
  }
  std::unique_ptr<STPIF::STPHelper> New(int schema) {
    return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::CreateNew(schema, &m_listener, &m_undo, nullptr));
  }
  // Goes straight to the model's own twin without a document object in between. The factory must
  // be installed, as SetUp does, because the callers use the result without checking it for null.
  static STEPDocument* TwinOf(STPIF::STPHelper& model) { return dynamic_cast<STEPDocument*>(model.ComGetComObject()); }
  static ISTEPInstances* InstancesOf(STPIF::STPHelper& model) {
    ISTEPInstances* instances = nullptr;
    EXPECT_EQ(S_OK, TwinOf(model)->get_Instnaces(&instances));
    return instances;
  }
  // An id the model lacks is no error: the answer is S_OK with null, so a caller that needs the
  // instance has to check the pointer.
  static ISTEPInstance* Find(ISTEPInstances* instances, INT id) {
    ISTEPInstance* found = nullptr;
    EXPECT_EQ(S_OK, instances->FindInstance(id, &found));
    return found;
  }
  // Starts at -1 so that a getter which succeeds without writing its result does not pass for a
  // valid id.
  static LONG IdOf(ISTEPInstance* instance) {
    LONG id = -1;
    EXPECT_EQ(S_OK, instance->get_Id(&id));
    return id;
  }
  static LONG CountOf(ISTEPInstances* instances) {
    LONG count = -1;
    EXPECT_EQ(S_OK, instances->get_Count(&count));
    return count;
  }
  // A client's write and what it must come to: taken (one write reaches the model), or refused before anything is
  // recorded, with the error's description.
  struct WriteCase {
    const char* what;
    std::function<HRESULT()> write;
    const wchar_t* refusal;  // null: taken; "*": refused with a sentence of the attribute
  };
  // Runs one case and compares the counters before and after it. Cases follow one another on the
  // same model, so writes and undo units of earlier cases are still there and only differences say
  // anything. A refusal must come as E_INVALIDARG here; tests of refusals with another code make
  // their own checks.
  void CheckWrite(const WriteCase& c) {
    SCOPED_TRACE(c.what);
    GetComErrorInfo();
    const int writes = g_writes;
    const int units = static_cast<int>(m_undo.GetUnits().size());
    const HRESULT hr = c.write();
    // For a taken write the writer must have run exactly once. The value itself is not looked at
    // here; the tests check the final values after their loop.
    if (c.refusal == nullptr) {
      EXPECT_EQ(S_OK, hr) << Description().GetString();
      EXPECT_EQ(writes + 1, g_writes);
      return;
    }
    EXPECT_EQ(E_INVALIDARG, hr);
    EXPECT_EQ(writes, g_writes) << "nothing reached the model";
    EXPECT_EQ(units, static_cast<int>(m_undo.GetUnits().size())) << "nothing was recorded";
    const CString description = Description();
    // The star accepts any sentence of the usual shape: a quoted attribute name followed by the
    // instance number, as in \"XDim\" of #11, and the closing words ": nothing was written.",
    // which are exactly the 22 characters taken from the right end.
    if (CString(c.refusal) == L"*") {
      EXPECT_NE(-1, description.Find(L"\" of #")) << PLATFORM::WideToUtf8(description.View());
      EXPECT_EQ(description.Right(22), CString(L": nothing was written.")) << PLATFORM::WideToUtf8(description.View());
    } else {
      EXPECT_EQ(CString(c.refusal), description) << PLATFORM::WideToUtf8(description.View());
    }
  }
  // The twin of an attribute of an instance as its class.
  template <class T>
  static T* AttrTwin(STPIF::STPHelper& model, std::int64_t id, const wchar_t* name) {
    // A missing instance or attribute is reported with its id and gives null. Null also comes back
    // when the twin is of a class other than T, so the template argument must match the
    // attribute's kind. Most callers use the result at once, so the ids and names they pass must
    // exist in the fixture.
    STPIF::Instance* instance = model.FindInstanceById(id);
    STPIF::Attr* attr = instance ? instance->GetAttr(name) : nullptr;
    EXPECT_NE(nullptr, attr) << "#" << id;
    return attr ? dynamic_cast<T*>(attr->ComGetComObject()) : nullptr;
  }
  // A mark separates what was recorded before from what follows. After it, one Undo takes back the
  // client's whole step, however many units the step recorded, and stops there.
  void Mark() { m_undo.Add(new UTIL::UndoUnitMark); }

  CountingListener m_listener;
  NoDocument m_document;
  // Holds the address of the member above, so it has to stay declared after it.
  UTIL::DocUndoMgr m_undo{&m_document};
};

// The entity counts are fixed numbers, unlike the type descriptions, which are compared with the
// registry. An entity lost from a schema's registry would therefore show up here.
TEST_F(STEPObjects, TheEntitiesOfEachSchemaAreCountedFoundAndKnowTheirSupertypes) {
  const struct {
    int schema;
    LONG count;
  } cases[] = {{STPIF::kSchemaIFC2X3, 653}, {STPIF::kSchemaIFC4, 766}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    std::unique_ptr<STPIF::STPHelper> model = New(c.schema);
    ISTEPEntities* entities = nullptr;
    ASSERT_EQ(S_OK, TwinOf(*model)->get_Entities(&entities));
    LONG count = 0;
    EXPECT_EQ(S_OK, entities->get_Count(&count));
    EXPECT_EQ(c.count, count);
    ISTEPEntity* item = nullptr;
    EXPECT_EQ(S_OK, entities->Item(Long(count), &item));
    EXPECT_NE(nullptr, item);
    // The item still holds the last entity from the call above, so the null check proves that a
    // refused position clears the result and does not leave the earlier object in it.
    EXPECT_EQ(E_INVALIDARG, entities->Item(Long(count + 1), &item));
    EXPECT_EQ(nullptr, item);

    ISTEPEntity* column = nullptr;
    // Searched in upper case, answered in the schema's own spelling: the name read back is
    // IfcColumn and not the text that was asked for.
    ASSERT_EQ(S_OK, entities->FindEntity(BstrArg(L"IFCCOLUMN"), &column));
    ASSERT_NE(nullptr, column);
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, column->get_Name(&name));
    EXPECT_EQ(CString(L"IfcColumn"), UTIL::ConvBstrToStr(name));
    SysFreeString(name);
    ISTEPEntity* none = column;
    EXPECT_EQ(S_OK, entities->FindEntity(BstrArg(L"IfcNoSuchThing"), &none));
    EXPECT_EQ(nullptr, none);

    // An entity counts as derived from itself, the letter case does not matter, and a name the
    // schema does not know answers false instead of failing.
    const struct {
      const wchar_t* name;
      VARIANT_BOOL answer;
    } derived[] = {{L"IfcBuildingElement", VARIANT_TRUE},
                   {L"IFCcolumn", VARIANT_TRUE},
                   {L"IfcRoot", VARIANT_TRUE},
                   {L"IfcSlab", VARIANT_FALSE},
                   {L"XXX", VARIANT_FALSE}};
    for (const auto& d : derived) EXPECT_EQ(d.answer, column->IsDerivedFrom(BstrArg(d.name))) << CStringA(d.name);
    // The tree runs from the entity up to its root with both ends included. For IFC2X3 that is
    // IfcColumn, IfcBuildingElement, IfcElement, IfcProduct, IfcObject, IfcObjectDefinition and
    // IfcRoot, which makes 7.
    if (c.schema == STPIF::kSchemaIFC2X3) {
      VARIANT tree;
      VariantInit(&tree);
      ASSERT_EQ(S_OK, column->GetInheritanceTree(&tree));
      std::vector<CString> names;
      UTIL::ConvAsStrs(tree, names);
      VariantClear(&tree);
      ASSERT_EQ(7u, names.size());
      EXPECT_EQ(0, names.front().CompareNoCase(L"IfcColumn"));
      EXPECT_EQ(0, names.back().CompareNoCase(L"IfcRoot"));
    }
  }
}

// Follows instances through their whole life on one model, so the steps build on each other: the
// counts further down depend on the slab deleted at the start, on the creation that is undone, and
// on the wall deleted at the end.
TEST_F(STEPObjects, InstancesAreCountedAndFoundLiveOrDeletedMadeAndDeletedAsEdits) {
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC4);
  std::unique_ptr<STPIF::STPHelper> other = New(STPIF::kSchemaIFC4);
  STPIF::Instance* first = model->CreateInstance(L"IfcWall");
  STPIF::Instance* second = model->CreateInstance(L"IfcSlab");
  STPIF::Instance* third = model->CreateInstance(L"IfcWall");
  // Deleting marks the instance and leaves the object in place, so it can still be found by its id
  // below while the count and the positions pass over it.
  second->Delete();
  ISTEPInstances* instances = InstancesOf(*model);
  EXPECT_EQ(2, CountOf(instances));
  ISTEPInstance* item = nullptr;
  // Positions run over the live instances only. With the second of three deleted, position 2 is
  // the third one made and position 3 is already past the end.
  ASSERT_EQ(S_OK, instances->Item(Long(2), &item));
  EXPECT_EQ(third->GetId(), IdOf(item));
  EXPECT_EQ(E_INVALIDARG, instances->Item(Long(3), &item));
  // The text \"2\" is not turned into a number: a position of the wrong kind fails with E_FAIL,
  // whereas a number out of range gives E_INVALIDARG.
  VARIANT text = Testing::Text(L"2");
  EXPECT_EQ(E_FAIL, instances->Item(text, &item));
  VariantClear(&text);

  ISTEPInstance* deleted = Find(instances, static_cast<INT>(second->GetId()));
  ASSERT_NE(nullptr, deleted);
  VARIANT_BOOL isDeleted = VARIANT_FALSE;
  EXPECT_EQ(S_OK, deleted->get_IsDeleted(&isDeleted));
  EXPECT_EQ(VARIANT_TRUE, isDeleted);
  EXPECT_EQ(nullptr, Find(instances, 0));

  // One instance asked about itself; 1 (not -1) for true.
  ISTEPInstance* wall = Find(instances, static_cast<INT>(first->GetId()));
  ASSERT_NE(nullptr, wall);
  EXPECT_EQ(1, wall->IsDerivedFrom(BstrArg(L"ifcroot")));
  EXPECT_EQ(0, wall->IsDerivedFrom(BstrArg(L"IfcSlab")));
  EXPECT_EQ(1, wall->HasAttribute(BstrArg(L"GLOBALID")));
  EXPECT_EQ(0, wall->HasAttribute(BstrArg(L"NoSuchAttribute")));
  BSTR name = nullptr;
  EXPECT_EQ(S_OK, wall->get_entName(&name));
  EXPECT_EQ(CString(L"IfcWall"), UTIL::ConvBstrToStr(name));
  SysFreeString(name);
  EXPECT_EQ(S_OK, wall->get_DispName(&name));
  EXPECT_EQ(first->GetDispName(), UTIL::ConvBstrToStr(name));
  SysFreeString(name);
  ISTEPEntity* entity = nullptr;
  EXPECT_EQ(S_OK, wall->get_Entity(&entity));
  EXPECT_EQ(VARIANT_TRUE, entity->IsDerivedFrom(BstrArg(L"IfcWall")));

  VARIANT found;
  VariantInit(&found);
  ASSERT_EQ(S_OK, instances->FindInstances(BstrArg(L"IfcBuildingElement"), VARIANT_TRUE, &found));
  std::vector<IDispatch*> objects;
  UTIL::ConvAsDispatches(found, objects);
  EXPECT_EQ(2u, objects.size()) << "the two live walls; the deleted slab left out";
  UTIL::ConvAsDispatches(VARIANT{}, objects);
  VariantClear(&found);
  // VARIANT_TRUE is -1, so the value 1 does not count as true here. Without subtypes only
  // instances of exactly IfcBuildingElement would match, and the model has none, so both flags
  // must find nothing.
  for (const VARIANT_BOOL flag : {VARIANT_FALSE, static_cast<VARIANT_BOOL>(1)}) {
    ASSERT_EQ(S_OK, instances->FindInstances(BstrArg(L"IfcBuildingElement"), flag, &found));
    UTIL::ConvAsDispatches(found, objects);
    EXPECT_TRUE(objects.empty()) << "only VARIANT_TRUE asks for subtypes";
    VariantClear(&found);
  }

  // A new wall as an edit, taken back by one undo after the client's mark.
  const LONG before = CountOf(instances);
  const int creations = m_listener.created;
  Mark();
  ISTEPInstance* made = nullptr;
  ASSERT_EQ(S_OK, instances->CreateInstance(BstrArg(L"IfcWall"), &made));
  ASSERT_NE(nullptr, made);
  EXPECT_GT(IdOf(made), static_cast<LONG>(third->GetId()));
  EXPECT_EQ(before + 1, CountOf(instances));
  EXPECT_EQ(creations + 1, m_listener.created);
  EXPECT_EQ(1, g_writes);
  m_undo.Undo();
  EXPECT_EQ(before, CountOf(instances));
  ASSERT_EQ(S_OK, instances->Item(Long(before), &item));
  EXPECT_EQ(third->GetId(), IdOf(item)) << "the creation undone, the last item is the third again";
  // An unknown entity fails and also clears the result, which still held the pointer of the undone
  // wall. That pointer is not used again after the undo.
  EXPECT_EQ(E_FAIL, instances->CreateInstance(BstrArg(L"IfcNoSuchThing"), &made));
  EXPECT_EQ(nullptr, made);
  EXPECT_NE(-1, Description().Find(L"IfcNoSuchThing"));

  // Deleting: that very instance; a foreign one, a client's one or null is refused and changes nothing.
  STPIF::Instance* foreign = other->CreateInstance(L"IfcWall");
  // Both instances are the first of their models and have the id 1. If deletion went by the
  // number, the wall of this model would disappear, so the check that it is still live shows that
  // the instance itself is compared.
  ASSERT_EQ(foreign->GetId(), first->GetId()) << "the same id in both models";
  auto* foreignTwin = dynamic_cast<ISTEPInstance*>(foreign->ComGetComInstance());
  EXPECT_EQ(E_FAIL, instances->DeleteInstance(foreignTwin));
  EXPECT_EQ(CString(L"The instance #1 is not in this model."), Description());
  EXPECT_FALSE(first->IsDeleted());
  EXPECT_EQ(E_POINTER, instances->DeleteInstance(nullptr));
  EXPECT_EQ(CString(L"No instance was given."), Description());
  // An instance object made by a client is bound to no model, so it is refused as one that does
  // not belong here. It must be destroyed by the test, because no model owns it.
  IDispatch* clients = GetComClassMaker(CString(L"STEPInstance"))();
  EXPECT_EQ(E_FAIL, instances->DeleteInstance(dynamic_cast<ISTEPInstance*>(clients)));
  DestroyComObject(clients);
  const int deletions = m_listener.deleted;
  // The first wall goes after the slab, so the instance made third is the only live one left at
  // the end, hence the final count of 1. The second deletion is answered with S_OK and not as an
  // error.
  EXPECT_EQ(S_OK, instances->DeleteInstance(wall));
  EXPECT_TRUE(first->IsDeleted());
  EXPECT_EQ(deletions + 1, m_listener.deleted);
  EXPECT_EQ(S_OK, instances->DeleteInstance(wall)) << "deleting it again changes nothing";
  EXPECT_EQ(1, CountOf(instances));
}

TEST_F(STEPObjects, TheHeaderSectionAndAnAp214ModelAnswerTheirOwn) {
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC4);
  ISTEPInstances* header = nullptr;
  ASSERT_EQ(S_OK, TwinOf(*model)->get_HeaderInstnaces(&header));
  EXPECT_EQ(3, CountOf(header)) << "FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA";
  ISTEPInstance* first = nullptr;
  ASSERT_EQ(S_OK, header->Item(Long(1), &first));
  BSTR name = nullptr;
  EXPECT_EQ(S_OK, first->get_entName(&name));
  EXPECT_EQ(0, UTIL::ConvBstrToStr(name).CompareNoCase(L"FILE_DESCRIPTION"));
  SysFreeString(name);

  // A small AP214 file is written for this test, since the fixture's New is used here only with
  // the IFC schemas.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrel-twins-ap214.stp";
  {
    // The stream lives in a block of its own so that it is closed, and its text is on disk, before
    // the model is opened from the file.
    std::ofstream out(file);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
           "#1=CARTESIAN_POINT('',(1.,2.,3.));\nENDSEC;\nEND-ISO-10303-21;\n";
  }
  std::unique_ptr<STPIF::STPHelper> ap214(STPIF::STPHelper::Open(CString(file.c_str()), &m_listener, &m_undo, nullptr));
  // The file can go at once, because the questions below are answered from the model already in
  // memory.
  std::filesystem::remove(file);
  SCHEMA schema = SCHEMA_END;
  EXPECT_EQ(S_OK, TwinOf(*ap214)->get_SCHEMA(&schema));
  EXPECT_EQ(SCHEMA_AP214, schema);
  ISTEPInstance* made = nullptr;
  // The model contains a CARTESIAN_POINT, so the name itself is known; creating a second one
  // through automation is still refused for this schema. The result stays null and the count stays
  // at 1.
  EXPECT_EQ(E_FAIL, InstancesOf(*ap214)->CreateInstance(BstrArg(L"CARTESIAN_POINT"), &made));
  EXPECT_EQ(nullptr, made);
  EXPECT_EQ(1, CountOf(InstancesOf(*ap214)));
}

// Runs every case through the same steps, with the put and the reading given as callables because
// each kind has its own setter, getter and value type. Values are compared as texts so that one
// table can hold them all.
TEST_F(STEPObjects, EachScalarKindIsReadAndWrittenAsAnEditWithOneNoticeAndUndo) {
  std::unique_ptr<STPIF::STPHelper> model = Open("scalars_ifc4.ifc");
  ASSERT_NE(nullptr, model);
  // Each case: a put that succeeds, and what the getter answers before and after it.
  const struct {
    const char* what;
    std::function<HRESULT()> put;
    std::function<CString()> get;
    const wchar_t* before;
    const wchar_t* after;
  } cases[] = {
      {"bool 0", [&] { return AttrTwin<STEPAttributeBool>(*model, 5, L"Orientation")->put_Value(VARIANT_FALSE); },
       [&] {
         // Starts at 5, which is neither false (0) nor true (-1), so a getter that did not write
         // its result would show up as \"5\".
         VARIANT_BOOL v = 5;
         AttrTwin<STEPAttributeBool>(*model, 5, L"Orientation")->get_Value(&v);
         return Number(v);
       },
       L"-1", L"0"},
      {"bool 1 stores false", [&] { return AttrTwin<STEPAttributeBool>(*model, 5, L"Orientation")->put_Value(1); },
       [&] {
         // The put before passed 1, which is neither value of VARIANT_BOOL. It is stored as false,
         // so the reading goes from -1 to 0, just as for a real VARIANT_FALSE.
         VARIANT_BOOL v = 5;
         AttrTwin<STEPAttributeBool>(*model, 5, L"Orientation")->get_Value(&v);
         return Number(v);
       },
       L"-1", L"0"},
      {"int", [&] { return AttrTwin<STEPAttributeInt>(*model, 6, L"LengthExponent")->put_Value(-3); },
       [&] {
         INT v = 0;
         AttrTwin<STEPAttributeInt>(*model, 6, L"LengthExponent")->get_Value(&v);
         return Number(v);
       },
       L"1", L"-3"},
      {"logical", [&] { return AttrTwin<STEPAttributeLogical>(*model, 10, L"SelfIntersect")->put_Value(LOGICAL_TRUE); },
       [&] {
         // Compared by code: the file's value reads as 3, which is none of false, true and unset,
         // and the put makes it 1, the code of LOGICAL_TRUE.
         LOGICAL v = LOGICAL_FALSE;
         AttrTwin<STEPAttributeLogical>(*model, 10, L"SelfIntersect")->get_Value(&v);
         return Number(v);
       },
       L"3", L"1"},
      {"real", [&] { return AttrTwin<STEPAttributeReal>(*model, 9, L"Radius")->put_Value(0.125); },
       [&] {
         DOUBLE v = 0;
         AttrTwin<STEPAttributeReal>(*model, 9, L"Radius")->get_Value(&v);
         return Number(v);
       },
       L"2.5", L"0.125"},
      {"string",
       [&] { return AttrTwin<STEPAttributeStr>(*model, 1, L"Name")->put_Value(BstrArg(L"Mur d'\u00e9t\u00e9")); },
       [&] {
         BSTR v = nullptr;
         AttrTwin<STEPAttributeStr>(*model, 1, L"Name")->get_Value(&v);
         const CString t = UTIL::ConvBstrToStr(v);
         SysFreeString(v);
         return t;
       },
       L"Wall one", L"Mur d'\u00e9t\u00e9"},
      {"enum", [&] { return AttrTwin<STEPAttributeEnum>(*model, 1, L"PredefinedType")->SetValue(BstrArg(L"movable")); },
       [&] {
         VARIANT v;
         VariantInit(&v);
         // The values of an enumeration come as an array of texts even for a single item. Anything
         // but exactly one item gives \"?\", which matches neither expected text. The put passes
         // \"movable\", and the item comes back in the schema's upper case.
         AttrTwin<STEPAttributeEnum>(*model, 1, L"PredefinedType")->GetValues(&v);
         std::vector<CString> items;
         UTIL::ConvAsStrs(v, items);
         VariantClear(&v);
         return items.size() == 1 ? items.front() : CString(L"?");
       },
       L"STANDARD", L"MOVABLE"},
      {"instance",
       [&] {
         // The instance must be a twin from this same model. The reading turns it into its number,
         // with #0 for a null reference.
         auto* point = dynamic_cast<ISTEPInstance*>(model->FindInstanceById(12)->ComGetComInstance());
         return AttrTwin<STEPAttributeInst>(*model, 21, L"Location")->put_Value(point);
       },
       [&] {
         ISTEPInstance* v = nullptr;
         AttrTwin<STEPAttributeInst>(*model, 21, L"Location")->get_Value(&v);
         CString t;
         t.Format(L"#%d", v ? static_cast<int>(IdOf(v)) : 0);
         return t;
       },
       L"#2", L"#12"},
      {"instance null", [&] { return AttrTwin<STEPAttributeInst>(*model, 22, L"PlacementRelTo")->put_Value(nullptr); },
       [&] {
         // A reference set to null has no instance to compare, so this case watches the null flag
         // instead: 0 while the reference is set and -1 once it is gone.
         VARIANT_BOOL v = 5;
         AttrTwin<STEPAttributeInst>(*model, 22, L"PlacementRelTo")->get_IsNull(&v);
         return Number(v);
       },
       L"0", L"-1"},
      {"binary",
       [&] {
         // The new value has three bytes where the old one had two, so the put must also change
         // the length: 0aff becomes 0bfe01. The array is the test's own and is cleared after the
         // put, whatever its result.
         VARIANT bytes = UTIL::ConvBytesToVariant({0x0B, 0xFE, 0x01});
         const HRESULT hr = AttrTwin<STEPAttributeBinary>(*model, 11, L"RasterCode")->put_Value(bytes);
         VariantClear(&bytes);
         return hr;
       },
       [&] {
         VARIANT v;
         VariantInit(&v);
         AttrTwin<STEPAttributeBinary>(*model, 11, L"RasterCode")->get_Value(&v);
         std::vector<BYTE> bytes;
         UTIL::ConvAsBytes(v, bytes);
         VariantClear(&v);
         CString t;
         for (const BYTE b : bytes) t.AppendFormat(L"%02x", b);
         return t;
       },
       L"0aff", L"0bfe01"},
  };
  // Each pass ends by undoing its put, so the cases do not disturb each other: both boolean cases
  // can expect -1 at the start. The mark has to come after the first reading and before the put,
  // or the undo would not stop at this case's change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CString(c.before), c.get());
    Mark();
    const int notices = m_listener.changed;
    const int writes = g_writes;
    ASSERT_EQ(S_OK, c.put());
    EXPECT_EQ(CString(c.after), c.get());
    // At least one notice is required and not exactly one, so a put may report more than one
    // changed attribute. The number of edits is exact.
    EXPECT_GE(m_listener.changed, notices + 1);
    EXPECT_EQ(writes + 1, g_writes) << "one edit of the model per put";
    m_undo.Undo();
    EXPECT_EQ(CString(c.before), c.get()) << "one undo after the mark takes the put back";
  }
}

// Tries one wrong value after another and reads the attribute again afterwards. Two models are
// opened from the same file so that a foreign instance can have the same id as one that would be
// accepted.
TEST_F(STEPObjects, RefusedValuesKeepTheAttribute) {
  std::unique_ptr<STPIF::STPHelper> model = Open("scalars_ifc4.ifc");
  std::unique_ptr<STPIF::STPHelper> other = Open("scalars_ifc4.ifc");
  ASSERT_NE(nullptr, model);
  // A text, an integer and a byte array by reference for a binary: only the last is stored.
  auto* binary = AttrTwin<STEPAttributeBinary>(*model, 11, L"RasterCode");
  VARIANT text = Testing::Text(L"0aff");
  EXPECT_EQ(E_INVALIDARG, binary->put_Value(text));
  VariantClear(&text);
  EXPECT_EQ(E_INVALIDARG, binary->put_Value(Long(10)));
  EXPECT_EQ(CString(L"The value is no array of bytes."), Description());
  VARIANT kept;
  VariantInit(&kept);
  // Read after both refusals, so the two bytes show that neither the text nor the integer replaced
  // the stored value.
  ASSERT_EQ(S_OK, binary->get_Value(&kept));
  std::vector<BYTE> bytes;
  UTIL::ConvAsBytes(kept, bytes);
  VariantClear(&kept);
  EXPECT_EQ((std::vector<BYTE>{0x0A, 0xFF}), bytes);
  VARIANT unset;
  VariantInit(&unset);
  // Reading a value that was never set is an error with a sentence, not an empty array. get_IsNull
  // is the question that succeeds for such an attribute.
  EXPECT_EQ(E_FAIL, AttrTwin<STEPAttributeBinary>(*model, 13, L"RasterCode")->get_Value(&unset));
  EXPECT_EQ(CString(L"The attribute \"RasterCode\" of the instance #13 (IfcBlobTexture) has no value."), Description());
  VARIANT_BOOL isNull = VARIANT_FALSE;
  EXPECT_EQ(S_OK, AttrTwin<STEPAttributeBinary>(*model, 13, L"RasterCode")->get_IsNull(&isNull));
  EXPECT_EQ(VARIANT_TRUE, isNull);

  // An instance of another model, a client's instance object, a cycle: refused, the reference kept.
  auto* location = AttrTwin<STEPAttributeInst>(*model, 21, L"Location");
  EXPECT_EQ(E_INVALIDARG,
            location->put_Value(dynamic_cast<ISTEPInstance*>(other->FindInstanceById(12)->ComGetComInstance())));
  IDispatch* clients = GetComClassMaker(CString(L"STEPInstance"))();
  EXPECT_EQ(E_INVALIDARG, location->put_Value(dynamic_cast<ISTEPInstance*>(clients)));
  DestroyComObject(clients);
  // Checked before the case with the cycle, so it speaks for the wrong kinds and the foreign
  // instances above. The cycle is judged by its message and by the reference staying null.
  EXPECT_EQ(0, g_writes) << "no refused value reached the model";
  auto* relTo = AttrTwin<STEPAttributeInst>(*model, 20, L"PlacementRelTo");
  // Making #20 relative to #22 would close a ring of placements. It is refused with E_FAIL, unlike
  // the wrong instances above, which give E_INVALIDARG.
  EXPECT_EQ(E_FAIL, relTo->put_Value(dynamic_cast<ISTEPInstance*>(model->FindInstanceById(22)->ComGetComInstance())));
  EXPECT_EQ(CString(L"There are infinite loops."), Description());
  VARIANT_BOOL relToNull = VARIANT_FALSE;
  relTo->get_IsNull(&relToNull);
  EXPECT_EQ(VARIANT_TRUE, relToNull);
  ISTEPInstance* point = nullptr;
  ASSERT_EQ(S_OK, location->get_Value(&point));
  EXPECT_EQ(2, IdOf(point));
  ISTEPEntity* accepted = nullptr;
  // The entity is the one the attribute is declared to accept, so a client can ask before it
  // writes.
  ASSERT_EQ(S_OK, location->get_Entity(&accepted));
  BSTR name = nullptr;
  accepted->get_Name(&name);
  EXPECT_EQ(CString(L"IfcCartesianPoint"), UTIL::ConvBstrToStr(name));
  SysFreeString(name);

  // -1 is true, after a false.
  auto* orientation = AttrTwin<STEPAttributeBool>(*model, 5, L"Orientation");
  // The file's value is already true, so a false is stored first; otherwise the second put could
  // do nothing and the check would still pass.
  ASSERT_EQ(S_OK, orientation->put_Value(VARIANT_FALSE));
  ASSERT_EQ(S_OK, orientation->put_Value(VARIANT_TRUE));
  VARIANT_BOOL flag = VARIANT_FALSE;
  EXPECT_EQ(S_OK, orientation->get_Value(&flag));
  EXPECT_EQ(VARIANT_TRUE, flag);

  // An item the enumeration lacks, and the items it has.
  auto* predefined = AttrTwin<STEPAttributeEnum>(*model, 1, L"PredefinedType");
  EXPECT_EQ(E_FAIL, predefined->SetValue(BstrArg(L"NOSUCHITEM")));
  VARIANT enums;
  VariantInit(&enums);
  ASSERT_EQ(S_OK, predefined->GetEnums(&enums));
  std::vector<CString> items;
  UTIL::ConvAsStrs(enums, items);
  VariantClear(&enums);
  EXPECT_NE(items.end(), std::find(items.begin(), items.end(), CString(L"STANDARD")));
}

// Every write of a client is checked against the schema before anything is recorded: a reference of another type,
// nothing in a mandatory attribute, a list past its bounds and a GlobalId of another width or alphabet are refused
// with a sentence naming the attribute, what it takes and what it was given; nothing reaches the model's writer
// and no undo unit is recorded. What the schema takes is written.
TEST_F(STEPObjects, WritesAreCheckedAgainstTheSchemaBeforeAnythingIsRecorded) {
  // The cases share one model and run in the order of the table, so a write that is taken stays
  // for those after it. The two checks at the end depend on the last write taken for each
  // attribute.
  std::unique_ptr<STPIF::STPHelper> model = Open("writes_ifc2x3.ifc");
  ASSERT_NE(nullptr, model);
  const auto twin = [&](std::int64_t id) {
    return dynamic_cast<ISTEPInstance*>(model->FindInstanceById(id)->ComGetComInstance());
  };
  // Instances of the model made and deleted again: no road writes a reference to them.
  const auto deleted = [&](const wchar_t* type) {
    // The instance object outlives its deletion and keeps its id and twin, so a client can still
    // hold it and offer it as a value.
    STPIF::Instance* made = model->CreateInstance(type);
    made->Delete();
    return dynamic_cast<ISTEPInstance*>(made->ComGetComInstance());
  };
  // The ids are given in the order of creation, and one expected message names the deleted
  // direction as #18. It has to be the first instance made after opening the file, or the number
  // in that message changes.
  ISTEPInstance* deletedDirection = deleted(L"IfcDirection");
  ISTEPInstance* deletedPlacement = deleted(L"IfcAxis2Placement2D");
  ISTEPInstance* deletedPoint = deleted(L"IfcCartesianPoint");
  ISTEPInstance* deletedWall = deleted(L"IfcWall");
  // Makes any wanted number of coordinates, each 1.0. Only the number of elements matters: from 1
  // to 3 are accepted, so 0, 4 and 1,000,000 are refused and 2 is written.
  const auto reals = [](std::size_t count) { return UTIL::ConvRealsToVariant(std::vector<double>(count, 1.0)); };
  const auto putReals = [&](std::size_t count) {
    VARIANT values = reals(count);
    const HRESULT hr = AttrTwin<STEPAttributeAggregate>(*model, 5, L"Coordinates")->put_values(values);
    VariantClear(&values);
    return hr;
  };
  const WriteCase cases[] = {
      {"ExtrudedDirection given an owner history",
       [&] { return AttrTwin<STEPAttributeInst>(*model, 11, L"ExtrudedDirection")->put_Value(twin(1)); },
       L"The attribute \"ExtrudedDirection\" of #11 (IfcExtrudedAreaSolid) takes an instance of IfcDirection; it was "
       L"given #1 (IfcOwnerHistory): nothing was written."},
      {"ExtrudedDirection given a direction",
       [&] { return AttrTwin<STEPAttributeInst>(*model, 11, L"ExtrudedDirection")->put_Value(twin(6)); }, nullptr},
      {"ExtrudedDirection given a deleted direction",
       [&] { return AttrTwin<STEPAttributeInst>(*model, 11, L"ExtrudedDirection")->put_Value(deletedDirection); },
       L"The attribute \"ExtrudedDirection\" of #11 (IfcExtrudedAreaSolid) takes an instance of the model; it was "
       L"given #18 (IfcDirection), which was deleted: nothing was written."},
      {"the select RelativePlacement given a deleted 2D placement",
       [&] {
         // A select refuses the deleted instance with the short sentence about the attribute's
         // model. The reference attribute above uses the longer one that names the instance, so
         // the two texts must not be exchanged.
         return AttrTwin<STEPAttributeSelect>(*model, 12, L"RelativePlacement")->SetValueAsInst(deletedPlacement);
       },
       L"The value is no instance of this attribute's model."},
      {"a polyline given a deleted point among its points",
       [&] {
         VARIANT values;
         VariantInit(&values);
         // The first element is a good point and the second a deleted one. Positions in the
         // message count from zero, so the culprit is \"element 1\", and the good one must not be
         // written either.
         UTIL::ConvDispatchesToVariant({twin(5), deletedPoint}, &values);
         const HRESULT hr = AttrTwin<STEPAttributeAggregate>(*model, 15, L"Points")->put_values(values);
         VariantClear(&values);
         return hr;
       },
       L"The element 1 is no instance of this attribute's model."},
      {"an element of a list of products given a deleted wall",
       [&] {
         // An element of an aggregate is an attribute with a twin of its own. Writing through it
         // goes past the aggregate's put_values, so the check has to hold on this path as well.
         STPIF::Attr* element = model->FindInstanceById(16)->GetAttrAggr(L"RelatedElements")->GetAttrs()[0];
         return dynamic_cast<STEPAttributeInst*>(element->ComGetComObject())->put_Value(deletedWall);
       },
       L"*"},
      {"SweptArea given the null object",
       [&] { return AttrTwin<STEPAttributeInst>(*model, 11, L"SweptArea")->put_Value(nullptr); },
       L"The attribute \"SweptArea\" of #11 (IfcExtrudedAreaSolid) is not optional: it takes an instance of "
       L"IfcProfileDef; it was given none (an unset value): nothing was written."},
      {"the optional PlacementRelTo given the null object",
       [&] { return AttrTwin<STEPAttributeInst>(*model, 12, L"PlacementRelTo")->put_Value(nullptr); }, nullptr},
      {"the select RelativePlacement given an owner history",
       [&] { return AttrTwin<STEPAttributeSelect>(*model, 12, L"RelativePlacement")->SetValueAsInst(twin(1)); }, L"*"},
      {"the select RelativePlacement given the null object",
       [&] { return AttrTwin<STEPAttributeSelect>(*model, 12, L"RelativePlacement")->SetValueAsInst(nullptr); }, L"*"},
      {"the select RelativePlacement given a 2D placement",
       [&] { return AttrTwin<STEPAttributeSelect>(*model, 12, L"RelativePlacement")->SetValueAsInst(twin(9)); },
       nullptr},
      {"a point given no coordinates", [&] { return putReals(0); },
       L"The attribute \"Coordinates\" of #5 (IfcCartesianPoint) takes 1 to 3 elements; it was given 0: nothing was "
       L"written."},
      {"a point given 4 coordinates", [&] { return putReals(4); }, L"*"},
      {"a point given 1,000,000 coordinates", [&] { return putReals(1000000); }, L"*"},
      {"a point given 2 coordinates", [&] { return putReals(2); }, nullptr},
      {"a point's coordinates all deleted",
       [&] {
         // DeleteAll answers with a VARIANT_BOOL and not an HRESULT. It is translated so that the
         // common check can judge it: true counts as taken and false as refused.
         return AttrTwin<STEPAttributeAggregate>(*model, 5, L"Coordinates")->DeleteAll() == VARIANT_TRUE ? S_OK
                                                                                                         : E_INVALIDARG;
       },
       L"*"},
      {"a polyline left with one point",
       [&] { return AttrTwin<STEPAttributeAggregate>(*model, 15, L"Points")->DeleteByIndex(0); },
       L"The attribute \"Points\" of #15 (IfcPolyline) takes at least 2 elements; it was given 1: nothing was "
       L"written."},
      {"a polyline given an owner history among its points",
       [&] {
         VARIANT values;
         VariantInit(&values);
         // Again one good element and one bad, this time of a wrong type. The message speaks of an
         // element of the attribute and names the type the list takes.
         UTIL::ConvDispatchesToVariant({twin(5), twin(1)}, &values);
         const HRESULT hr = AttrTwin<STEPAttributeAggregate>(*model, 15, L"Points")->put_values(values);
         VariantClear(&values);
         return hr;
       },
       L"An element of the attribute \"Points\" of #15 (IfcPolyline) takes an instance of IfcCartesianPoint; it was "
       L"given #1 (IfcOwnerHistory): nothing was written."},
      {"an element of a list of products given an owner history",
       [&] {
         STPIF::Attr* element = model->FindInstanceById(16)->GetAttrAggr(L"RelatedElements")->GetAttrs()[0];
         return dynamic_cast<STEPAttributeInst*>(element->ComGetComObject())->put_Value(twin(1));
       },
       L"An element of the attribute \"RelatedElements\" of #16 (IfcRelContainedInSpatialStructure) takes an "
       L"instance of IfcProduct; it was given #1 (IfcOwnerHistory): nothing was written."},
      {"GlobalId given the empty text",
       [&] { return AttrTwin<STEPAttributeStr>(*model, 13, L"GlobalId")->put_Value(BstrArg(L"")); },
       L"The attribute \"GlobalId\" of #13 (IfcWall) takes a text of exactly 22 characters (IfcGloballyUniqueId); it "
       L"was given \"\" (0 characters): nothing was written."},
      {"GlobalId given 'short'",
       [&] { return AttrTwin<STEPAttributeStr>(*model, 13, L"GlobalId")->put_Value(BstrArg(L"short")); }, L"*"},
      {"GlobalId given 22 characters of which one is no base-64 digit",
       [&] {
         // The length of 22 is right, so only the alphabet can reject this text: the blank before
         // the last character is no digit of the compressed form. The accepted text below differs
         // from it in that one place, with a 5 for the blank.
         return AttrTwin<STEPAttributeStr>(*model, 13, L"GlobalId")->put_Value(BstrArg(L"3vB2YO$MX4xv5uCqZZG0 x"));
       },
       L"*"},
      {"GlobalId given a compressed GUID",
       [&] {
         return AttrTwin<STEPAttributeStr>(*model, 13, L"GlobalId")->put_Value(BstrArg(L"3vB2YO$MX4xv5uCqZZG05x"));
       },
       nullptr},
  };
  for (const WriteCase& c : cases) CheckWrite(c);
  // Two coordinates are left from the one accepted put: emptying the list came later and was
  // refused. The GlobalId is the last text tried, after three refused ones.
  EXPECT_EQ(2u, model->FindInstanceById(5)->GetAttrAggr(L"Coordinates")->size());
  EXPECT_EQ(CString(L"3vB2YO$MX4xv5uCqZZG05x"), model->FindInstanceById(13)->GetStr(L"GlobalId"));
}

// The rules of the values' types, a SET's members and the model's GlobalIds hold on every automation setter: an
// INTEGER and a REAL attribute, a select given a typed number, an aggregate given whole, an element written alone and
// a text attribute. A refusal writes and records nothing; what the rules take is written as one edit.
TEST_F(STEPObjects, ValuesKeepTheRulesOfTheirTypesASetItsMembersOnceAndAGlobalIdIsTheInstancesOwn) {
  // The cases run in the order of the table on one model, and some need what an earlier one wrote,
  // so they cannot be moved freely.
  std::unique_ptr<STPIF::STPHelper> model = Open("rules_ifc2x3.ifc");
  ASSERT_NE(nullptr, model);
  const auto twin = [&](std::int64_t id) {
    return dynamic_cast<ISTEPInstance*>(model->FindInstanceById(id)->ComGetComInstance());
  };
  // Accepts any list of objects, including one that names an instance twice, and clears the array
  // after the put so that the cases need no cleaning up.
  const auto putObjects = [&](std::vector<IDispatch*> objects) {
    VARIANT values;
    VariantInit(&values);
    UTIL::ConvDispatchesToVariant(objects, &values);
    const HRESULT hr = AttrTwin<STEPAttributeAggregate>(*model, 9, L"RelatedObjects")->put_values(values);
    VariantClear(&values);
    return hr;
  };
  // Fetches the element when it is called and not when the table is built, so it reaches the
  // elements that the accepted put of three walls has left in the set by then.
  const auto element = [&](std::int64_t id, const wchar_t* name, std::size_t i) {
    STPIF::Attr* attr = model->FindInstanceById(id)->GetAttrAggr(name)->GetAttrs()[i];
    return dynamic_cast<STEPAttributeInst*>(attr->ComGetComObject());
  };
  const WriteCase cases[] = {
      {"a profile's XDim of 0", [&] { return AttrTwin<STEPAttributeReal>(*model, 11, L"XDim")->put_Value(0.0); },
       L"The attribute \"XDim\" of #11 (IfcRectangleProfileDef) takes a value of IfcPositiveLengthMeasure within its "
       L"rule WR1 (SELF > 0); it was given 0: nothing was written."},
      {"a profile's XDim of -1", [&] { return AttrTwin<STEPAttributeReal>(*model, 11, L"XDim")->put_Value(-1.0); },
       L"*"},
      {"a profile's XDim of 0.5", [&] { return AttrTwin<STEPAttributeReal>(*model, 11, L"XDim")->put_Value(0.5); },
       nullptr},
      {"a CoordinateSpaceDimension of 0",
       [&] { return AttrTwin<STEPAttributeInt>(*model, 5, L"CoordinateSpaceDimension")->put_Value(0); },
       L"The attribute \"CoordinateSpaceDimension\" of #5 (IfcGeometricRepresentationContext) takes a value of "
       L"IfcDimensionCount within its rule WR1 (0 < SELF <= 3); it was given 0: nothing was written."},
      {"a CoordinateSpaceDimension of 4",
       [&] { return AttrTwin<STEPAttributeInt>(*model, 5, L"CoordinateSpaceDimension")->put_Value(4); }, L"*"},
      {"a CoordinateSpaceDimension of 2",
       [&] { return AttrTwin<STEPAttributeInt>(*model, 5, L"CoordinateSpaceDimension")->put_Value(2); }, nullptr},
      {"a red of 2", [&] { return AttrTwin<STEPAttributeReal>(*model, 12, L"Red")->put_Value(2.0); }, L"*"},
      {"a month of 0", [&] { return AttrTwin<STEPAttributeInt>(*model, 13, L"MonthComponent")->put_Value(0); }, L"*"},
      {"a positive length of 0 in a select",
       [&] {
         // The rule belongs to the type named in the call: a select takes the name together with
         // the number, and 0 fails the rule of IfcPositiveLengthMeasure while 0.3 passes.
         return AttrTwin<STEPAttributeSelect>(*model, 10, L"NominalValue")
             ->SetValueAsReal(BstrArg(L"IfcPositiveLengthMeasure"), 0.0);
       },
       L"The attribute \"NominalValue\" of #10 (IfcPropertySingleValue) takes a value of IfcPositiveLengthMeasure "
       L"within its rule WR1 (SELF > 0); it was given 0: nothing was written."},
      {"a positive length of 0.3 in a select",
       [&] {
         return AttrTwin<STEPAttributeSelect>(*model, 10, L"NominalValue")
             ->SetValueAsReal(BstrArg(L"IfcPositiveLengthMeasure"), 0.3);
       },
       nullptr},
      {"a SET given one wall twice",
       [&] {
         return putObjects({twin(6), twin(6)});
       },
       L"An element of the attribute \"RelatedObjects\" of #9 (IfcRelAggregates) takes an instance the SET does not "
       L"hold yet; it was given #6 (IfcWall), which it would hold twice: nothing was written."},
      {"a SET given three walls",
       [&] {
         // This write fixes the members as #6, #7 and #8 in that order. The next case then gives
         // element 0 the wall #8, which element 2 already holds, so it must be refused as a
         // duplicate.
         return putObjects({twin(6), twin(7), twin(8)});
       },
       nullptr},
      {"a SET's element given another element's wall",
       [&] { return element(9, L"RelatedObjects", 0)->put_Value(twin(8)); }, L"*"},
      {"a GlobalId another wall holds",
       [&] {
         // The text has a valid length and alphabet, so it can be refused only because another
         // wall, #7, already holds it.
         return AttrTwin<STEPAttributeStr>(*model, 6, L"GlobalId")->put_Value(BstrArg(L"2O2Fr$t4X7Zf8NOew3FLOJ"));
       },
       L"The attribute \"GlobalId\" of #6 (IfcWall) takes a GlobalId that no other instance of the model holds; it "
       L"was given \"2O2Fr$t4X7Zf8NOew3FLOJ\", which #7 (IfcWall) holds: nothing was written."},
      {"a new GlobalId",
       [&] {
         return AttrTwin<STEPAttributeStr>(*model, 6, L"GlobalId")->put_Value(BstrArg(L"3vB2YO$MX4xv5uCqZZG05x"));
       },
       nullptr},
  };
  for (const WriteCase& c : cases) CheckWrite(c);
  // The values left are those of the accepted writes: 0.5 after 0 and -1 were refused, 2 after 0
  // and 4, and the three walls after the duplicate.
  EXPECT_EQ(0.5, model->FindInstanceById(11)->GetReal(L"XDim"));
  EXPECT_EQ(2, model->FindInstanceById(5)->GetInt(L"CoordinateSpaceDimension"));
  EXPECT_EQ(3u, model->FindInstanceById(9)->GetAttrAggr(L"RelatedObjects")->size());
}

// A SET of values holds each value once on the automation road as a SET of instances holds each instance once:
// IFC4's IfcRecurrencePattern.DayComponent (a SET of IfcDayInMonthNumber) given (31, 31) whole is refused with the
// sentence and nothing is written or recorded; (1, 31) is written, and then its element 1 given 1 is refused.
TEST_F(STEPObjects, ASetOfValuesHoldsEachValueOnce) {
  // The instance is made here and not read from a file, so its number is known only at run time
  // and the expected sentence has to be composed from it.
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC4);
  STPIF::Instance* pattern = model->CreateInstance(L"IfcRecurrencePattern");
  ASSERT_TRUE(pattern);
  const std::int64_t id = pattern->GetId();
  const auto putDays = [&](std::vector<std::int32_t> days) {
    VARIANT values = UTIL::ConvIntsToVariant(days);
    const HRESULT hr = AttrTwin<STEPAttributeAggregate>(*model, id, L"DayComponent")->put_values(values);
    VariantClear(&values);
    return hr;
  };
  // Looks the element up at every call. A new instance has no days yet, and put_values replaces
  // the elements, so an object fetched in advance could not be used.
  const auto day = [&](std::size_t i) {
    STPIF::Attr* attr = model->FindInstanceById(id)->GetAttrAggr(L"DayComponent")->GetAttrs()[i];
    return dynamic_cast<STEPAttributeInt*>(attr->ComGetComObject());
  };
  // Kept in a variable of the test because the table stores only a pointer to its text; it has to
  // live as long as the cases are used.
  CString twice;
  twice.Format(
      L"An element of the attribute \"DayComponent\" of #%lld (IfcRecurrencePattern) takes a value the SET does not "
      L"hold yet; it was given 31, which it would hold twice: nothing was written.",
      static_cast<long long>(id));
  const WriteCase cases[] = {
      {"the days 31 and 31",
       [&] {
         return putDays({31, 31});
       },
       twice.GetString()},
      {"the days 1 and 31",
       [&] {
         return putDays({1, 31});
       },
       nullptr},
      {"the second day given the first's", [&] { return day(1)->put_Value(1); }, L"*"},
      {"the second day given 15", [&] { return day(1)->put_Value(15); }, nullptr},
  };
  // The order matters. (31, 31) is refused on the empty set, (1, 31) is written, then the second
  // day given 1 would repeat the first and is refused, and 15 is taken. What remains is (1, 15).
  for (const WriteCase& c : cases) CheckWrite(c);
  EXPECT_EQ((std::vector<int>{1, 15}), model->FindInstanceById(id)->GetAttrAggr(L"DayComponent")->GetValuesAsInt());
}

// IFC4's texts keep their widths on the automation road too: a wall's Name (IfcLabel, at most 255 characters) of
// 256 or of 2 million characters is refused with the sentence and nothing is written or recorded; its Description
// (IfcText, of any width) takes 2 million characters.
TEST_F(STEPObjects, Ifc4TextsKeepTheirWidths) {
  // Checks by hand what the common routine does for other writes, because the refusals here are
  // composed at run time and the accepted texts are compared by length.
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC4);
  STPIF::Instance* wall = model->CreateInstance(L"IfcWall");
  ASSERT_TRUE(wall);
  const std::int64_t id = wall->GetId();
  CString subject;
  subject.Format(
      L"The attribute \"Name\" of #%lld (IfcWall) takes a text of at most 255 characters (IfcLabel); it was "
      L"given \"",
      static_cast<long long>(id));
  // A long text is not repeated in full in the message: its first 40 characters, three dots and
  // the true length are given. For 256 characters the sentence therefore ends with 40 times x, the
  // dots and (256 characters).
  const CString x40 = CString(L'x', 40) + L"...\" (";
  const struct {
    const char* what;
    const wchar_t* attr;
    int length;
    CString refusal;  // empty: written
  } cases[] = {
      {"a name of 255 characters", L"Name", 255, CString()},
      {"a name of 256 characters", L"Name", 256, subject + x40 + L"256 characters): nothing was written."},
      {"a name of 2 million characters", L"Name", 2000000,
       subject + x40 + L"2000000 characters): nothing was written."},
      {"a description of 2 million characters", L"Description", 2000000, CString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GetComErrorInfo();
    const int writes = g_writes;
    const int units = static_cast<int>(m_undo.GetUnits().size());
    const CString text(L'x', c.length);
    const HRESULT hr = AttrTwin<STEPAttributeStr>(*model, id, c.attr)->put_Value(BstrArg(text.GetString()));
    if (c.refusal.IsEmpty()) {
      EXPECT_EQ(S_OK, hr) << Description().GetString();
      // The stored length is read from the model itself, so a text cut short on the way would be
      // noticed although the put answered S_OK.
      EXPECT_EQ(wall->GetStr(c.attr).GetLength(), c.length);
      continue;
    }
    EXPECT_EQ(E_INVALIDARG, hr);
    EXPECT_EQ(writes, g_writes) << "nothing reached the model";
    EXPECT_EQ(units, static_cast<int>(m_undo.GetUnits().size())) << "nothing was recorded";
    EXPECT_EQ(c.refusal, Description()) << PLATFORM::WideToUtf8(Description().View());
    // The case with 255 characters runs first and is accepted, so both refused names must leave
    // exactly that one in place.
    EXPECT_EQ(wall->GetStr(L"Name").GetLength(), 255);
  }
}

// A text is read back exactly as it was written, whatever its length and characters: the stored text converted
// once into the client's text, through the decoder where it holds escapes and straight where it holds none.
TEST_F(STEPObjects, TextsAreReadBackExactly) {
  // Uses the Description, which takes a text of any width; a Name would be limited to 255
  // characters. One attribute serves all cases, so each text also has to replace the one before,
  // the empty text included.
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC4);
  STPIF::Instance* wall = model->CreateInstance(L"IfcWall");
  ASSERT_TRUE(wall);
  const struct {
    const char* what;
    CString text;
  } cases[] = {
      {"empty", L""},
      {"plain, 2 million characters", CString(L'x', 2000000)},
      {"apostrophes and backslashes", L"it's C:\\temp\\ ''"},
      {"accents and ideographs", L"Mur d'\u00e9t\u00e9 \u65e5\u672c"},
      {"above the basic plane", CString(L"\U0001F600 smile ") + CString(L'\U0001F601', 100000)},
      {"escape lookalikes", L"\\X2\\0041\\X0\\ \\S\\A"},
  };
  auto* description = AttrTwin<STEPAttributeStr>(*model, wall->GetId(), L"Description");
  ASSERT_TRUE(description);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(S_OK, description->put_Value(BstrArg(c.text.GetString())));
    BSTR read = nullptr;
    ASSERT_EQ(S_OK, description->get_Value(&read));
    // The length is taken from the BSTR itself, before any conversion, so a text cut short on its
    // way to the client shows here.
    EXPECT_EQ(SysStringLen(read), static_cast<UINT>(c.text.GetLength()));
    // Compared inside EXPECT_TRUE on purpose: EXPECT_EQ would print both texts on a failure, and
    // one of them has 2 million characters.
    EXPECT_TRUE(UTIL::ConvBstrToStr(read) == c.text);
    SysFreeString(read);
  }
}

// Goes through the attributes by position first and keeps the result as the reference for the
// enumerator, the search by name and the search by kind, which must all lead to the same objects.
TEST_F(STEPObjects, AnInstancesAttributesAreListedInOrderAndFoundByNameAndKind) {
  std::unique_ptr<STPIF::STPHelper> model = New(STPIF::kSchemaIFC2X3);
  STPIF::Instance* wall = model->CreateInstance(L"IfcWall");
  ISTEPAttributes* attributes = nullptr;
  ASSERT_EQ(S_OK, dynamic_cast<ISTEPInstance*>(wall->ComGetComInstance())->get_Attributes(&attributes));
  LONG count = 0;
  EXPECT_EQ(S_OK, attributes->get_Count(&count));
  std::vector<CString> names;
  std::vector<ISTEPAttribute*> items;
  for (LONG i = 1; i <= count; ++i) {
    ISTEPAttribute* item = nullptr;
    ASSERT_EQ(S_OK, attributes->Item(Long(i), &item));
    ASSERT_NE(nullptr, item);
    BSTR name = nullptr;
    item->get_Name(&name);
    names.push_back(UTIL::ConvBstrToStr(name));
    SysFreeString(name);
    items.push_back(item);
  }
  // The order is that of the schema with inherited attributes first: IfcRoot gives the first four,
  // then come those of IfcObject and IfcProduct, and Tag from IfcElement is last.
  EXPECT_EQ((std::vector<CString>{L"GlobalId", L"OwnerHistory", L"Name", L"Description", L"ObjectType",
                                  L"ObjectPlacement", L"Representation", L"Tag"}),
            names);
  // An attribute's object belongs to the class of its value kind and reports the interface of that
  // kind, although the collection hands it out as a plain ISTEPAttribute.
  EXPECT_STREQ("STEPAttributeStr", ComObjectOf(items.front())->GetCoClassName());
  EXPECT_EQ(IID_ISTEPAttributeStr, ComObjectOf(items.front())->InterfaceId());
  ISTEPAttribute* beyond = nullptr;
  EXPECT_EQ(E_INVALIDARG, attributes->Item(Long(count + 1), &beyond));

  IUnknown* unknown = nullptr;
  ASSERT_EQ(S_OK, attributes->get__NewEnum(&unknown));
  auto* enumerator = static_cast<IEnumVARIANT*>(unknown);
  std::vector<ISTEPAttribute*> walked;
  VARIANT item;
  while (enumerator->Next(1, &item, nullptr) == S_OK) {
    walked.push_back(dynamic_cast<ISTEPAttribute*>(item.pdispVal));
    VariantClear(&item);
  }
  enumerator->Release();
  EXPECT_EQ(items, walked);

  ISTEPAttribute* globalId = nullptr;
  // The name is found in lower case, and the object is the same one that position 1 gave.
  ASSERT_EQ(S_OK, attributes->Attribute(BstrArg(L"globalid"), &globalId));
  EXPECT_EQ(items.front(), globalId);
  ISTEPAttributeStr* asStr = nullptr;
  EXPECT_EQ(S_OK, attributes->AttributeAsStr(BstrArg(L"GlobalId"), &asStr));
  EXPECT_EQ(static_cast<ISTEPAttribute*>(asStr), items.front());
  ISTEPAttributeInt* asInt = nullptr;
  // Two different mistakes share E_FAIL, the wrong kind here and an unknown name below, so only
  // the description lets a client tell them apart.
  EXPECT_EQ(E_FAIL, attributes->AttributeAsInt(BstrArg(L"GlobalId"), &asInt));
  EXPECT_NE(-1,
            Description().Find(L"The attribute \"GlobalId\" in the instance \"IfcWall\" is not of the expected type."));
  ISTEPAttributeReal* asReal = nullptr;
  EXPECT_EQ(E_FAIL, attributes->AttributeAsReal(BstrArg(L"Height"), &asReal));
  EXPECT_NE(-1,
            Description().Find(L"No attributes found with the specified name \"Height\" in the instance \"IfcWall\"."));
}

// ---- select and aggregate attributes ----

// A VARIANT cleared when it goes.
struct Held {
  Held() { VariantInit(&v); }
  // Takes over the value: the array, text or object inside is released by this holder, so the
  // caller must not clear it as well.
  explicit Held(VARIANT value) : v(value) {}
  // Not copyable, because two holders of the same VARIANT would both release its contents.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { VariantClear(&v); }
  VARIANT v;
};

// An array of variants holding copies of the values, which are cleared.
VARIANT VariantArray(std::vector<VARIANT> values) {
  // SafeArrayPutElement stores a copy of each variant with a reference or text of its own, so the
  // originals are cleared straight after. The caller owns the returned array and usually puts it
  // into a Held.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &values[i]);
    VariantClear(&values[i]);
  }
  VARIANT v;
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = array;
  return v;
}

VARIANT Object(IDispatch* object) {
  VARIANT v;
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  // Clearing a VARIANT releases its object, so the variant needs a reference of its own. Null is
  // allowed and makes an object variant that holds nothing.
  if (object) object->AddRef();
  return v;
}

// Makes an array of 2-byte integers, a form the setters under test do not take: they want 4-byte
// integers and must refuse this one instead of converting it.
VARIANT Shorts(std::vector<SHORT> values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &values[i]);
  }
  VARIANT v;
  v.vt = VT_ARRAY | VT_I2;
  v.parray = array;
  return v;
}

// Takes ownership of the text: the BSTR is freed here, so a caller may reuse its variable for the
// next getter but must not read or free the old value again.
CString Take(BSTR text) {
  const CString value = UTIL::ConvBstrToStr(text);
  SysFreeString(text);
  return value;
}

// Rows of (text, value) as the text "NAME=value;..." (texts as they are, objects as #id).
CString RowsText(const VARIANT& rows) {
  // The conversion gives copies of the cells, which are cleared row by row at the end. The first
  // cell is read as a text without looking at its type, so the rows must have a type name first. A
  // label and an integer give \"IFCLABEL=a(b);IFCINTEGER=5;\".
  std::vector<std::vector<VARIANT>> list;
  EXPECT_EQ(S_OK, UTIL::ConvAsVariantRows(rows, list));
  CString text;
  for (std::vector<VARIANT>& row : list) {
    text += UTIL::ConvBstrToStr(row[0].bstrVal) + L"=";
    if (row[1].vt == VT_BSTR) text += UTIL::ConvBstrToStr(row[1].bstrVal);
    if (row[1].vt == VT_I4) text += Number(row[1].lVal);
    // Reals to 1e-9: a typed real is written with 15 decimals, so 5.08889e-14 comes back as 5.1e-14.
    if (row[1].vt == VT_R8) text.AppendFormat(L"%.9f", row[1].dblVal);
    if (row[1].vt == VT_DISPATCH) {
      LONG id = 0;
      dynamic_cast<ISTEPInstance*>(row[1].pdispVal)->get_Id(&id);
      text.AppendFormat(L"#%d", static_cast<int>(id));
    }
    text += L";";
    for (VARIANT& v : row) VariantClear(&v);
  }
  return text;
}

// The ids of an array of instance objects, as "#a #b".
CString IdsText(const VARIANT& objects) {
  std::vector<IDispatch*> list;
  EXPECT_EQ(S_OK, UTIL::ConvAsDispatches(objects, list));
  CString text;
  for (IDispatch* object : list) {
    // An empty place in the array appears as #0 and is not skipped, so the number of entries in
    // the text is still that of the array.
    LONG id = 0;
    if (object) dynamic_cast<ISTEPInstance*>(object)->get_Id(&id);
    text.AppendFormat(text.IsEmpty() ? L"#%d" : L" #%d", static_cast<int>(id));
  }
  UTIL::ConvAsDispatches(VARIANT{}, list);
  return text;
}

// Tries the array as reals and, if that fails, as integers, and writes both in the same form, \"1
// 2\" for two values. An array that is neither gives an empty text. Trim removes the blank after
// the last number.
CString NumbersText(const VARIANT& numbers) {
  CString text;
  std::vector<double> reals;
  std::vector<std::int32_t> ints;
  if (SUCCEEDED(UTIL::ConvAsReals(numbers, reals))) {
    for (const double r : reals) text += Number(r) + L" ";
  } else if (SUCCEEDED(UTIL::ConvAsInts(numbers, ints))) {
    for (const std::int32_t i : ints) text += Number(i) + L" ";
  }
  return text.Trim();
}

class SelectAndAggregateObjects : public STEPObjects {
 protected:
  // The model is opened after the base has installed the factory and the writer. It belongs to the
  // derived class and is therefore destroyed before the listener and the undo manager of the base,
  // whose addresses it was given.
  void SetUp() override {
    STEPObjects::SetUp();
    m_model = Open("select_aggr_ifc4.ifc");
    ASSERT_NE(nullptr, m_model);
  }
  STEPAttributeSelect* Select(std::int64_t id, const wchar_t* name) {
    return AttrTwin<STEPAttributeSelect>(*m_model, id, name);
  }
  STEPAttributeAggregate* Aggregate(std::int64_t id, const wchar_t* name) {
    return AttrTwin<STEPAttributeAggregate>(*m_model, id, name);
  }
  // The id must exist in the fixture file: the instance is used without a check for null.
  ISTEPInstance* Instance(std::int64_t id) {
    return dynamic_cast<ISTEPInstance*>(m_model->FindInstanceById(id)->ComGetComInstance());
  }
  CString ValueText(std::int64_t id, const wchar_t* name) {
    // Reads the select's text from the model itself and not through automation, so a write is
    // judged by what was stored and not by the getter that belongs to the setter.
    auto* attr = dynamic_cast<STPIF::AttrSelect*>(m_model->FindInstanceById(id)->GetAttr(name));
    return attr ? CString(attr->GetValueText().c_str()) : CString(L"?");
  }
  // Turns whatever get_values delivers into one text, by the type of the array: objects as ids,
  // texts and rows with semicolons, byte lists in hexadecimal, numbers with blanks. An aggregate
  // without elements gives the word VT_EMPTY, so it cannot be taken for an empty list of another
  // kind.
  CString Values(STEPAttributeAggregate* aggregate) {
    Held values;
    EXPECT_EQ(S_OK, aggregate->get_values(&values.v));
    if (values.v.vt == (VT_ARRAY | VT_DISPATCH)) return IdsText(values.v);
    if (values.v.vt == (VT_ARRAY | VT_BSTR)) {
      std::vector<CString> texts;
      UTIL::ConvAsStrs(values.v, texts);
      CString text;
      for (const CString& t : texts) text += t + L";";
      return text;
    }
    // Rows of a select list and lists of bytes are both arrays of variants. Only the number of
    // dimensions separates them, two for the rows, so this test has to come before the one for the
    // byte lists.
    if (values.v.vt == (VT_ARRAY | VT_VARIANT) && SafeArrayGetDim(values.v.parray) == 2) return RowsText(values.v);
    if (values.v.vt == (VT_ARRAY | VT_VARIANT)) {
      std::vector<std::vector<BYTE>> lists;
      EXPECT_EQ(S_OK, UTIL::ConvAsByteArrays(values.v, lists));
      CString text;
      for (const std::vector<BYTE>& list : lists) {
        for (const BYTE b : list) text.AppendFormat(L"%02x", b);
        text += L";";
      }
      return text;
    }
    if (values.v.vt == VT_EMPTY) return L"VT_EMPTY";
    return NumbersText(values.v);
  }

  std::unique_ptr<STPIF::STPHelper> m_model;
};

TEST_F(SelectAndAggregateObjects, ASelectTellsItsTypeAndReadsItsValueAsEachKind) {
  // A read of an unset value names the attribute and its instance.
  const wchar_t* const kUnsetNominalValue =
      L"The attribute \"NominalValue\" of the instance #2 (IfcPropertySingleValue) has no value.";
  // The instances of the fixture file each hold another kind of value: a label, nothing, a
  // reference, two lists and a boolean. The type name comes back in upper case, and it is owned by
  // the caller, as is the value.
  STEPAttributeSelect* label = Select(1, L"NominalValue");
  ASSERT_NE(nullptr, label);
  BSTR name = nullptr;
  EXPECT_EQ(S_OK, label->get_CurrentSelectTypeString(&name));
  EXPECT_EQ(CString(L"IFCLABEL"), Take(name));
  ATTRTYPE type = ATTRTYPE_END;
  EXPECT_EQ(S_OK, label->get_CurrentSelectType(&type));
  EXPECT_EQ(ATTRTYPE_STR, type);
  BSTR value = nullptr;
  ASSERT_EQ(S_OK, label->GetValueAsStr(&name, &value));
  EXPECT_EQ(CString(L"Wall"), Take(value));
  EXPECT_EQ(CString(L"IFCLABEL"), Take(name));
  // The reading as an enumeration item is also accepted for a label and gives the same text.
  ASSERT_EQ(S_OK, label->GetValueAsEnum(&name, &value));
  EXPECT_EQ(CString(L"Wall"), Take(value));
  EXPECT_EQ(CString(L"IFCLABEL"), Take(name));

  // The types it may hold: rows of a name and an ATTRTYPE.
  Held canBe;
  ASSERT_EQ(S_OK, label->get_CanBe(&canBe.v));
  std::vector<std::vector<VARIANT>> rows;
  ASSERT_EQ(S_OK, UTIL::ConvAsVariantRows(canBe.v, rows));
  bool labelRow = false;
  for (std::vector<VARIANT>& row : rows) {
    ASSERT_EQ(2u, row.size());
    EXPECT_EQ(VT_BSTR, row[0].vt);
    EXPECT_EQ(VT_I4, row[1].vt);
    // Set only when the row of IfcLabel is met, so it stays false both when the row is absent and
    // when its type code is wrong. The cells are copies and are cleared in the same pass.
    if (UTIL::ConvBstrToStr(row[0].bstrVal).CompareNoCase(L"IfcLabel") == 0) labelRow = row[1].lVal == ATTRTYPE_STR;
    for (VARIANT& v : row) VariantClear(&v);
  }
  EXPECT_GT(rows.size(), 20u);
  EXPECT_TRUE(labelRow);

  // A reference: no type name, INST, the instance.
  STEPAttributeSelect* material = Select(5, L"RelatingMaterial");
  // A reference has no type name in the STEP text, so the name is empty; the kind is what tells a
  // client to ask for an instance.
  EXPECT_EQ(S_OK, material->get_CurrentSelectTypeString(&name));
  EXPECT_EQ(CString(), Take(name));
  EXPECT_EQ(S_OK, material->get_CurrentSelectType(&type));
  EXPECT_EQ(ATTRTYPE_INST, type);
  ISTEPInstance* held = nullptr;
  ASSERT_EQ(S_OK, material->GetValueAsInst(&held));
  EXPECT_EQ(Instance(3), held);

  // Typed lists, a boolean, and an unset select: logical 2, every other reading an error.
  Held list;
  ASSERT_EQ(S_OK, Select(6, L"NominalValue")->GetValueAsIntAggrs(&name, &list.v));
  EXPECT_EQ(CString(L"IFCCOMPOUNDPLANEANGLEMEASURE"), Take(name));
  EXPECT_EQ(CString(L"10 20 30"), NumbersText(list.v));
  Held reals;
  ASSERT_EQ(S_OK, Select(7, L"NominalValue")->GetValueAsRealAggrs(&name, &reals.v));
  EXPECT_EQ(CString(L"IFCCOMPLEXNUMBER"), Take(name));
  EXPECT_EQ(CString(L"1.5 2.5"), NumbersText(reals.v));
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(S_OK, Select(9, L"NominalValue")->GetValueAsBool(&name, &flag));
  EXPECT_EQ(VARIANT_TRUE, flag);
  EXPECT_EQ(CString(L"IFCBOOLEAN"), Take(name));
  STEPAttributeSelect* unset = Select(2, L"NominalValue");
  // Starts as true so that the answer for the unset select must have been written. The logical
  // reading is the only one here that has a code for having no value, so it succeeds where the
  // others fail.
  LOGICAL logical = LOGICAL_TRUE;
  ASSERT_EQ(S_OK, unset->GetValueAsLogical(&name, &logical));
  EXPECT_EQ(LOGICAL_UNSET, logical);
  SysFreeString(name);
  // The values are prepared before the failing calls, null and 5, and checked afterwards: a getter
  // that fails must leave its result alone, so a client does not mistake a leftover for a value.
  value = nullptr;
  EXPECT_EQ(E_FAIL, unset->GetValueAsStr(&name, &value));
  EXPECT_EQ(CString(kUnsetNominalValue), Description());
  EXPECT_EQ(E_FAIL, unset->GetValueAsEnum(&name, &value)) << "reported like the other getters";
  EXPECT_EQ(CString(kUnsetNominalValue), Description());
  Held bytes;
  EXPECT_EQ(E_FAIL, unset->GetValueAsBinary(&name, &bytes.v));
  EXPECT_EQ(E_FAIL, unset->GetValueAsIntAggrs(&name, &bytes.v));
  EXPECT_EQ(CString(kUnsetNominalValue), Description());
  INT number = 5;
  EXPECT_EQ(E_FAIL, unset->GetValueAsInt(&name, &number));
  EXPECT_EQ(nullptr, value);
  EXPECT_EQ(5, number);

  // The bytes of a binary value are those between the parentheses, not the type name's.
  EXPECT_EQ((std::vector<BYTE>{0x0A, 0xFF}), SelectTextBytes("IFCBINARY(\"00AFF\")"));
  EXPECT_EQ((std::vector<BYTE>{}), SelectTextBytes("IFCBINARY"));
}

TEST_F(SelectAndAggregateObjects, ASelectIsWrittenAsEachKindAsAnEditAndRefusedValuesKeepIt) {
  STEPAttributeSelect* label = Select(1, L"NominalValue");
  // -1 alone is true.
  ASSERT_EQ(S_OK, label->SetValueAsBool(BstrArg(L"IFCBOOLEAN"), 1));
  EXPECT_EQ(CString(L"IFCBOOLEAN(.F.)"), ValueText(1, L"NominalValue"));
  ASSERT_EQ(S_OK, label->SetValueAsBool(BstrArg(L"IFCBOOLEAN"), VARIANT_TRUE));
  EXPECT_EQ(CString(L"IFCBOOLEAN(.T.)"), ValueText(1, L"NominalValue"));
  // Any code but 0, 1 and 2 is the unknown value, which this STEP layer writes .U.
  ASSERT_EQ(S_OK, label->SetValueAsLogical(BstrArg(L"IFCLOGICAL"), static_cast<LOGICAL>(7)));
  EXPECT_EQ(CString(L"IFCLOGICAL(.U.)"), ValueText(1, L"NominalValue"));
  BSTR name = nullptr;
  LOGICAL logical = LOGICAL_TRUE;
  ASSERT_EQ(S_OK, label->GetValueAsLogical(&name, &logical));
  EXPECT_EQ(LOGICAL_UNKNOWN, logical);
  EXPECT_EQ(CString(L"IFCLOGICAL"), Take(name));
  ASSERT_EQ(S_OK, label->SetValueAsInt(BstrArg(L"IFCINTEGER"), -42));
  INT number = 0;
  ASSERT_EQ(S_OK, label->GetValueAsInt(&name, &number));
  EXPECT_EQ(-42, number);
  EXPECT_EQ(CString(L"IFCINTEGER"), Take(name));
  ASSERT_EQ(S_OK, label->SetValueAsReal(BstrArg(L"IFCREAL"), 0.25));
  DOUBLE real = 0;
  ASSERT_EQ(S_OK, label->GetValueAsReal(&name, &real));
  EXPECT_EQ(0.25, real);
  EXPECT_EQ(CString(L"IFCREAL"), Take(name));
  // The parentheses and the apostrophe are part of the text. They must not be confused with those
  // that surround the value in the STEP form, as in IFCLABEL('...').
  ASSERT_EQ(S_OK, label->SetValueAsStr(BstrArg(L"IFCLABEL"), BstrArg(L"Mur d'\u00e9t\u00e9 (a)")));
  BSTR text = nullptr;
  ASSERT_EQ(S_OK, label->GetValueAsStr(&name, &text));
  EXPECT_EQ(CString(L"Mur d'\u00e9t\u00e9 (a)"), Take(text));
  SysFreeString(name);

  // Typed lists round trip.
  STEPAttributeSelect* angle = Select(6, L"NominalValue");
  // The file's list has three numbers and this one four, so the write must replace the list and
  // not only its elements.
  Held ints(UTIL::ConvIntsToVariant(std::vector<std::int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(S_OK, angle->SetValueAsIntAggrs(BstrArg(L"IFCCOMPOUNDPLANEANGLEMEASURE"), ints.v));
  Held back;
  ASSERT_EQ(S_OK, angle->GetValueAsIntAggrs(&name, &back.v));
  SysFreeString(name);
  EXPECT_EQ(CString(L"1 2 3 4"), NumbersText(back.v));
  STEPAttributeSelect* complex = Select(7, L"NominalValue");
  Held reals(UTIL::ConvRealsToVariant({-0.5, 4.0}));
  ASSERT_EQ(S_OK, complex->SetValueAsRealAggrs(BstrArg(L"IFCCOMPLEXNUMBER"), reals.v));
  Held realsBack;
  ASSERT_EQ(S_OK, complex->GetValueAsRealAggrs(&name, &realsBack.v));
  SysFreeString(name);
  EXPECT_EQ(CString(L"-0.5 4"), NumbersText(realsBack.v));

  // Refused: a list of 2-byte integers, a text for bytes, bytes no member takes, an instance list with a text,
  // another model's instance; every value as it was and no edit of the model.
  const CString angleBefore = ValueText(6, L"NominalValue");
  const CString labelBefore = ValueText(1, L"NominalValue");
  const CString materialBefore = ValueText(5, L"RelatingMaterial");
  std::unique_ptr<STPIF::STPHelper> other = Open("select_aggr_ifc4.ifc");
  const int writes = g_writes;
  Held shorts(Shorts({1, 2, 3}));
  EXPECT_EQ(E_INVALIDARG, angle->SetValueAsIntAggrs(BstrArg(L"IFCCOMPOUNDPLANEANGLEMEASURE"), shorts.v));
  Held textValue(Testing::Text(L"0aff"));
  EXPECT_EQ(E_INVALIDARG, label->SetValueAsBinary(BstrArg(L"IFCLABEL"), textValue.v));
  EXPECT_EQ(E_INVALIDARG, label->SetValueAsBoolAggrs(BstrArg(L"IFCLABEL"), ints.v));
  EXPECT_EQ(E_INVALIDARG, label->SetValueAsStrAggrs(BstrArg(L"IFCLABEL"), ints.v));
  EXPECT_EQ(E_INVALIDARG, label->SetValueAsBinaryAggrs(BstrArg(L"IFCLABEL"), ints.v));
  // The first element is a proper instance and the second only a text that looks like a reference.
  // Counted from zero the message names element 1, and the good element must not be written alone.
  Held mixed(VariantArray({Object(Instance(22)), Testing::Text(L"#23")}));
  EXPECT_EQ(E_FAIL, label->SetValueAsInstAggrs(mixed.v));
  EXPECT_EQ(CString(L"The element 1 is no instance object."), Description());
  Held foreignList(VariantArray({Object(dynamic_cast<IDispatch*>(other->FindInstanceById(22)->ComGetComInstance()))}));
  EXPECT_EQ(E_INVALIDARG, label->SetValueAsInstAggrs(foreignList.v));
  STEPAttributeSelect* material = Select(5, L"RelatingMaterial");
  EXPECT_EQ(E_INVALIDARG,
            material->SetValueAsInst(dynamic_cast<ISTEPInstance*>(other->FindInstanceById(8)->ComGetComInstance())));
  // Stands before the binary value below, so it covers the refusals above only. That last case has
  // the right form, an array of bytes, and fails with E_FAIL because no type of the select can
  // hold it.
  EXPECT_EQ(writes, g_writes);
  Held bytes(UTIL::ConvBytesToVariant({0x0A, 0xFF}));
  EXPECT_EQ(E_FAIL, label->SetValueAsBinary(BstrArg(L"IFCLABEL"), bytes.v)) << "no member of IfcValue is binary";
  EXPECT_EQ(angleBefore, ValueText(6, L"NominalValue"));
  EXPECT_EQ(labelBefore, ValueText(1, L"NominalValue"));
  EXPECT_EQ(materialBefore, ValueText(5, L"RelatingMaterial"));

  // An instance of its own model, with one notice and undone by one undo after the mark.
  Mark();
  const int notices = m_listener.changed;
  ASSERT_EQ(S_OK, material->SetValueAsInst(Instance(8)));
  EXPECT_EQ(notices + 1, m_listener.changed);
  ISTEPInstance* held = nullptr;
  ASSERT_EQ(S_OK, material->GetValueAsInst(&held));
  EXPECT_EQ(Instance(8), held);
  m_undo.Undo();
  EXPECT_EQ(materialBefore, ValueText(5, L"RelatingMaterial"));
}

TEST_F(SelectAndAggregateObjects, AnAggregateIsReadAndReplacedWholeInTheFormOfItsElementType) {
  // REAL: three values for two, one edit and one notice; undone by one undo after the mark.
  STEPAttributeAggregate* coordinates = Aggregate(10, L"Coordinates");
  ASSERT_NE(nullptr, coordinates);
  EXPECT_EQ(CString(L"1 2"), Values(coordinates));
  // Three values replace two, and the whole replacement must count as one edit with one notice,
  // not as one for each element; a single undo then brings both old values back.
  Mark();
  int notices = m_listener.changed;
  int writes = g_writes;
  Held three(UTIL::ConvRealsToVariant({3.5, -1, 0}));
  ASSERT_EQ(S_OK, coordinates->put_values(three.v));
  EXPECT_EQ(CString(L"3.5 -1 0"), Values(coordinates));
  EXPECT_EQ(notices + 1, m_listener.changed);
  EXPECT_EQ(writes + 1, g_writes);
  m_undo.Undo();
  EXPECT_EQ(CString(L"1 2"), Values(coordinates));

  // Instances: a set replaced; a text or another model's instance refused, the set kept.
  STEPAttributeAggregate* related = Aggregate(21, L"RelatedObjects");
  EXPECT_EQ(CString(L"#22 #23"), Values(related));
  Held one(VariantArray({Object(Instance(23)), Object(Instance(4))}));
  ASSERT_EQ(S_OK, related->put_values(one.v));
  EXPECT_EQ(CString(L"#23 #4"), Values(related));
  std::unique_ptr<STPIF::STPHelper> other = Open("select_aggr_ifc4.ifc");
  writes = g_writes;
  // Instance #22 is still live at this point, so the refusal can only come from the text beside
  // it.
  Held withText(VariantArray({Object(Instance(22)), Testing::Text(L"#23")}));
  EXPECT_EQ(E_FAIL, related->put_values(withText.v));
  Held foreign(VariantArray({Object(dynamic_cast<IDispatch*>(other->FindInstanceById(22)->ComGetComInstance()))}));
  EXPECT_EQ(E_INVALIDARG, related->put_values(foreign.v));
  // The set was replaced above and no longer contains #22, so deleting it does not alter the set.
  // From here on the instance can serve only as a deleted value that must be refused.
  m_model->FindInstanceById(22)->Delete();
  Held deleted(VariantArray({Object(Instance(22))}));
  EXPECT_EQ(E_INVALIDARG, related->put_values(deleted.v));
  EXPECT_EQ(writes, g_writes);
  EXPECT_EQ(CString(L"#23 #4"), Values(related));

  // INTEGER and STRING lists; the refused forms change nothing.
  STEPAttributeAggregate* knots = Aggregate(32, L"KnotMultiplicities");
  EXPECT_EQ(CString(L"3 3"), Values(knots));
  Held ints(UTIL::ConvIntsToVariant(std::vector<std::int32_t>{2, 1, 2}));
  ASSERT_EQ(S_OK, knots->put_values(ints.v));
  EXPECT_EQ(CString(L"2 1 2"), Values(knots));
  writes = g_writes;
  // The two error codes separate two kinds of mistake: a value whose form is not accepted at all
  // gives E_INVALIDARG, and an array of an accepted form but for another element type gives
  // E_FAIL.
  const struct {
    const char* what;
    VARIANT value;
    HRESULT answer;
  } refused[] = {{"not an array", Testing::Long(4), E_INVALIDARG},
                 {"2-byte integers", Shorts({1, 2}), E_INVALIDARG},
                 {"reals for integers", UTIL::ConvRealsToVariant({1.0}), E_FAIL},
                 {"bytes for integers", UTIL::ConvBytesToVariant({1}), E_FAIL}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    // The holder releases the array of the row, so each row of the table may be used only once.
    Held value(r.value);
    EXPECT_EQ(r.answer, knots->put_values(value.v));
    EXPECT_EQ(CString(L"2 1 2"), Values(knots));
  }
  EXPECT_EQ(writes, g_writes);
  STEPAttributeAggregate* lines = Aggregate(33, L"AddressLines");
  EXPECT_EQ(CString(L"Line one;Line two;"), Values(lines));
  std::vector<CString> texts{L"Rue de l'\u00e9t\u00e9", L"(2)"};
  Held strs;
  ASSERT_EQ(S_OK, UTIL::ConvStrsToVariant(texts, &strs.v));
  ASSERT_EQ(S_OK, lines->put_values(strs.v));
  EXPECT_EQ(CString(L"Rue de l'\u00e9t\u00e9;(2);"), Values(lines));

  // BINARY: every byte of every element, in the form put takes.
  STEPAttributeAggregate* pixels = Aggregate(31, L"Pixel");
  EXPECT_EQ(CString(L"1a;beef;"), Values(pixels));
  // The elements have 1, 2 and 5 bytes, so a length fixed by the first or by the old elements
  // would be noticed. A single array of bytes is refused further down, because a list of binaries
  // needs one array for each element.
  Held lists(VariantArray({UTIL::ConvBytesToVariant({0x01}), UTIL::ConvBytesToVariant({0x02, 0x03}),
                           UTIL::ConvBytesToVariant({0x01, 0x02, 0x03, 0x04, 0x05})}));
  ASSERT_EQ(S_OK, pixels->put_values(lists.v));
  EXPECT_EQ(CString(L"01;0203;0102030405;"), Values(pixels));
  Held flat(UTIL::ConvBytesToVariant({0x01}));
  EXPECT_EQ(E_INVALIDARG, pixels->put_values(flat.v));
  EXPECT_EQ(CString(L"01;0203;0102030405;"), Values(pixels));

  // SELECT: read as the first element's kind (text here), written from a label row and an integer row.
  STEPAttributeAggregate* listValues = Aggregate(30, L"ListValues");
  EXPECT_EQ(CString(L"IFCLABEL=a(b);IFCINTEGER=5;"), Values(listValues));
  VARIANT rows;
  VariantInit(&rows);
  // One row for each element, the type name before the value. The conversion makes copies, so the
  // cells are cleared by the test after the put, while the array itself belongs to its holder.
  std::vector<std::vector<VARIANT>> pairs{{Testing::Text(L"IFCLABEL"), Testing::Text(L"A'1")},
                                          {Testing::Text(L"IFCINTEGER"), Testing::Long(7)}};
  ASSERT_EQ(S_OK, UTIL::ConvVariantPairsToVariant(pairs, &rows));
  Held written(rows);
  ASSERT_EQ(S_OK, listValues->put_values(written.v));
  EXPECT_EQ(CString(L"IFCLABEL=A'1;IFCINTEGER=7;"), Values(listValues));
  for (std::vector<VARIANT>& pair : pairs) {
    for (VARIANT& v : pair) VariantClear(&v);
  }
  // A type the select lacks, a value of no select kind: refused, the list kept.
  const struct {
    const char* what;
    std::vector<VARIANT> row;
  } badRows[] = {{"unknown type", {Testing::Text(L"IFCNOSUCHTYPE"), Testing::Text(L"x")}},
                 {"a number for a label", {Testing::Text(L"IFCLABEL"), Testing::Real(2.5)}},
                 {"a value of no kind", {Testing::Text(L"IFCLABEL"), VARIANT{}}},
                 {"no type name", {Testing::Long(1), Testing::Long(2)}}};
  writes = g_writes;
  for (const auto& b : badRows) {
    SCOPED_TRACE(b.what);
    // A correct row stands before the bad one. The put must refuse the whole list, so that
    // \"first\" does not appear in it although its own row is valid.
    std::vector<std::vector<VARIANT>> badPairs{{Testing::Text(L"IFCLABEL"), Testing::Text(L"first")}, b.row};
    VARIANT badRowsValue;
    VariantInit(&badRowsValue);
    ASSERT_EQ(S_OK, UTIL::ConvVariantPairsToVariant(badPairs, &badRowsValue));
    Held bad(badRowsValue);
    // The row taken from the table shares its texts with the table's entry. Clearing it here
    // releases them, so an entry must not be used a second time.
    for (std::vector<VARIANT>& pair : badPairs) {
      for (VARIANT& v : pair) VariantClear(&v);
    }
    EXPECT_EQ(E_INVALIDARG, listValues->put_values(bad.v));
    EXPECT_EQ(CString(L"IFCLABEL=A'1;IFCINTEGER=7;"), Values(listValues));
  }
  EXPECT_EQ(writes, g_writes);

  // A list shorter than its type's lower bound is refused; a replacing put after the client's mark, taken back by
  // one undo.
  Held single(UTIL::ConvIntsToVariant(std::vector<std::int32_t>{9}));
  EXPECT_EQ(E_INVALIDARG, knots->put_values(single.v));
  EXPECT_EQ(CString(L"2 1 2"), Values(knots));
  Mark();
  Held pair(UTIL::ConvIntsToVariant(std::vector<std::int32_t>{9, 9}));
  ASSERT_EQ(S_OK, knots->put_values(pair.v));
  EXPECT_EQ(CString(L"9 9"), Values(knots));
  m_undo.Undo();
  EXPECT_EQ(CString(L"2 1 2"), Values(knots));
}

TEST_F(SelectAndAggregateObjects, ElementsAreDeletedByPositionOverTheLiveOnesAndBadPositionsDeleteNothing) {
  // Positions are counted from zero over the five points #11 to #15. Positions 2 and 0 are #13 and
  // #11, which leaves #12, #14 and #15. For 1 given twice only #12 goes; carried out one after the
  // other, the second would also take #13. One bad position refuses the whole list, so 0 beside -1
  // deletes nothing.
  const struct {
    const char* what;
    std::vector<std::int32_t> positions;
    HRESULT answer;
    const wchar_t* left;
  } cases[] = {{"2 and 0 of five", {2, 0}, S_OK, L"#12 #14 #15"},
               {"1 given twice counts once", {1, 1}, S_OK, L"#11 #13 #14 #15"},
               {"7 is past the end", {7}, E_INVALIDARG, L"#11 #12 #13 #14 #15"},
               {"-1", {0, -1}, E_INVALIDARG, L"#11 #12 #13 #14 #15"},
               {"none", {}, S_OK, L"#11 #12 #13 #14 #15"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens the file again, since every row of the table expects the full five points at
    // the start.
    std::unique_ptr<STPIF::STPHelper> model = Open("select_aggr_ifc4.ifc");
    auto* points = AttrTwin<STEPAttributeAggregate>(*model, 20, L"Points");
    const int notices = m_listener.changed;
    Held positions(UTIL::ConvIntsToVariant(c.positions));
    EXPECT_EQ(c.answer, points->DeleteByIndices(positions.v));
    EXPECT_EQ(CString(c.left), Values(points));
    // One notice for a deletion, however many points it takes, and none for a refused or an empty
    // list.
    EXPECT_EQ(notices + (c.answer == S_OK && !c.positions.empty() ? 1 : 0), m_listener.changed);
  }
  STEPAttributeAggregate* points = Aggregate(20, L"Points");
  Held shorts(Shorts({0}));
  EXPECT_EQ(E_INVALIDARG, points->DeleteByIndices(shorts.v));
  // With five points position 4 is the last, so 5 is the first to be refused, and the message
  // gives both the position and the number of elements.
  EXPECT_EQ(E_INVALIDARG, points->DeleteByIndex(5));
  EXPECT_EQ(CString(L"There is no element at position 5: the aggregate has 5."), Description());
  ASSERT_EQ(S_OK, points->DeleteByIndex(4));
  EXPECT_EQ(CString(L"#11 #12 #13 #14"), Values(points));

  // The last element of a set of at least one, and every point of a polyline of at least two: refused with the
  // bound, the lists kept.
  STEPAttributeAggregate* related = Aggregate(5, L"RelatedObjects");
  EXPECT_EQ(E_INVALIDARG, related->DeleteByIndex(0));
  EXPECT_NE(-1, Description().Find(L"takes at least 1 element; it was given 0"));
  EXPECT_NE(CString(L"VT_EMPTY"), Values(related));
  EXPECT_EQ(VARIANT_FALSE, points->DeleteAll());
  EXPECT_EQ(CString(L"#11 #12 #13 #14"), Values(points));
}

TEST_F(SelectAndAggregateObjects, TheCollectionHandsOutSelectAndAggregateObjectsUnderTheirOwnInterfaces) {
  ISTEPAttributes* attributes = nullptr;
  ASSERT_EQ(S_OK, Instance(1)->get_Attributes(&attributes));
  ISTEPAttribute* item = nullptr;
  // Position 3 is the attribute NominalValue of the property; the search by name in lower case
  // below has to find the same object.
  ASSERT_EQ(S_OK, attributes->Item(Long(3), &item));
  ASSERT_NE(nullptr, item);
  EXPECT_STREQ("STEPAttributeSelect", ComObjectOf(item)->GetCoClassName());
  EXPECT_EQ(IID_ISTEPAttributeSelect, ComObjectOf(item)->InterfaceId());
  ISTEPAttributeSelect* select = nullptr;
  EXPECT_EQ(S_OK, attributes->AttributeAsSelect(BstrArg(L"nominalvalue"), &select));
  EXPECT_EQ(static_cast<ISTEPAttribute*>(select), item);
  ISTEPAttributeAggregate* aggregate = nullptr;
  // The attribute exists but is a select, so asking for it as an aggregate fails; the kind must
  // match and not only the name.
  EXPECT_EQ(E_FAIL, attributes->AttributeAsAggregate(BstrArg(L"NominalValue"), &aggregate));

  ISTEPAttributes* ofPolyline = nullptr;
  ASSERT_EQ(S_OK, Instance(20)->get_Attributes(&ofPolyline));
  ASSERT_EQ(S_OK, ofPolyline->AttributeAsAggregate(BstrArg(L"Points"), &aggregate));
  ASSERT_NE(nullptr, aggregate);
  EXPECT_STREQ("STEPAttributeAggregate", ComObjectOf(aggregate)->GetCoClassName());
  ISTEPTypeDesc* desc = nullptr;
  EXPECT_EQ(S_OK, aggregate->get_TypeDesc(&desc));
  EXPECT_NE(nullptr, desc);

  // The aggregate's elements as its own attributes.
  auto* points = dynamic_cast<STEPAttributeAggregate*>(aggregate);
  EXPECT_EQ(5u, points->GetAttributes().size());
  // The elements have no names of their own to search by: asking for the aggregate's name, in any
  // letter case, gives the first element.
  EXPECT_EQ(points->GetAttributes().front(), points->FindAttribute(L"POINTS"));
  EXPECT_EQ(m_model->FindInstanceById(20), points->GetInstance());

  // Objects a client made are bound to nothing.
  for (const wchar_t* coclass : {L"STEPAttributeSelect", L"STEPAttributeAggregate"}) {
    IDispatch* made = GetComClassMaker(CString(coclass))();
    ASSERT_NE(nullptr, made);
    VARIANT_BOOL isNull = VARIANT_FALSE;
    EXPECT_EQ(E_FAIL, dynamic_cast<ISTEPAttribute*>(made)->get_IsNull(&isNull));
    EXPECT_EQ(CString(L"This object is not bound to an attribute."), Description());
    DestroyComObject(made);
  }
}

// Every kind of select and aggregate value two real models hold (two instances of each entity and attribute):
// each is read, written back as it was read, and reads the same again.
TEST_F(SelectAndAggregateObjects, EverySelectAndAggregateOfRealModelsIsReadAndWrittenBackUnchanged) {
  // Collects the kinds that were really met. Without the checks at the end, a model that held none
  // of them would let the test pass without having tried anything.
  std::set<int> aggregateKinds;
  std::set<int> selectKinds;
  for (const char* file : {"duplex.ifc", "IfcOpenHouse_IFC4.ifc"}) {
    SCOPED_TRACE(file);
    const std::filesystem::path path = LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR) / "ifc" / file;
    KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " + path.string());
    std::unique_ptr<STPIF::STPHelper> model(
        STPIF::STPHelper::Open(CString(path.c_str()), &m_listener, &m_undo, nullptr));
    ASSERT_NE(nullptr, model);
    // Counts per entity and attribute and starts afresh for each file, so both models contribute
    // their own examples.
    std::map<std::pair<CString, CString>, int> seen;
    for (const STPIF::STPInstMgr::Pair& pair : model->GetDataInstMgr()->GetInstances()) {
      STPIF::Instance* instance = pair.second;
      if (instance->IsDeleted()) continue;
      for (STPIF::Attr* attr : instance->GetAttrs()) {
        // Unset attributes are passed over before the counting below, so they do not use up the
        // two places of their entity and attribute.
        if ((attr->GetType() != STPIF::ATTRTYPE_AGGR && attr->GetType() != STPIF::ATTRTYPE_SELECT) || attr->IsNull())
          continue;
        // The value before the increment is compared: 0 and 1 go on and 2 is skipped, so two
        // instances of each kind are tried. This keeps the run short on models with many similar
        // instances.
        if (seen[{instance->GetEntName(), attr->GetName()}]++ >= 2) continue;
        const std::string where = std::string(CStringA(instance->GetEntName()).GetString()) + "." +
                                  CStringA(attr->GetName()).GetString() + " #" + std::to_string(instance->GetId());
        SCOPED_TRACE(where);
        if (auto* aggregate = dynamic_cast<STEPAttributeAggregate*>(attr->ComGetComObject())) {
          const STPIF::ATTRTYPE element = static_cast<STPIF::AttrAggr*>(attr)->GetSubItemType();
          // A list of lists cannot be delivered as values, so the refusal is the expected result
          // and there is nothing to write back.
          if (element == STPIF::ATTRTYPE_AGGR) {
            Held lists;
            EXPECT_EQ(E_FAIL, aggregate->get_values(&lists.v)) << "lists of lists are no values";
            continue;
          }
          aggregateKinds.insert(element);
          // The text from before the write is compared with the text after it. The array itself
          // goes back unchanged, so this also shows that the form get_values delivers is one that
          // put_values accepts.
          const CString before = Values(aggregate);
          Held values;
          ASSERT_EQ(S_OK, aggregate->get_values(&values.v));
          if (values.v.vt == VT_EMPTY) continue;  // no elements: no array to write back
          ASSERT_EQ(S_OK, aggregate->put_values(values.v)) << CStringA(Description()).GetString();
          EXPECT_EQ(CStringA(before).GetString(), std::string(CStringA(Values(aggregate)).GetString()));
          continue;
        }
        auto* select = dynamic_cast<STEPAttributeSelect*>(attr->ComGetComObject());
        ASSERT_NE(nullptr, select);
        ATTRTYPE type = ATTRTYPE_END;
        ASSERT_EQ(S_OK, select->get_CurrentSelectType(&type));
        selectKinds.insert(type);
        BSTR name = nullptr;
        // Each kind is read, written and read with the methods of its own kind. The type name that
        // was read is passed back to the setter, because the same value under another name would
        // be another value.
        switch (type) {
          case ATTRTYPE_STR: {
            BSTR value = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsStr(&name, &value));
            ASSERT_EQ(S_OK, select->SetValueAsStr(name, value)) << CStringA(Description()).GetString();
            BSTR again = nullptr;
            BSTR nameAgain = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsStr(&nameAgain, &again));
            // The first name is only read here and stays allocated: it is freed after the switch
            // for every kind, so taking it here would free it twice.
            EXPECT_EQ(UTIL::ConvBstrToStr(name), Take(nameAgain));
            EXPECT_EQ(Take(value), Take(again));
            break;
          }
          case ATTRTYPE_ENUM: {
            BSTR value = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsEnum(&name, &value));
            ASSERT_EQ(S_OK, select->SetValueAsEnum(name, value)) << CStringA(Description()).GetString();
            BSTR again = nullptr;
            BSTR nameAgain = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsEnum(&nameAgain, &again));
            SysFreeString(nameAgain);
            EXPECT_EQ(Take(value), Take(again));
            break;
          }
          case ATTRTYPE_REAL: {
            DOUBLE value = 0;
            ASSERT_EQ(S_OK, select->GetValueAsReal(&name, &value));
            ASSERT_EQ(S_OK, select->SetValueAsReal(name, value)) << CStringA(Description()).GetString();
            DOUBLE again = 0;
            BSTR nameAgain = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsReal(&nameAgain, &again));
            SysFreeString(nameAgain);
            // Reals pass through a text and may lose their last digits, so they are compared with
            // a tolerance that grows with the value: for 1000 about 1e-9, for values near 0 about
            // 1e-12.
            EXPECT_NEAR(value, again, 1e-12 * (1 + std::abs(value)));
            break;
          }
          case ATTRTYPE_INT: {
            INT value = 0;
            ASSERT_EQ(S_OK, select->GetValueAsInt(&name, &value));
            ASSERT_EQ(S_OK, select->SetValueAsInt(name, value)) << CStringA(Description()).GetString();
            INT again = 0;
            BSTR nameAgain = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsInt(&nameAgain, &again));
            SysFreeString(nameAgain);
            EXPECT_EQ(value, again);
            break;
          }
          case ATTRTYPE_BOOL:
          case ATTRTYPE_LOGICAL: {
            // Both kinds are read as a logical, but a boolean must be written by its own setter.
            // There LOGICAL_TRUE, which is 1, has to be turned into VARIANT_TRUE, since a 1 would
            // be stored as false.
            LOGICAL value = LOGICAL_UNSET;
            ASSERT_EQ(S_OK, select->GetValueAsLogical(&name, &value));
            const HRESULT hr = type == ATTRTYPE_BOOL
                                   ? select->SetValueAsBool(name, value == LOGICAL_TRUE ? VARIANT_TRUE : VARIANT_FALSE)
                                   : select->SetValueAsLogical(name, value);
            ASSERT_EQ(S_OK, hr) << CStringA(Description()).GetString();
            LOGICAL again = LOGICAL_UNSET;
            BSTR nameAgain = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsLogical(&nameAgain, &again));
            SysFreeString(nameAgain);
            EXPECT_EQ(value, again);
            break;
          }
          case ATTRTYPE_INST: {
            // A reference has no type name to read, so the name stays null; freeing null after the
            // switch does nothing.
            ISTEPInstance* value = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsInst(&value));
            ASSERT_NE(nullptr, value);
            ASSERT_EQ(S_OK, select->SetValueAsInst(value)) << CStringA(Description()).GetString();
            ISTEPInstance* again = nullptr;
            ASSERT_EQ(S_OK, select->GetValueAsInst(&again));
            EXPECT_EQ(value, again);
            break;
          }
          default:
            break;
        }
        SysFreeString(name);
      }
    }
  }
  // The two sets use different enumerations: aggregates are noted by the model's own codes and
  // selects by those of the automation interface, so the codes of one must not be looked up in the
  // other.
  EXPECT_TRUE(aggregateKinds.count(STPIF::ATTRTYPE_REAL) && aggregateKinds.count(STPIF::ATTRTYPE_INST) &&
              aggregateKinds.count(STPIF::ATTRTYPE_SELECT))
      << "the models hold real, instance and SELECT aggregates";
  EXPECT_TRUE(selectKinds.count(ATTRTYPE_INST) && selectKinds.count(ATTRTYPE_STR))
      << "the models hold instance and text selects";
}

}  // namespace
