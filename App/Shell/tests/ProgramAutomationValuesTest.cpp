// Values a model cannot hold, written over the program's private session bus: a Python client puts NaN and the
// infinities into reals and a list of reals (each refused with the attribute's name, the value kept), asks for
// instances of ABSTRACT entity types (refused with the schema's word) and writes an attribute of a deleted wall
// (refused until the undo brings the wall back). It puts a wall's name over and over (the milliseconds of each
// are kept for the record) and saves the edited model and a new one: each file names itself and the time of the
// save in its FILE_NAME, and no instance of either is left with a mandatory real unset.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AutomationProgramTest.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/PrivateBus.h"
#include "ShellTestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string StampOf(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

// The instances of the file left with a mandatory real unset, as "#id entity.attribute" lines.
std::string UnsetMandatoryReals(const fs::path& path) {
  std::unique_ptr<STPIF::STPHelper> model(
      STPIF::STPHelper::Open(PLATFORM::FromNativePath(path.string()), nullptr, nullptr, nullptr));
  std::string lines;
  for (const auto& [sdai, instance] : model->GetDataInstMgr()->GetInstances()) {
    for (const CString& name : STPIF::GetInvalidAttrs(*instance)) {
      const STPIF::Attr* attr = instance->GetAttr(name);
      if (attr == nullptr || attr->GetType() != STPIF::ATTRTYPE_REAL) continue;
      lines += "#" + std::to_string(instance->GetId()) + " " + PLATFORM::WideToUtf8(instance->GetEntName().View()) +
               "." + PLATFORM::WideToUtf8(name.View()) + "\n";
    }
  }
  return lines;
}

class ProgramAutomationOfValues : public AutomationProgramTest {};

TEST_F(ProgramAutomationOfValues, NoValueAModelCannotHoldIsWrittenAndSavedFilesNameThemselves) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  const fs::path model = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, model);
  const fs::path work = m_root / "work";
  fs::create_directories(work);
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  const std::string started = StampOf(std::time(nullptr));
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");
  Process client({"/usr/bin/python3", std::string(KESTREL_TEST_DATA_DIR) + "/automation_values_client.py",
                  model.string(), work.string()},
                 ProgramBudgets::ClientEnvironment(bus.Address()), m_root / "client.txt");
  EXPECT_EQ(0, client.Wait(ProgramBudgets::kClient)) << client.Output();
  const std::string ended = StampOf(std::time(nullptr));
  EXPECT_EQ(
      "name True\n"
      // A depth is a positive length: what no number or below 0 is refused by its type's rule first, the
      // positive infinity (within that rule) as no finite number.
      "depth nan E_INVALIDARG The attribute \"Depth\" of #59 (IfcExtrudedAreaSolid) takes a value of "
      "IfcPositiveLengthMeasure within its rule WR1 (SELF > 0); it was given a value that is no number: nothing was "
      "written. True\n"
      "depth inf E_FAIL The attribute \"Depth\" cannot take inf: a real value must be a finite number. True\n"
      "depth -inf E_INVALIDARG The attribute \"Depth\" of #59 (IfcExtrudedAreaSolid) takes a value of "
      "IfcPositiveLengthMeasure within its rule WR1 (SELF > 0); it was given -inf: nothing was written. True\n"
      "coordinates E_FAIL The attribute \"Coordinates\" cannot take nan: a real value must be a finite number. True\n"
      "create IfcRoot E_FAIL \"IfcRoot\" is an ABSTRACT entity type: only instances of its subtypes can be created.\n"
      "create IFCPRODUCT E_FAIL \"IfcProduct\" is an ABSTRACT entity type: only instances of its subtypes can be "
      "created.\n"
      "create IfcBuildingElement E_FAIL \"IfcBuildingElement\" is an ABSTRACT entity type: only instances of its "
      "subtypes can be created.\n"
      "count kept True\n"
      "concrete IfcBuildingElementProxy 1\n"
      "undone True\n"
      "deleted put E_FAIL The instance #ID (IfcWallStandardCase) is deleted: its attribute \"Name\" cannot be "
      "written. True\n"
      "restored put ok Back\n"
      "names put 41 True\n"
      "save edited ok\n"
      "save new ok\n"
      "ended True\n",
      client.Output());
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();

  for (const char* name : {"edited.ifc", "new model.ifc"}) {
    SCOPED_TRACE(name);
    const std::string text = TextOf(work / name);
    const std::string head = std::string("FILE_NAME('") + name + "','";
    const std::size_t at = text.find(head);
    ASSERT_NE(std::string::npos, at) << text.substr(0, 400);
    const std::string stamp = text.substr(at + head.size(), started.size());
    EXPECT_LE(started, stamp);
    EXPECT_LE(stamp, ended);
    EXPECT_EQ("", UnsetMandatoryReals(work / name));
  }
  // The figure of a name put, for the record (no bound: machines differ).
  std::cout << "milliseconds of the name puts after the first: " << TextOf(work / "name_puts.txt");
}

}  // namespace
}  // namespace SHELLTEST

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
