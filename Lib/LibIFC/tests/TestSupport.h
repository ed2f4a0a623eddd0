// What the LibIFC tests share: models opened from the fixtures and the shared data, the definitions object
// with the library's system variables, and the expression of an assertion failure.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/LibraryResources.h"
#include "LibPlatform/TextConv.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/TempXdg.h"

// Readable failure messages for the system's text type.
inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << PLATFORM::WideToUtf8(text.View()) << '"'; }

namespace LIBIFCTEST {

inline std::string Narrow(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

// The STEP layer writes no real that is not a finite number; the library's own storage written directly stands for
// a model that holds one anyway (the mesher guards against it all the same).
inline void PutRealBehindTheStepLayer(const STPIF::Instance* instance, const wchar_t* name, double value) {
  *instance->GetAttr(name)->GetImp()->m_stepAttr->Real() = value;
}

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(KESTREL_TEST_DATA_DIR) / name;
}

inline std::filesystem::path SharedData() { return LIBUNITTEST::SharedDataFolder(KESTREL_SHARED_DATA_DIR); }

inline std::unique_ptr<STPIF::STPHelper> Open(const std::filesystem::path& path) {
  return std::unique_ptr<STPIF::STPHelper>(STPIF::STPHelper::Open(CString(path.string()), nullptr, nullptr, nullptr));
}

inline std::unique_ptr<STPIF::STPHelper> OpenFixture(const std::string& name) { return Open(Fixture(name)); }

// The instance with that STEP id; fails the test when there is none.
inline STPIF::Instance* Id(const STPIF::STPHelper& model, std::int64_t id) {
  STPIF::Instance* instance = model.FindInstanceById(id);
  EXPECT_NE(instance, nullptr) << "#" << id;
  return instance;
}

// The expression of an assertion failure.
inline std::string ExpressionOf(const EXCEPTION::ExceptionAssert& e) {
  const std::string text = Narrow(e.m_msg);
  const std::string label = "Expression=[";
  const std::size_t from = text.find(label);
  if (from == std::string::npos) return text;
  const std::size_t start = from + label.size();
  return text.substr(start, text.find("]\r\n", start) - start);
}

// The expression of the assertion failure the call throws; "<none>" when it returns.
template <class Call>
std::string AssertExpression(Call&& call) {
  try {
    call();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return ExpressionOf(e);
  }
  return "<none>";
}

// The text of the GE3D::Exception (or a class derived from it) the call throws; "<none>" when it returns.
template <class Call>
std::string ErrorText(Call&& call) {
  try {
    call();
  } catch (const GE3D::Exception& e) {
    return Narrow(e.m_msg);
  }
  return "<none>";
}

// A model being changed, with an undo manager over a document of its own and a listener that counts its notices.
class EditedModel : public UTIL::ModifiedFlagIF, public STPIF::STPHelperIF {
 public:
  // A new model of the schema id (1 IFC2X3, 2 IFC4), or the fixture of that name.
  explicit EditedModel(int schema) : m_model(STPIF::STPHelper::CreateNew(schema, this, &m_undo, nullptr)) {}
  explicit EditedModel(const std::string& fixture)
      : m_model(STPIF::STPHelper::Open(CString(Fixture(fixture).string()), this, &m_undo, nullptr)) {}

  STPIF::STPHelper* operator->() const { return m_model.get(); }
  STPIF::STPHelper* Get() const { return m_model.get(); }
  UTIL::DocUndoMgr& Undo() { return m_undo; }
  // The number of wrapped instances, deleted ones included: new instances are those from this position on.
  std::size_t Count() const { return m_model->GetDataInstMgr()->GetInstances().size(); }
  // The instances from a position on in exchange-file form, live ones only.
  std::vector<std::string> Lines(std::size_t from) const {
    std::vector<std::string> lines;
    const auto& pairs = m_model->GetDataInstMgr()->GetInstances();
    for (std::size_t i = from; i < pairs.size(); ++i) {
      if (!pairs[i].second->IsDeleted()) lines.push_back(pairs[i].first->STEPwrite());
    }
    return lines;
  }

  void SetModifiedFlag(BOOL) override {}
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance*) override {}
  void STPHelperIF_OnInstanceCreated(STPIF::Instance*) override { ++m_created; }
  void STPHelperIF_OnAttrChanged(STPIF::Attr*) override { ++m_changed; }

  int m_created = 0;
  int m_changed = 0;

 private:
  UTIL::DocUndoMgr m_undo{this};
  std::unique_ptr<STPIF::STPHelper> m_model;
};

// XDG_CONFIG_HOME and XDG_STATE_HOME in a fresh folder of the test, and a started definitions object with the
// libraries' system variables at their defaults.
class Definitions {
 public:
  Definitions() {
    UTIL::RegHelper::s_bClearAll = false;
    GLOBAL::RegisterLibraryResources();
    m_global = std::make_unique<GLOBAL::Global>();
    m_global->Initialize({});
  }
  ~Definitions() { m_global.reset(); }
  Definitions(const Definitions&) = delete;
  Definitions& operator=(const Definitions&) = delete;

 private:
  LIBUNITTEST::TempXdg m_xdg{"ifc"};
  std::unique_ptr<GLOBAL::Global> m_global;
};

}  // namespace LIBIFCTEST
