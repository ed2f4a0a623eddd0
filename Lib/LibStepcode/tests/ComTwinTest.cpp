// Automation twins of the entity, type and instance wrappers: made on request only while a factory makes them,
// given their back pointer on every request, and released with their wrapper.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InstanceImp.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelper.h"

namespace {

using LibComServer::ComInterfaceA;
using LibComServer::ComTwinA;
using LibComServer::ComTwinKind;

struct TwinLog {
  int made = 0;
  int released = 0;
  int deleted = 0;
  ComTwinKind lastKind = ComTwinKind::STEPDocument;
};
TwinLog g_log;

class FakeTwin : public ComTwinA {
 public:
  ~FakeTwin() override { ++g_log.deleted; }
  void ComSetBackPointer(ComInterfaceA* wrapper) override { m_back = wrapper; }
  void Release() override { ++g_log.released; }
  ComInterfaceA* m_back = nullptr;
};

ComTwinA* MakeTwin(ComTwinKind kind) {
  ++g_log.made;
  g_log.lastKind = kind;
  return new FakeTwin;
}

ComTwinA* MakeNothing(ComTwinKind) { return nullptr; }

class ComTwin : public ::testing::Test {
 protected:
  void SetUp() override { g_log = TwinLog(); }
  void TearDown() override { LibComServer::SetComTwinFactory(nullptr); }
};

TEST_F(ComTwin, NoneWithoutAFactoryOrWhileTheFactoryDeclines) {
  STPIF::RegFacade reg(STPIF::kSchemaHeader);
  STPIF::Entity* entity = reg.FindEntity(L"FILE_NAME");
  EXPECT_EQ(entity->ComGetComObject(), nullptr);
  LibComServer::SetComTwinFactory(MakeNothing);
  EXPECT_EQ(entity->ComGetComObject(), nullptr);
  EXPECT_EQ(entity->GetComTwin(), nullptr);
}

TEST_F(ComTwin, EntityTwinIsMadeOnceWithItsBackPointerAndReleasedWithTheWrapper) {
  {
    STPIF::RegFacade reg(STPIF::kSchemaHeader);
    STPIF::Entity* entity = reg.FindEntity(L"FILE_NAME");
    EXPECT_EQ(g_log.made, 0) << "no twin in advance";
    LibComServer::SetComTwinFactory(MakeTwin);
    ComTwinA* twin = entity->ComGetComObject();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(g_log.lastKind, ComTwinKind::STEPEntity);
    EXPECT_EQ(static_cast<FakeTwin*>(twin)->m_back, entity);
    static_cast<FakeTwin*>(twin)->m_back = nullptr;
    EXPECT_EQ(entity->ComGetComObject(), twin);
    EXPECT_EQ(static_cast<FakeTwin*>(twin)->m_back, entity) << "set again on every request";
    EXPECT_EQ(g_log.made, 1);
    EXPECT_EQ(g_log.deleted, 0);
  }
  EXPECT_EQ(g_log.released, 1);
  EXPECT_EQ(g_log.deleted, 1);
}

TEST_F(ComTwin, TypeDescTwinIsOfItsOwnCoclass) {
  STPIF::RegFacade reg(STPIF::kSchemaHeader);
  LibComServer::SetComTwinFactory(MakeTwin);
  STPIF::TypeDesc* type = reg.TypeDescs().begin()->second.get();
  ASSERT_NE(type->ComGetComObject(), nullptr);
  EXPECT_EQ(g_log.lastKind, ComTwinKind::STEPTypeDesc);
}

// An instance keeps its twin beside its other on-demand data: asking without a factory, or of a factory that
// declines, makes no room for it; the twin is made once, outlives the attribute wrappers and the application's
// data made after it, and goes with the model.
TEST_F(ComTwin, InstanceTwinIsMadeOnceAndReleasedWithTheModel) {
  struct Case {
    const char* what;
    bool wrappersAndData;  // attribute wrappers and application data made after the twin
  };
  for (const Case c : {Case{"twin alone", false}, Case{"with wrappers and data", true}}) {
    SCOPED_TRACE(c.what);
    g_log = TwinLog();
    {
      const CString path(std::string(KESTREL_TEST_DATA_DIR) + "/instance_ifc4.ifc");
      std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
      STPIF::Instance* wall = document->FindInstanceById(1);
      ASSERT_NE(wall, nullptr);
      EXPECT_EQ(wall->ComGetComInstance(), nullptr);
      LibComServer::SetComTwinFactory(MakeNothing);
      EXPECT_EQ(wall->ComGetComInstance(), nullptr);
      EXPECT_FALSE(wall->GetImp()->HasAttrWrappers());
      LibComServer::SetComTwinFactory(MakeTwin);
      ComTwinA* twin = wall->ComGetComInstance();
      ASSERT_NE(twin, nullptr);
      EXPECT_EQ(g_log.lastKind, ComTwinKind::STEPInstance);
      EXPECT_EQ(static_cast<FakeTwin*>(twin)->m_back, static_cast<ComInterfaceA*>(wall));
      static_cast<FakeTwin*>(twin)->m_back = nullptr;
      if (c.wrappersAndData) {
        EXPECT_FALSE(wall->GetAttrs().empty());
        wall->SetAuxData(new ABSTRUCT::OBJECT);
      }
      LibComServer::SetComTwinFactory(nullptr);
      EXPECT_EQ(wall->ComGetComInstance(), twin) << "kept whatever the setting says";
      EXPECT_EQ(static_cast<FakeTwin*>(twin)->m_back, static_cast<ComInterfaceA*>(wall));
      EXPECT_EQ(document->FindInstanceById(2)->ComGetComInstance(), nullptr);
      EXPECT_EQ(g_log.made, 1);
      EXPECT_EQ(g_log.released, 0);
    }
    EXPECT_EQ(g_log.released, 1);
    EXPECT_EQ(g_log.deleted, 1);
  }
}

}  // namespace
