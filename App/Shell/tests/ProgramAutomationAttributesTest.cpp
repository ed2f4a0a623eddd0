// The SELECT and aggregate attributes of a model, and the attributes of a wall, over the program's private session
// bus: a Python client opens a model of every select and aggregate kind its schema has and reads and writes each
// (type names and kinds, typed values and lists, instances of the model and of another one refused, whole
// aggregates replaced and taken back by the client's undo mark, elements deleted by position, SELECT rows, binary
// lists), then lists the attributes of a wall of the duplex model in order, by name and through the enumerator, and
// writes what the schema forbids into it (a storey twice into a SET, a depth of 0 and -1, a dimension count of 0,
// another storey's GlobalId): each is refused and the model keeps its values.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "AutomationProgramTest.h"
#include "LibUnitTest/PrivateBus.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

class ProgramAutomationOfAttributes : public AutomationProgramTest {};

TEST_F(ProgramAutomationOfAttributes, AClientReadsAndWritesEverySelectAndAggregateKindAndListsAWallsAttributes) {
  const fs::path duplex = SharedData() / "ifc" / "duplex.ifc";
  KESTREL_REQUIRE(fs::exists(duplex), "the shared model " + duplex.string());
  const fs::path model = m_root / "select_aggr_ifc4.ifc";
  CopyModelToEdit(fs::path(KESTREL_COMSERVER_TEST_DATA_DIR) / "select_aggr_ifc4.ifc", model);
  const fs::path walls = m_root / "duplex.ifc";
  CopyModelToEdit(duplex, walls);
  LIBUNITTEST::PrivateBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  Process program({Program().string()}, ProgramEnvironment(bus.Address()), m_root / "program.txt");
  Process client({"/usr/bin/python3", std::string(KESTREL_TEST_DATA_DIR) + "/automation_attributes_client.py",
                  model.string(), walls.string()},
                 ProgramBudgets::ClientEnvironment(bus.Address()), m_root / "client.txt");
  EXPECT_EQ(0, client.Wait(ProgramBudgets::kClient)) << client.Output();
  EXPECT_EQ(
      "name True\n"
      "select IFCLABEL 3 ['IFCLABEL', 'Wall'] ['IFCLABEL', 'Wall']\n"
      "canbe True True [3]\n"
      "reference [] 5 True\n"
      "bool ['IFCBOOLEAN', True] ['IFCBOOLEAN', False]\n"
      "logical 7 ['IFCLOGICAL', 3]\n"
      "unset logical ['', 2]\n"
      "str True\n"
      "inst aggrs with a text E_FAIL True\n"
      "int aggrs of shorts E_INVALIDARG ['IFCCOMPOUNDPLANEANGLEMEASURE', [10, 20, 30]]\n"
      "typed lists ['IFCCOMPOUNDPLANEANGLEMEASURE', [1, 2, 3, 4]] ['IFCCOMPLEXNUMBER', [-0.5, 4.0]]\n"
      "binary E_FAIL E_INVALIDARG\n"
      "reals [1.0, 2.0] [3.5, -1.0, 0.0] [1.0, 2.0]\n"
      "instances [23, 4]\n"
      "with a text E_FAIL [23, 4]\n"
      "delete 2 0 [12, 14, 15]\n"
      "delete 1 1 [12, 15]\n"
      "delete 7 E_INVALIDARG E_INVALIDARG [12, 15]\n"
      "last refused E_INVALIDARG The attribute \"RelatedObjects\" of #5 (IfcRelAssociatesMaterial) takes at least 1 "
      "element; it was given 0: nothing was written. 1\n"
      "not an array E_INVALIDARG E_INVALIDARG [1.0, 2.0]\n"
      "select rows [['IFCLABEL', 'a(b)'], ['IFCINTEGER', '5']]\n"
      "select rows put [['IFCLABEL', 'A'], ['IFCINTEGER', '5']]\n"
      "select row refused E_INVALIDARG [['IFCLABEL', 'A'], ['IFCINTEGER', '5']]\n"
      "binaries [[26], [190, 239]]\n"
      "binaries put [[1], [2, 3], [1, 2, 3, 4, 5]]\n"
      "foreign instance E_INVALIDARG E_INVALIDARG [23, 4]\n"
      "wall 8 ['GlobalId', 'OwnerHistory', 'Name', 'Description', 'ObjectType', 'ObjectPlacement', "
      "'Representation', 'Tag']\n"
      "item 1 STEPAttributeStr E_INVALIDARG\n"
      "globalid True\n"
      "as int E_FAIL The attribute \"GlobalId\" in the instance \"IfcWallStandardCase\" is not of the expected "
      "type.\n"
      "as real E_FAIL No attributes found with the specified name \"Height\" in the instance "
      "\"IfcWallStandardCase\".\n"
      "enum True 1\n"
      "set twice E_INVALIDARG [39, 43, 47, 51]\n"
      "depth E_INVALIDARG E_INVALIDARG 2.581\n"
      "dimension E_INVALIDARG 3\n"
      "globalid taken E_INVALIDARG The attribute \"GlobalId\" of #39 (IfcBuildingStorey) takes a GlobalId that no "
      "other instance of the model holds; it was given \"1xS3BCk291UvhgP2dvNMQJ\", which #43 (IfcBuildingStorey) "
      "holds: nothing was written. 1xS3BCk291UvhgP2dvNMKI\n"
      "ended True\n",
      client.Output());
  EXPECT_EQ(0, program.Wait(ProgramBudgets::kProgramEnd)) << program.Output();
}

}  // namespace
}  // namespace SHELLTEST
