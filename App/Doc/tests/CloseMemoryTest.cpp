// Closing a model gives back the memory it took: a real model opened, meshed and closed five times, as the program
// opens and closes it, with the memory the allocator holds in use and the resident memory after each close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "AppTestSupport.h"
#include "LibGL/Config.h"
#include "LibPlatform/Memory.h"
#include "LibUnitTest/Prerequisite.h"
#include "TestGLCapabilities.h"

namespace {

using namespace APPTEST;

constexpr double kMb = 1024.0 * 1024.0;

TEST(CloseMemory, FiveOpensAndClosesOfAModelGiveItsMemoryBack) {
  const std::filesystem::path path = SharedData() / "ifc" / "Office_A_20110811.ifc";
  KESTREL_REQUIRE(std::filesystem::exists(path), "the shared model " << path);
  VelaTestContext context;
  GLCapabilities gl(true);
  GL3D::Config::ReadSysVal();
  const double residentBefore = static_cast<double>(PLATFORM::ResidentBytes());
  const double allocatedBefore = static_cast<double>(PLATFORM::AllocatedBytes());
  ASSERT_GT(residentBefore, 0.0);
  double opened = 0;      // the memory the first open took, in use
  double firstClose = 0;  // in use after the first close
  for (int cycle = 0; cycle < 5; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    VelaDbDocument* document = context.OpenDocument(PLATFORM::FromNativePath(path.string()));
    auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
    ASSERT_TRUE(database);
    VelaMVDoc* doc = document->GetVelaDoc();
    doc->m_velaDocument = document;
    database->CreateVisualData({});
    ASSERT_FALSE(doc->GetModel()->m_facets.empty());
    const double residentOpen = static_cast<double>(PLATFORM::ResidentBytes());
    const double allocatedOpen = static_cast<double>(PLATFORM::AllocatedBytes());
    if (cycle == 0) opened = allocatedOpen - allocatedBefore;
    ASSERT_GT(opened, 20 * kMb);  // the model, its tree and its meshes

    context.CloseDocument(doc);
    context.DeleteClosedDocuments();
    const double residentClosed = static_cast<double>(PLATFORM::ResidentBytes());
    const double allocatedClosed = static_cast<double>(PLATFORM::AllocatedBytes());
    // What the model took is no longer in use: nearly all of it at every close, and little that adds up (a few
    // caches of the process grow by about a thousandth of the model per cycle).
    EXPECT_LT(allocatedClosed - allocatedBefore, 0.1 * opened) << allocatedClosed / kMb << " MB in use";
    if (cycle == 0) firstClose = allocatedClosed;
    EXPECT_LT(allocatedClosed - firstClose, 0.03 * opened) << (allocatedClosed - firstClose) / kMb << " MB more";
    // And the system has most of it back: the resident memory falls well below the open's.
    EXPECT_LT(residentClosed, residentOpen - 0.4 * opened)
        << residentOpen / kMb << " MB open, " << residentClosed / kMb << " MB closed";
  }
}

}  // namespace
