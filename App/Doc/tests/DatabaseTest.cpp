// The IFC database: opening files of every shared model and refusing bad ones, opening once, new models, and
// writing to exactly the path given.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "App/VelaAux.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "LibStepcode/STPHelper.h"
#include "LibUnitTest/Prerequisite.h"

using namespace APPTEST;

namespace {

// The test framework builds a new fixture for each test, so the context exists before a test body
// makes its databases and outlives them.
class Database : public ::testing::Test {
 protected:
  VelaTestContext m_context;
};

TEST_F(Database, EverySharedModelOpensWithItsSchema) {
  const std::vector<std::filesystem::path> files = SharedIfcModels();
  // With an empty list the loop below would check nothing and the test would still pass.
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models under " << SharedData());
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    // A new database for each file, because Open asserts that no model is loaded yet.
    VelaDbDatabaseIfc db;
    try {
      db.Open(PLATFORM::FromNativePath(path.string()));
    } catch (const CString& message) {
      // A refused file is recorded with its message and the loop goes on, so one run names every
      // file that fails this way.
      ADD_FAILURE() << Utf8(message);
      continue;
    }
    // Guards the dereference below; a null model here ends the whole test, not just this file's
    // turn.
    ASSERT_NE(db.m_stp, nullptr);
    EXPECT_EQ(db.m_stp->GetSchema(), DeclaredSchema(path));
  }
}

TEST_F(Database, AnUnsupportedSchemaGivesTheStepLayersMessage) {
  VelaDbDatabaseIfc db;
  try {
    db.Open(Fixture("bad_schema.ifc"));
    // Reached only when Open returns normally, which would otherwise let the test pass without
    // checking the message.
    ADD_FAILURE() << "no exception";
  } catch (const CString& message) {
    EXPECT_GE(message.Find(L"IFC9X9"), 0) << Utf8(message);
  }
  // The failed open leaves no half-read model behind.
  EXPECT_EQ(db.m_stp, nullptr);
}

// The same file opened through the context: the exception does not reach the caller, who gets
// null, and its text goes to the command pane instead.
TEST_F(Database, AnUnsupportedSchemaLeavesNoDocument) {
  EXPECT_EQ(m_context.OpenDocument(Fixture("bad_schema.ifc")), nullptr);
  EXPECT_TRUE(m_context.GetVelaDbDocumentMgr()->GetDocuments().empty());
  ASSERT_FALSE(m_context.GetCommandPane().empty());
  EXPECT_GE(m_context.GetCommandPaneText().Find(L"IFC9X9"), 0) << Utf8(m_context.GetCommandPaneText());
}

TEST_F(Database, ASecondOpenFailsAndLeavesTheModel) {
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  STPIF::STPHelper* model = db.m_stp;
  // The assertion fires before the loaded model is touched: the pointer stays the same and
  // instance #2 can still be found.
  EXPECT_EQ(FailedAssertion([&] { db.Open(Fixture("tree_basic.ifc")); }), "m_stp == NULL");
  EXPECT_EQ(db.m_stp, model);
  EXPECT_NE(InstanceById(db, 2), nullptr);
}

// No definition of the application declares the schema of new models.
TEST_F(Database, NewNeedsTheSchemaVariable) {
  VelaDbDatabaseIfc db;
  // The lookup of the schema variable fails before a model is made, so m_stp is still null
  // afterwards.
  EXPECT_EQ(FailedAssertion([&] { db.New(); }), "sysVal");
  EXPECT_EQ(db.m_stp, nullptr);
}

TEST_F(Database, SaveAsWritesThePathAsItIsGiven) {
  TempFolder folder;
  VelaDbDatabaseIfc db;
  db.Open(Fixture("two_projects.ifc"));
  db.SaveAs(folder.File("saved"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "saved"));
  // No extension is added to a name that has none.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "saved.ifc"));
  // Reads the file back in a second database, since the first still holds its model and would
  // refuse another Open.
  VelaDbDatabaseIfc again;
  again.Open(folder.File("saved"));
  EXPECT_NE(InstanceById(again, 2), nullptr);
  // An empty path is refused by an assertion.
  EXPECT_EQ(FailedAssertion([&] { db.SaveAs(CString()); }), "fileName != _T(\"\")");
}

TEST_F(Database, NameAndModifiedFlagAreTheFrameworkDocuments) {
  VelaDbDocument* document = m_context.OpenDocument(Fixture("two_projects.ifc"));
  ASSERT_NE(document, nullptr);
  VelaDbDatabaseA* db = document->GetDatabase();
  EXPECT_EQ(db->GetDocument(), document);
  EXPECT_EQ(db->GetFileName(), Fixture("two_projects.ifc"));
  EXPECT_FALSE(db->GetModifiedFlag());
  db->SetModifiedFlag(true);
  EXPECT_TRUE(db->GetModifiedFlag());
  // The flag set through the database is visible on the framework document.
  EXPECT_TRUE(document->GetVelaDoc()->IsModified());

  // Without a document there is nowhere to keep the name or the flag: the name is empty and
  // setting the flag has no effect.
  VelaDbDatabaseIfc alone;
  EXPECT_EQ(alone.GetFileName(), CString());
  alone.SetModifiedFlag(true);
  EXPECT_FALSE(alone.GetModifiedFlag());
}

// Element data goes to the products of every storey of every building, replacing what they held; products
// outside storeys get none.
TEST_F(Database, AuxDataGoesToTheProductsOfStoreysOnly) {
  VelaDbDatabaseIfc db;
  db.Open(Fixture("tree_basic.ifc"));  // runs CreateAuxData
  const auto hasElementData = [&](std::int64_t id) {
    // The cast gives null both for no data and for data of another type, so false covers either
    // case. The instance itself must exist.
    return dynamic_cast<VelaAuxIfcElement*>(InstanceById(db, id)->GetAuxData()) != nullptr;
  };
  for (const std::int64_t id : {20, 21, 23}) EXPECT_TRUE(hasElementData(id)) << id;
  for (const std::int64_t id : {1, 3, 4, 22}) EXPECT_EQ(InstanceById(db, id)->GetAuxData(), nullptr) << id;

  // A type unrelated to VelaAuxIfcElement, so the cast can tell data left in place from data made
  // by CreateAuxData.
  class Marker : public ABSTRUCT::OBJECT {};
  InstanceById(db, 20)->SetAuxData(new Marker());
  InstanceById(db, 22)->SetAuxData(new Marker());
  // The second run replaces the marker on #20 with element data, but leaves the one on #22, a
  // product outside the storeys: such instances are skipped, not cleared.
  db.CreateAuxData();
  for (const std::int64_t id : {20, 21, 23}) EXPECT_TRUE(hasElementData(id)) << id;
  EXPECT_NE(dynamic_cast<Marker*>(InstanceById(db, 22)->GetAuxData()), nullptr);
}

// The model records its undo units in the owning document's manager.
TEST_F(Database, TheModelRecordsUndoInTheDocument) {
  VelaDbDocument* document = m_context.OpenDocument(Fixture("two_projects.ifc"));
  ASSERT_NE(document, nullptr);
  auto* db = dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase());
  ASSERT_NE(db, nullptr);
  // Compares pointers: model and document must share one manager, not hold two alike.
  EXPECT_EQ(db->m_stp->GetUndoMgr(), document->GetUndoMgr());
}

}  // namespace
