// The objects of the documents and their views over stand-in documents and views: the collection protocol (Item's
// index rules, the enumerator's Next, Skip, Reset and Clone) on a document of three views, each object acting on
// its own document, failed saves as errors, objects a client made (never bound) failing with their message, the
// view's selection, zoom and matrix with their refusals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/CoRheaDocument.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComError.h"
#include "PaneApplication.h"
#include "VariantValues.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using namespace LibComServer;
using Testing::Long;
using Testing::Real;
using Testing::Text;

// A view that records what it was asked.
class StandInView final : public RheaView3DIF {
 public:
  // The automation object is given this view's address, so a view must stay where it was built.
  // The document keeps its views by unique_ptr for that reason.
  StandInView() { object.Bind(this); }
  void CoComIF_Activate() override { calls.push_back("Activate"); }
  void CoComIF_Redraw() override { calls.push_back("Redraw"); }
  void CoComIF_Vectorise(const std::vector<std::int64_t>& ids) override { Record("Vectorise", ids); }
  void CoComIF_Select(const std::vector<std::int64_t>& ids) override { Record("Select", ids); }
  void CoComIF_SelectAll() override { calls.push_back("SelectAll"); }
  void CoComIF_Zoom(const std::vector<std::int64_t>& ids) override { Record("Zoom", ids); }
  void CoComIF_ZoomAll() override { calls.push_back("ZoomAll"); }
  GE3D::Matrix3d CoComIF_GetViewMatrix() override { return matrix; }
  // Logs the call as well as storing the matrix, so a test can tell a refused matrix, which leaves
  // no entry, from one that was passed on.
  void CoComIF_SetViewMatrix(const GE3D::Matrix3d& value) override {
    calls.push_back("SetViewMatrix");
    matrix = value;
  }

  // Writes a call and its ids as one line, so that a whole sequence compares as a list of strings:
  // Select with 17 and 99 becomes "Select 17 99", and an empty id list leaves the name alone.
  void Record(const char* name, const std::vector<std::int64_t>& ids) {
    std::string call = name;
    for (std::int64_t id : ids) call += " " + std::to_string(id);
    calls.push_back(call);
  }
  std::vector<std::string> calls;
  GE3D::Matrix3d matrix;
  RheaView3D object;
};

// A document of three views whose operations record themselves; a save succeeds as told.
class StandInDocument final : public RheaDocumentIF {
 public:
  explicit StandInDocument(CString path) : m_path(std::move(path)) { object.Bind(this); }
  void CoComIF_UndoMark() override { calls.push_back("UndoMark"); }
  void CoComIF_Undo() override { calls.push_back("Undo"); }
  void CoComIF_Redo() override { calls.push_back("Redo"); }
  CString CoComIF_GetPath() override { return m_path; }
  void CoComIF_Activate() override { calls.push_back("Activate"); }
  bool CoComIF_Save() override { return saves; }
  bool CoComIF_SaveAs(const CString&) override { return saves; }
  void CoComIF_SendCommand(const CString& name) override {
    calls.push_back("SendCommand " + std::string(CStringA(name).GetString()));
  }
  ComObjectA* CoComIF_GetComUtility() override { return nullptr; }
  ComObjectA* CoComIF_GetComEditor() override { return nullptr; }
  // Builds the list afresh on each call from the views the document owns. The pointers are
  // borrowed, and their order sets the positions 1, 2, 3 that Item and the enumerator are tested
  // against.
  std::vector<ComObjectA*> CoComGetComViews() override {
    std::vector<ComObjectA*> objects;
    for (auto& view : views) objects.push_back(&view->object);
    return objects;
  }
  STPIF::STPHelper* CoComIF_GetSTEPModel() override { return nullptr; }

  std::vector<std::string> calls;
  bool saves = true;
  std::vector<std::unique_ptr<StandInView>> views;
  RheaDocument object;

 private:
  CString m_path;
};

// An application of two documents, the first of three views.
class Documents : public ::testing::Test {
 protected:
  class TwoDocuments final : public Testing::PaneApplication {
   public:
    explicit TwoDocuments(Documents& test) : m_test(test) {}
    // The order matters: the first document is element 1 and the second is element 2, and closing
    // the whole collection is expected to follow it.
    std::vector<ComObjectA*> ComGetComDocs() override { return {&m_test.m_first.object, &m_test.m_second.object}; }
    // Notes the object and reports success without destroying anything, so the tests may go on
    // using a document they have closed.
    bool ComCloseDocument(ComObjectA* document) override {
      closed.push_back(document);
      return true;
    }
    bool ComCloseView(ComObjectA* view) override {
      closed.push_back(view);
      return true;
    }
    std::vector<ComObjectA*> closed;

   private:
    Documents& m_test;
  };

  // Gives views to the first document alone; the second one has none.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) m_first.views.push_back(std::make_unique<StandInView>());
  }
  IRheaViews* Views() {
    IRheaViews* views = nullptr;
    EXPECT_EQ(S_OK, m_first.object.get_Views(&views));
    return views;
  }
  // The position of a view object among the first document's views (1-based), 0 for another.
  LONG PositionOf(IUnknown* object) {
    for (size_t i = 0; i < m_first.views.size(); ++i) {
      // Compares identities as IUnknown pointers, so the same view is recognised whichever
      // interface pointer a test holds.
      if (static_cast<IUnknown*>(static_cast<IRheaView3D*>(&m_first.views[i]->object)) == object)
        return static_cast<LONG>(i + 1);
    }
    return 0;
  }
  // The positions the enumerator's next elements have, wanted at most; the answer of Next first.
  std::pair<HRESULT, std::vector<LONG>> Next(IEnumVARIANT* enumerator, ULONG wanted) {
    std::vector<VARIANT> items(wanted);
    // Starts at a count that no test expects, so the enumerator has to write the real one,
    // including 0 when nothing is left.
    ULONG fetched = 99;
    const HRESULT hr = enumerator->Next(wanted, items.data(), &fetched);
    std::vector<LONG> positions;
    for (ULONG i = 0; i < fetched; ++i) {
      EXPECT_EQ(VT_DISPATCH, items[i].vt);
      positions.push_back(PositionOf(items[i].pdispVal));
    }
    return {hr, positions};
  }
  // Returns an enumerator with exactly one reference, which the test must release. QueryInterface
  // adds a reference of its own, so the one that came with the IUnknown is given back here.
  IEnumVARIANT* NewEnum() {
    IUnknown* unknown = nullptr;
    EXPECT_EQ(S_OK, Views()->get__NewEnum(&unknown));
    void* enumerator = nullptr;
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_IEnumVARIANT, &enumerator));
    unknown->Release();
    return static_cast<IEnumVARIANT*>(enumerator);
  }
  // The error object's text of the last failure.
  static CString Description() {
    // Reading the error object also takes it away, so a second call without a new failure gives
    // "(none)". Call this once per failure.
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    return info ? info->description : CString(L"(none)");
  }

  // The declaration order matters. The application refers back to the documents, and the scope,
  // declared last, is destroyed first, so the application is no longer registered when the
  // documents go.
  StandInDocument m_first{L"/models/first.ifc"};
  StandInDocument m_second{L"/models/second.ifc"};
  TwoDocuments m_application{*this};
  Testing::ComApplicationScope m_scope{&m_application};
};

TEST_F(Documents, ItemTakesOneBasedPositionsRoundsRealsHalfToEvenAndRefusesTexts) {
  IRheaViews* views = Views();
  // A refused index is told in words, naming what the collection holds.
  const struct {
    const char* kind;
    VARIANT index;
    HRESULT answer;
    LONG position;
    const wchar_t* text;
  } cases[] = {
      {"0", Long(0), E_INVALIDARG, 0, L"There is no element 0 of the views: they are numbered 1 to 3."},
      {"1", Long(1), S_OK, 1, nullptr},
      {"3", Long(3), S_OK, 3, nullptr},
      {"4", Long(4), E_INVALIDARG, 0, L"There is no element 4 of the views: they are numbered 1 to 3."},
      {"text 1", Text(L"1"), E_FAIL, 0,
       L"The views are found by their number, not by a name (\"1\"): they are numbered 1 to 3."},
      {"text abc", Text(L"abc"), E_FAIL, 0,
       L"The views are found by their number, not by a name (\"abc\"): they are numbered 1 to 3."},
      {"1.6", Real(1.6), S_OK, 2, nullptr},
      {"2.5", Real(2.5), S_OK, 2, nullptr},
      {"3.5", Real(3.5), E_INVALIDARG, 0, L"There is no element 4 of the views: they are numbered 1 to 3."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Discards any error left from an earlier case, so the text read below belongs to this call.
    GetComErrorInfo();
    // A non-null marker that must never be followed. It shows that a refusal sets the out pointer
    // to null instead of leaving it alone.
    IRheaView* item = reinterpret_cast<IRheaView*>(1);
    EXPECT_EQ(c.answer, views->Item(c.index, &item));
    if (c.answer == S_OK) {
      ASSERT_NE(nullptr, item);
      EXPECT_EQ(c.position, PositionOf(item));
      // Item hands out a counted reference, which is given back here.
      item->Release();
    } else {
      EXPECT_EQ(nullptr, item);
      EXPECT_EQ(CString(c.text), Description());
    }
  }
  EXPECT_EQ(E_POINTER, views->Item(Long(1), nullptr));
}

TEST_F(Documents, TheEnumeratorWalksWhatCountAndItemReach) {
  LONG count = 0;
  ASSERT_EQ(S_OK, Views()->get_Count(&count));
  EXPECT_EQ(3, count);

  IEnumVARIANT* enumerator = NewEnum();
  EXPECT_EQ((std::pair{S_OK, std::vector<LONG>{1}}), Next(enumerator, 1));
  EXPECT_EQ((std::pair{S_OK, std::vector<LONG>{2}}), Next(enumerator, 1));
  // A clone goes on from the third; its Reset leaves the first enumerator where it was.
  IEnumVARIANT* clone = nullptr;
  // The clone copies the position as well as the collection. Both stand after element 2, so the
  // clone's next element is 3, and from then on each moves by itself.
  ASSERT_EQ(S_OK, enumerator->Clone(&clone));
  EXPECT_EQ((std::pair{S_OK, std::vector<LONG>{3}}), Next(clone, 1));
  EXPECT_EQ(S_OK, clone->Reset());
  EXPECT_EQ((std::pair{S_OK, std::vector<LONG>{1, 2}}), Next(clone, 2));
  // The clone has been reset and has walked 1 and 2 again, yet the first enumerator still
  // continues with 3.
  EXPECT_EQ((std::pair{S_OK, std::vector<LONG>{3}}), Next(enumerator, 1));
  clone->Release();

  // Ten wanted with three left: three and S_FALSE, then nothing and S_FALSE.
  EXPECT_EQ(S_OK, enumerator->Reset());
  EXPECT_EQ((std::pair{S_FALSE, std::vector<LONG>{1, 2, 3}}), Next(enumerator, 10));
  EXPECT_EQ((std::pair{S_FALSE, std::vector<LONG>{}}), Next(enumerator, 10));
  // Skipping past the end stops at the end.
  EXPECT_EQ(S_OK, enumerator->Reset());
  // After skipping one element two are left, so a skip of 5 can't be completed and answers
  // S_FALSE. The position is then the end, not somewhere past it or back at the start.
  EXPECT_EQ(S_OK, enumerator->Skip(1));
  EXPECT_EQ(S_FALSE, enumerator->Skip(5));
  EXPECT_EQ((std::pair{S_FALSE, std::vector<LONG>{}}), Next(enumerator, 1));

  // IUnknown and IEnumVARIANT only.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, enumerator->QueryInterface(IID_IDispatch, &other));
  EXPECT_EQ(nullptr, other);
  enumerator->Release();  // its last reference: gone
}

// A client may keep an enumerator after the document has closed. It must then answer as if it were
// at its end and not reach for the views that have gone.
TEST_F(Documents, AnEnumeratorOutlivingItsCollectionFetchesNothing) {
  IEnumVARIANT* enumerator = nullptr;
  {
    // The document, its view and its collection live only within this block, while the
    // enumerator's reference is carried out of it.
    StandInDocument shortLived(L"/models/short.ifc");
    shortLived.views.push_back(std::make_unique<StandInView>());
    IRheaViews* views = nullptr;
    ASSERT_EQ(S_OK, shortLived.object.get_Views(&views));
    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, views->get__NewEnum(&unknown));
    void* found = nullptr;
    ASSERT_EQ(S_OK, unknown->QueryInterface(IID_IEnumVARIANT, &found));
    unknown->Release();
    enumerator = static_cast<IEnumVARIANT*>(found);
  }
  // S_FALSE with a fetched count of 0: the enumerator notices that its collection is gone. It is
  // still a live object itself, so the Release after this is valid.
  EXPECT_EQ((std::pair{S_FALSE, std::vector<LONG>{}}), Next(enumerator, 1));
  enumerator->Release();
}

TEST_F(Documents, TheCollectionOfDocumentsAndEachDocumentActOnTheirOwn) {
  IRheaDocuments* documents = nullptr;
  // This application object is made the way a client makes one, without binding. It finds the two
  // documents through the application that the fixture has registered.
  RheaApplication application;
  ASSERT_EQ(S_OK, application.get_Documents(&documents));
  LONG count = 0;
  ASSERT_EQ(S_OK, documents->get_Count(&count));
  EXPECT_EQ(2, count);
  IRheaDocument* second = nullptr;
  ASSERT_EQ(S_OK, documents->Item(Long(2), &second));
  EXPECT_EQ(static_cast<IRheaDocument*>(&m_second.object), second);
  // The pointer is used further on although its reference is given back. That works because the
  // object is a member of m_second and lives as long as the fixture, not as long as its count.
  second->Release();

  EXPECT_EQ(S_OK, second->UndoMark());
  EXPECT_EQ(S_OK, second->Undo());
  EXPECT_EQ(S_OK, second->Redo());
  BSTR command = SysAllocString(L"_CmdZoomAll");
  EXPECT_EQ(S_OK, second->SendCommand(command));
  SysFreeString(command);
  EXPECT_EQ((std::vector<std::string>{"UndoMark", "Undo", "Redo", "SendCommand _CmdZoomAll"}), m_second.calls);
  // None of the calls made through the second document may reach the first one.
  EXPECT_TRUE(m_first.calls.empty());
  BSTR path = nullptr;
  ASSERT_EQ(S_OK, second->get_Path(&path));
  EXPECT_EQ(CString(L"/models/second.ifc"), CString(path));
  SysFreeString(path);

  EXPECT_EQ(S_OK, second->Close());
  EXPECT_EQ(S_OK, documents->Close());
  // The document's own Close accounts for the first entry. The collection's Close then closes
  // every document in order, first and second, which gives three entries for two documents.
  EXPECT_EQ((std::vector<ComObjectA*>{&m_second.object, &m_first.object, &m_second.object}), m_application.closed);
}

// Save names the document's own path in its error, SaveAs the path it was given, so the message
// shows the place where the writing failed.
TEST_F(Documents, AFailedSaveIsAnErrorNamingThePath) {
  m_first.saves = false;
  BSTR name = SysAllocString(L"/elsewhere/copy.ifc");
  EXPECT_EQ(E_FAIL, m_first.object.Save());
  EXPECT_EQ(CString(L"The model could not be saved to \"/models/first.ifc\"."), Description());
  EXPECT_EQ(E_FAIL, m_first.object.SaveAs(name));
  EXPECT_EQ(CString(L"The model could not be saved to \"/elsewhere/copy.ifc\"."), Description());
  EXPECT_EQ(2u, m_application.lines.size());  // and in the command pane
  m_first.saves = true;
  EXPECT_EQ(S_OK, m_first.object.Save());
  EXPECT_EQ(S_OK, m_first.object.SaveAs(name));
  SysFreeString(name);
}

// SaveAs without a file name fails with the reason before the document is asked (which would save nowhere); a
// cancel over automation says what was cancelled, not the person's short mark.
TEST_F(Documents, FailuresAClientGetsAreSentencesOfWhatFailedAndWhy) {
  // The document would accept the save, so the failure below can come only from the check of the
  // file name.
  m_first.saves = true;
  BSTR empty = SysAllocString(L"");
  EXPECT_EQ(E_FAIL, m_first.object.SaveAs(empty));
  SysFreeString(empty);
  EXPECT_EQ(CString(L"The model was not saved: SaveAs was given no file name. Give the path of the file to write."),
            Description());

  // Carries two texts: the short mark in the exception's message, and the sentence from
  // CallerTextIF, which is the one an automation client should be given.
  struct Cancel : GE3D::Exception, CallerTextIF {
    Cancel() : GE3D::Exception(L"*Cancel*") {}
    CString CallerText() const override { return L"The call was cancelled."; }
  };
  try {
    throw Cancel();
  } catch (...) {
    // Called inside the handler because it takes no argument and works on the exception being
    // handled. Outside a catch block it would have none to describe.
    EXPECT_EQ(CString(L"The call was cancelled."), CurrentErrorMessage());
  }
}

TEST_F(Documents, ObjectsAClientMadeAreNeverBoundAndSaySo) {
  RheaDocument document;
  RheaView3D view;
  RheaViews views;
  const CString notDocument = L"This object is not bound to a document.";
  const CString notView = L"This object is not bound to a view.";
  BSTR path = nullptr;
  VARIANT matrix;
  LONG count = 0;
  IRheaView* item = nullptr;
  // The lambdas capture the locals above by reference, and text is a reference too, so the objects
  // and both messages have to be declared before this table and outlive it.
  const struct {
    const char* member;
    std::function<HRESULT()> call;
    const CString& text;
  } cases[] = {
      {"UndoMark", [&] { return document.UndoMark(); }, notDocument},
      {"Path", [&] { return document.get_Path(&path); }, notDocument},
      {"Close", [&] { return document.Close(); }, notDocument},
      {"Save", [&] { return document.Save(); }, notDocument},
      {"Views.Count of a client's document",
       [&] {
         // An unbound document still hands out a views object. The refusal comes when that object
         // is asked for its count, and it names the missing document, not the missing views.
         IRheaViews* own = nullptr;
         document.get_Views(&own);
         return own->get_Count(&count);
       },
       notDocument},
      {"a client's Views.Count", [&] { return views.get_Count(&count); }, notDocument},
      {"a client's Views.Item", [&] { return views.Item(Long(1), &item); }, notDocument},
      {"view Close", [&] { return view.Close(); }, notView},
      {"view Zoom", [&] { return view.Zoom(VARIANT()); }, notView},
      {"view ViewMatrix", [&] { return view.get_ViewMatrix(&matrix); }, notView},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(E_FAIL, c.call());
    EXPECT_EQ(c.text, Description());
  }
  // Neither Close of an unbound object got as far as the application.
  EXPECT_TRUE(m_application.closed.empty());
}

TEST_F(Documents, TheViewSelectsZoomsAndRefusesMatricesThatAreNoCoordinateSystem) {
  StandInView& view = *m_first.views[0];
  IRheaView3D& object = view.object;
  EXPECT_EQ(S_OK, object.Select(VARIANT()));  // nothing: everything, without a redraw
  // Zoom is followed by a redraw, as is Select with ids further down; a Select of everything is
  // not. The list of calls below fixes this difference.
  EXPECT_EQ(S_OK, object.Zoom(Long(17)));
  std::vector<std::int32_t> two{17, 99};
  EXPECT_EQ(S_OK, object.Select(UTIL::ConvIntsToVariant(two)));
  EXPECT_EQ(E_FAIL, object.Zoom(Real(1.5)));  // no id
  // The real 1.5 is no id, so the refused Zoom has left no entry here, not even a redraw.
  EXPECT_EQ((std::vector<std::string>{"SelectAll", "Zoom 17", "Redraw", "Select 17 99", "Redraw"}), view.calls);

  GE3D::Matrix3d moved;
  moved.entry[0][3] = 5.0;
  VARIANT given;
  // The sixteen numbers run row by row: the fourth one, 5, lands in entry[0][3], the x
  // translation. The other entries form the identity, which is what a new Matrix3d holds.
  given = UTIL::ConvRealsToVariant(std::vector<double>{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  ASSERT_EQ(S_OK, object.put_ViewMatrix(given));
  EXPECT_TRUE(view.matrix.isEqualTo(moved));
  VARIANT read;
  ASSERT_EQ(S_OK, object.get_ViewMatrix(&read));
  std::vector<double> entries;
  ASSERT_EQ(S_OK, UTIL::ConvAsReals(read, entries));
  EXPECT_EQ((std::vector<double>{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), entries);

  // Emptied so that the check at the end shows that no refused matrix reached the view.
  view.calls.clear();
  // Each case breaks one rule: the count of sixteen, the unit length of the columns, or their
  // right angles. In the last case the columns (1, 0, 0) and (0.6, 0.8, 0) both have length 1,
  // since 0.36 + 0.64 = 1, but their dot product is 0.6, so the length check alone would let it
  // pass.
  const struct {
    const char* kind;
    std::vector<double> numbers;
    const wchar_t* text;
  } refused[] = {
      {"12 numbers",
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
       L"The input value cannot be converted to a three dimensional matrix type."},
      {"first column of length 2", {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, L"ExceptioMatrix3d"},
      {"columns not orthogonal", {1, 0.6, 0, 0, 0, 0.8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, L"ExceptioMatrix3d"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(E_FAIL, object.put_ViewMatrix(UTIL::ConvRealsToVariant(c.numbers)));
    EXPECT_NE(-1, Description().Find(c.text));
    // The view keeps the last accepted matrix after each refusal.
    EXPECT_TRUE(view.matrix.isEqualTo(moved));
  }
  EXPECT_TRUE(view.calls.empty());
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
