// Hostile geometry: models written here, each a good wall beside broken items, meshed whole. The broken item
// gives one readable line naming it; the wall is meshed all the same; nothing crashes or throws out of the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CurveText.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "MesherIfcStepcode/PrismSolid.h"
#include "MesherRecords.h"
#include "TestSupport.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

using LIBIFC::MesherIfcStepcode;
using LIBIFCTEST::MesherRecords;
using LIBIFCTEST::RecordingLogger;

// The start of every model: a placement, a context, a rectangle profile (#10) and a good wall (#20, body #11)
// whose body must be meshed whatever else the model holds.
constexpr const char* kHead = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('hostile'),'2;1');
FILE_NAME('hostile.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC2X3'));
ENDSEC;
DATA;
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCDIRECTION((0.,0.,1.));
#4=IFCAXIS2PLACEMENT3D(#1,$,$);
#5=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#4,$);
#7=IFCCARTESIANPOINT((0.,0.));
#8=IFCAXIS2PLACEMENT2D(#7,$);
#10=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,2.,1.);
#11=IFCEXTRUDEDAREASOLID(#10,#4,#2,3.);
#20=IFCWALL('wall1',$,'Good wall',$,$,$,#22,$);
#22=IFCPRODUCTDEFINITIONSHAPE($,$,(#25));
#25=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#11));
)";
constexpr const char* kTail = "ENDSEC;\nEND-ISO-10303-21;\n";

// A second wall (#30) whose body is the given item.
std::string WallOf(const std::string& item) {
  return "#30=IFCWALL('wall2',$,'Broken wall',$,$,$,#32,$);\n#32=IFCPRODUCTDEFINITIONSHAPE($,$,(#33));\n"
         "#33=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(" +
         item + "));\n";
}

// A model file of its own for the test, removed afterwards.
class ModelFile {
 public:
  explicit ModelFile(const std::string& data) {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("kestrel-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".ifc");
    std::ofstream(m_path) << kHead << data << kTail;
  }
  ~ModelFile() { std::filesystem::remove(m_path); }
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct MeshRun {
  std::set<std::int64_t> meshKeys;
  std::set<std::int64_t> placedProducts;  // the products with an instance record
  std::vector<std::string> lines;
  std::map<std::int64_t, std::size_t> triangles;  // by mesh key
  std::map<std::int64_t, double> volumes;         // the first volume recorded, by item
  // (product, key, placement) of every instance record.
  std::vector<std::tuple<std::int64_t, std::int64_t, GE3D::Matrix3d>> placements;
};

// Meshes the whole model on the thread pool; the run itself must not throw.
MeshRun MeshAll(const std::string& data) {
  const ModelFile file(data);
  const auto model = LIBIFCTEST::Open(file.Path());
  EXPECT_NE(model, nullptr);
  MeshRun run;
  if (model == nullptr) return run;
  RecordingLogger logger;
  MesherIfcStepcode mesher(model.get(), true, &logger, nullptr);
  const MesherRecords records(mesher.CreateMeshInstances({}));
  run.meshKeys = records.MeshKeys();
  for (const auto& [product, key] : records.Instances()) run.placedProducts.insert(product);
  for (const auto* mesh : records.Of<LIBIFC::MesherIfcStepcodeResultMesh>()) {
    run.triangles[mesh->IfcShapeRepresentationItem->GetId()] += mesh->vertices.size() / 9;
  }
  for (const auto* prop : records.Of<LIBIFC::MesherIfcStepcodeResultProp>()) {
    if (prop->kind == LIBIFC::MesherIfcStepcodeResultProp::PROP_VOLUME) {
      run.volumes.emplace(prop->IfcShapeRepresentationItem->GetId(), prop->value);
    }
  }
  for (const auto* instance : records.Of<LIBIFC::MesherIfcStepcodeResultInstance>()) {
    run.placements.emplace_back(instance->IfcElement->GetId(), instance->IfcShapeRepresentationItem->GetId(),
                                instance->mat3d);
  }
  run.lines = logger.m_lines;
  return run;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines naming the instance.
std::size_t LinesNaming(const MeshRun& run, std::int64_t id) {
  const std::string label = "IFC Instance id=[" + std::to_string(id) + "]";
  std::size_t count = 0;
  for (const std::string& line : run.lines) count += line.find(label) != std::string::npos ? 1 : 0;
  return count;
}

class MesherHostile : public ::testing::Test {
 protected:
  LIBIFCTEST::Definitions m_definitions;
};

TEST_F(MesherHostile, ProfilesThatReferToThemselvesAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::string data;
    std::int64_t item;
    const char* part;
  };
  const std::string op = "#50=IFCCARTESIANTRANSFORMATIONOPERATOR2D($,$,#7,$);\n";
  std::string chain = op;
  // A chain of derived profiles far deeper than any model needs: each refers to the next, the last to the
  // rectangle.
  constexpr int kChain = 20000;
  for (int k = 0; k < kChain; ++k) {
    const int id = 1000 + k;
    const std::string parent = k + 1 < kChain ? "#" + std::to_string(id + 1) : "#10";
    chain += "#" + std::to_string(id) + "=IFCDERIVEDPROFILEDEF(.AREA.,$," + parent + ",#50,$);\n";
  }
  chain += "#40=IFCEXTRUDEDAREASOLID(#1000,#4,#2,1.);\n" + WallOf("#40");
  const Case cases[] = {
      {"two derived profiles, each the other's parent",
       op +
           "#60=IFCDERIVEDPROFILEDEF(.AREA.,$,#61,#50,$);\n#61=IFCDERIVEDPROFILEDEF(.AREA.,$,#60,#50,$);\n"
           "#40=IFCEXTRUDEDAREASOLID(#60,#4,#2,1.);\n" +
           WallOf("#40"),
       40, "The profile #60 refers to itself through #61."},
      {"a derived profile its own parent",
       op + "#60=IFCDERIVEDPROFILEDEF(.AREA.,$,#60,#50,$);\n#40=IFCEXTRUDEDAREASOLID(#60,#4,#2,1.);\n" + WallOf("#40"),
       40, "The profile #60 refers to itself."},
      {"a chain of 20,000 derived profiles", chain, 40, "The profile #1000 is nested more than 100 deep."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshRun run = MeshAll(c.data);
    EXPECT_EQ(1u, run.meshKeys.count(11)) << "the good wall is meshed";
    EXPECT_EQ(0u, run.meshKeys.count(c.item));
    EXPECT_EQ(1u, LinesNaming(run, c.item)) << Joined(run.lines);
    EXPECT_NE(std::string::npos, Joined(run.lines).find(c.part)) << Joined(run.lines);
  }
}

TEST_F(MesherHostile, AUnitThatCannotBeReadGivesOneLineAndTheModelIsMeshed) {
  const std::string units =
      "#70=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
      "#71=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.017453292519943295),#70);\n"
      "#72=IFCCONVERSIONBASEDUNIT(.PLANEANGLEUNIT.,'DEGREE',#71);\n"
      "#73=IFCUNITASSIGNMENT((#72));\n"
      "#74=IFCPROJECT('p',$,'P',$,$,$,$,$,#73);\n";
  const MeshRun run = MeshAll(units);
  EXPECT_EQ(1u, run.meshKeys.count(11));
  EXPECT_EQ(1u, LinesNaming(run, 72)) << Joined(run.lines);
  EXPECT_NE(std::string::npos, Joined(run.lines).find("The unit cannot be read: it is left out.")) << Joined(run.lines);
}

TEST_F(MesherHostile, AMappedItemWhoseOperatorCannotPlaceACopyCostsOnlyItself) {
  struct Case {
    const char* name;
    const char* operatorData;
  };
  const Case cases[] = {
      {"scale 0", "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,0.,$);\n"},
      {"scale 1e-300", "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,1.E-300,$);\n"},
      {"scale 1e300", "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,1.E300,$);\n"},
      {"parallel axes", "#84=IFCDIRECTION((1.,0.,0.));\n#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#84,#84,#1,1.,$);\n"},
      {"zero axes", "#84=IFCDIRECTION((0.,0.,0.));\n#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#84,#84,#1,1.,$);\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = std::string(c.operatorData) +
                             "#80=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#11));\n"
                             "#81=IFCREPRESENTATIONMAP(#4,#80);\n#83=IFCMAPPEDITEM(#81,#82);\n" +
                             WallOf("#83");
    const MeshRun run = MeshAll(data);
    EXPECT_EQ(1u, run.placedProducts.count(20)) << "the good wall is placed";
    EXPECT_EQ(0u, run.placedProducts.count(30));
    EXPECT_EQ(1u, LinesNaming(run, 83)) << Joined(run.lines);
    EXPECT_NE(std::string::npos, Joined(run.lines).find("cannot place a copy")) << Joined(run.lines);
  }
}

TEST_F(MesherHostile, ExtrusionDirectionsAreTakenByTheirLargestComponent) {
  struct Case {
    const char* name;
    const char* direction;
    bool meshed;
    const char* part;
  };
  const Case cases[] = {
      {"huge components", "(1.E200,0.,1.E200)", true, ""},
      {"a tiny component", "(0.,0.,1.E-20)", true, ""},
      {"in the profile's plane", "(1.,0.,0.)", false, "ExtrudedDirection lies in the plane of the profile"},
      {"zero", "(0.,0.,0.)", false, "ExtrudedDirection is zero or not finite."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshRun run = MeshAll(std::string("#41=IFCDIRECTION(") + c.direction + ");\n" +
                                "#40=IFCEXTRUDEDAREASOLID(#10,#4,#41,1.);\n" + WallOf("#40"));
    EXPECT_EQ(1u, run.meshKeys.count(11));
    EXPECT_EQ(c.meshed ? 1u : 0u, run.meshKeys.count(40)) << Joined(run.lines);
    EXPECT_EQ(c.meshed ? 0u : 1u, LinesNaming(run, 40)) << Joined(run.lines);
    if (*c.part != '\0') {
      EXPECT_NE(std::string::npos, Joined(run.lines).find(c.part)) << Joined(run.lines);
    }
  }
}

TEST_F(MesherHostile, RepeatedBoundsAndItemsAreTakenOnceWithOneLine) {
  // A face that lists its one bound 1,000 times, in a faceted B-rep of its own.
  std::string bounds;
  for (int k = 0; k < 1000; ++k) bounds += k == 0 ? "#63" : ",#63";
  std::string face =
      "#51=IFCCARTESIANPOINT((0.,0.,0.));\n#52=IFCCARTESIANPOINT((1.,0.,0.));\n#53=IFCCARTESIANPOINT((1.,1.,0.));\n"
      "#62=IFCPOLYLOOP((#51,#52,#53));\n#63=IFCFACEOUTERBOUND(#62,.T.);\n#64=IFCFACE((" +
      bounds + "));\n#65=IFCCLOSEDSHELL((#64));\n#40=IFCFACETEDBREP(#65);\n" + WallOf("#40");
  const MeshRun faced = MeshAll(face);
  EXPECT_EQ(1u, faced.meshKeys.count(40)) << Joined(faced.lines);
  EXPECT_EQ(1u, LinesNaming(faced, 64)) << Joined(faced.lines);

  // An opening in the good wall whose body lists its one item 1,000 times.
  std::string items;
  for (int k = 0; k < 1000; ++k) items += k == 0 ? "#71" : ",#71";
  const std::string opening =
      "#70=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.5,0.5);\n#71=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n"
      "#72=IFCOPENINGELEMENT('o',$,'Opening',$,$,$,#73,$);\n#73=IFCPRODUCTDEFINITIONSHAPE($,$,(#74));\n"
      "#74=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(" +
      items + "));\n#75=IFCRELVOIDSELEMENT('r',$,$,$,#20,#72);\n";
  const MeshRun cut = MeshAll(opening);
  EXPECT_EQ(1u, cut.meshKeys.count(75)) << "the wall cut, keyed by its relation\n" << Joined(cut.lines);
  EXPECT_EQ(1u, LinesNaming(cut, 72)) << Joined(cut.lines);
}

TEST_F(MesherHostile, SweptSolidsThatEncloseNothingAreRefused) {
  struct Case {
    const char* name;
    const char* data;
    const char* part;
  };
  const Case cases[] = {
      {"a profile of two points",
       "#51=IFCCARTESIANPOINT((1.,0.));\n#52=IFCPOLYLINE((#7,#51,#7));\n"
       "#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n#40=IFCEXTRUDEDAREASOLID(#53,#4,#2,1.);\n",
       "encloses no volume"},
      {"a bow-tie whose halves cancel",
       "#51=IFCCARTESIANPOINT((1.,1.));\n#52=IFCCARTESIANPOINT((1.,0.));\n#54=IFCCARTESIANPOINT((0.,1.));\n"
       "#55=IFCPOLYLINE((#7,#51,#52,#54,#7));\n#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#55);\n"
       "#40=IFCEXTRUDEDAREASOLID(#53,#4,#2,1.);\n",
       "The profile's outline crosses itself"},
      // Halves of 1 and 4: a volume remains, but the solid has faces that cross.
      {"a bow-tie of unequal halves",
       "#51=IFCCARTESIANPOINT((3.,2.));\n#52=IFCCARTESIANPOINT((3.,0.));\n#54=IFCCARTESIANPOINT((0.,1.));\n"
       "#55=IFCPOLYLINE((#7,#51,#52,#54,#7));\n#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#55);\n"
       "#40=IFCEXTRUDEDAREASOLID(#53,#4,#2,1.);\n",
       "The profile's outline crosses itself"},
      {"a bow-tie revolved",
       "#51=IFCCARTESIANPOINT((3.,2.));\n#52=IFCCARTESIANPOINT((3.,0.));\n#54=IFCCARTESIANPOINT((1.,1.));\n"
       "#57=IFCCARTESIANPOINT((1.,0.));\n#55=IFCPOLYLINE((#57,#51,#52,#54,#57));\n"
       "#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#55);\n#58=IFCDIRECTION((0.,1.,0.));\n"
       "#56=IFCAXIS1PLACEMENT(#1,#58);\n#40=IFCREVOLVEDAREASOLID(#53,#4,#56,1.5);\n",
       "The profile's outline crosses itself"},
      {"a void that crosses itself",
       "#51=IFCCARTESIANPOINT((2.,2.));\n#52=IFCCARTESIANPOINT((2.,1.));\n#54=IFCCARTESIANPOINT((1.,2.));\n"
       "#57=IFCCARTESIANPOINT((1.,1.));\n#58=IFCCARTESIANPOINT((4.,0.));\n#59=IFCCARTESIANPOINT((4.,4.));\n"
       "#60=IFCCARTESIANPOINT((0.,4.));\n#61=IFCPOLYLINE((#7,#58,#59,#60,#7));\n"
       "#55=IFCPOLYLINE((#57,#51,#52,#54,#57));\n#53=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#61,(#55));\n"
       "#40=IFCEXTRUDEDAREASOLID(#53,#4,#2,1.);\n",
       "The profile's outline crosses itself"},
      {"a revolution about the profile's normal",
       "#56=IFCAXIS1PLACEMENT(#1,#2);\n#40=IFCREVOLVEDAREASOLID(#10,#4,#56,1.5);\n",
       "The axis of revolution is normal to the profile's plane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshRun run = MeshAll(std::string(c.data) + WallOf("#40"));
    EXPECT_EQ(1u, run.meshKeys.count(11));
    EXPECT_EQ(0u, run.meshKeys.count(40)) << Joined(run.lines);
    EXPECT_EQ(1u, LinesNaming(run, 40)) << Joined(run.lines);
    EXPECT_NE(std::string::npos, Joined(run.lines).find(c.part)) << Joined(run.lines);
  }
}

// A swept disk whose directrix gives no curve, of a kind the mesher does not sweep along or one that cannot be
// read, costs only itself, with one line.
TEST_F(MesherHostile, ASweptDiskAlongADirectrixThatGivesNoCurveCostsOnlyItself) {
  struct Case {
    const char* name;
    const char* data;
    const char* part;
  };
  const Case cases[] = {
      {"an ellipse", "#56=IFCELLIPSE(#4,2.,1.);\n", "The directrix #56 (IfcEllipse) is a kind of curve"},
      {"segments that do not meet",
       "#51=IFCCARTESIANPOINT((1.,0.,0.));\n#52=IFCCARTESIANPOINT((5.,0.,0.));\n#53=IFCPOLYLINE((#1,#51));\n"
       "#54=IFCPOLYLINE((#52,#1));\n#57=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#53);\n"
       "#58=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#54);\n#56=IFCCOMPOSITECURVE((#57,#58),.F.);\n",
       "segment's points doesn't coincident"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshRun run = MeshAll(std::string(c.data) + "#40=IFCSWEPTDISKSOLID(#56,0.1,$,$,$);\n" + WallOf("#40"));
    EXPECT_EQ(1u, run.meshKeys.count(11));
    EXPECT_EQ(0u, run.meshKeys.count(40)) << Joined(run.lines);
    EXPECT_EQ(1u, LinesNaming(run, 40)) << Joined(run.lines);
    EXPECT_NE(std::string::npos, Joined(run.lines).find(c.part)) << Joined(run.lines);
  }
}

// A chain of differences depth deep, each the one before less a small block; its nodes are #5000 on, the root
// last.
std::string BooleanChain(int depth) {
  std::string data =
      "#90=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,100.,1.);\n#91=IFCEXTRUDEDAREASOLID(#90,#4,#2,3.);\n"
      "#92=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.5,2.);\n";
  std::string previous = "#91";
  for (int k = 0; k < depth; ++k) {
    const std::string point = "#" + std::to_string(20000 + k);
    const std::string place = "#" + std::to_string(30000 + k);
    const std::string tool = "#" + std::to_string(40000 + k);
    const std::string node = "#" + std::to_string(5000 + k);
    data += point + "=IFCCARTESIANPOINT((" + std::to_string(-45 + 2 * (k % 40)) + ".,0.,-1.));\n" + place +
            "=IFCAXIS2PLACEMENT3D(" + point + ",$,$);\n" + tool + "=IFCEXTRUDEDAREASOLID(#92," + place + ",#2,5.);\n" +
            node + "=IFCBOOLEANRESULT(.DIFFERENCE.," + previous + "," + tool + ");\n";
    previous = node;
  }
  return data + WallOf(previous);
}

// The tree is built once, by its root, and the booleans within it (which no representation lists) get no mesh of
// their own. One of them listed by a second wall is built and meshed for it too.
TEST_F(MesherHostile, DeepBooleanChainsAreBuiltOnceByTheirRoot) {
  constexpr int kDepth = 40;
  const std::string data =
      BooleanChain(kDepth) +
      "#40=IFCWALL('wall3',$,'Half wall',$,$,$,#41,$);\n#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n"
      "#42=IFCSHAPEREPRESENTATION(#5,'Body','CSG',(#5019));\n";
  MeshRun run = MeshAll(data);
  const std::int64_t root = 5000 + kDepth - 1;
  EXPECT_EQ(1u, run.meshKeys.count(11));
  EXPECT_EQ(1u, run.meshKeys.count(root)) << Joined(run.lines);
  EXPECT_EQ(1u, run.meshKeys.count(5019)) << "listed by the third wall";
  for (std::int64_t node = 5000; node < root; ++node) {
    if (node != 5019) {
      EXPECT_EQ(0u, run.meshKeys.count(node)) << node;
    }
  }
  EXPECT_NEAR(300.0 - kDepth * 1.5, run.volumes[root], 1e-6);
  EXPECT_NEAR(300.0 - 20 * 1.5, run.volumes[5019], 1e-6);
  EXPECT_TRUE(run.lines.empty()) << Joined(run.lines);
}

// A chain deeper than the guard is refused before any boolean runs, with one line (the shape and its colour both
// walk the chain), and the good wall is meshed.
TEST_F(MesherHostile, ABooleanChainPastTheGuardIsRefusedWithOneLine) {
  const MeshRun run = MeshAll(BooleanChain(1001));
  EXPECT_EQ(1u, run.meshKeys.count(11));
  EXPECT_EQ(0u, run.meshKeys.count(6000)) << Joined(run.lines);
  ASSERT_EQ(1u, run.lines.size()) << Joined(run.lines);
  EXPECT_NE(std::string::npos, run.lines.front().find("nested more than 1000 deep")) << Joined(run.lines);
}

// An opening whose body lists two distinct items of one shape cuts it once, with one line for the wall.
TEST_F(MesherHostile, CoincidentOpeningShapesAreCutOnce) {
  const std::string opening =
      "#70=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.5,0.5);\n#71=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n"
      "#76=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n#77=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n"
      "#72=IFCOPENINGELEMENT('o',$,'Opening',$,$,$,#73,$);\n#73=IFCPRODUCTDEFINITIONSHAPE($,$,(#74));\n"
      "#74=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#71,#76,#77));\n"
      "#75=IFCRELVOIDSELEMENT('r',$,$,$,#20,#72);\n";
  MeshRun run = MeshAll(opening);
  EXPECT_EQ(1u, run.meshKeys.count(75)) << Joined(run.lines);
  EXPECT_NEAR(6.0 - 0.75, run.volumes[11], 1e-6);
  EXPECT_EQ(1u, LinesNaming(run, 20)) << Joined(run.lines);
  EXPECT_NE(std::string::npos, Joined(run.lines).find("2 opening shapes coincide with others (the item #76 of #72 "
                                                      "coincides with the item #71 of #72)"))
      << Joined(run.lines);
}

// A swept disk kilometres wide along a short directrix is divided by its size, not by one model unit.
TEST_F(MesherHostile, AHugeSweptDiskIsMeshedCoarselyEnough) {
  MeshRun run = MeshAll(
      "#51=IFCCARTESIANPOINT((0.,0.,20.));\n#52=IFCPOLYLINE((#1,#51));\n"
      "#40=IFCSWEPTDISKSOLID(#52,1000000.,$,$,$);\n" +
      WallOf("#40"));
  EXPECT_EQ(1u, run.meshKeys.count(40)) << Joined(run.lines);
  EXPECT_LT(run.triangles[40], 20000u);
  EXPECT_GT(run.triangles[40], 100u);
}

// A polyline directrix of many points, written from #1000 on as the polyline #99.
std::string Directrix(const std::vector<std::array<double, 3>>& points) {
  std::string data;
  std::string list;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::string id = "#" + std::to_string(1000 + k);
    char text[160];
    std::snprintf(text, sizeof text, "=IFCCARTESIANPOINT((%.12g,%.12g,%.12g));\n", points[k][0], points[k][1],
                  points[k][2]);
    data += id + text;
    list += (k == 0 ? "" : ",") + id;
  }
  return data + "#99=IFCPOLYLINE((" + list + "));\n";
}

// A swept disk along a polyline of many points is built piece by piece: a cylinder per segment and the wedge of a
// ball at each corner, after points that stray less than a thousandth of the radius from the line are dropped. The
// volumes are those of the pieces.
TEST_F(MesherHostile, ALongPolylineDirectrixIsSweptPieceByPiece) {
  // Two legs of 10 at a right angle, in 20 steps each.
  std::vector<std::array<double, 3>> corner;
  for (int k = 0; k <= 20; ++k) corner.push_back({0.5 * k, 0.0, 0.0});
  for (int k = 1; k <= 20; ++k) corner.push_back({10.0, 0.5 * k, 0.0});
  // A closed circle of radius 10 in 2,000 points: a disk of radius 5 follows it within 0.005, so that about one
  // point in twenty is kept and about 100 pieces are built.
  std::vector<std::array<double, 3>> circle;
  for (int k = 0; k <= 2000; ++k) {
    const double angle = 2.0 * M_PI * (k % 2000) / 2000.0;
    circle.push_back({10.0 * std::cos(angle), 10.0 * std::sin(angle), 5.0});
  }
  const struct Case {
    const char* name;
    std::vector<std::array<double, 3>> points;
    const char* radii;
    double volume;
    double tolerance;
  } cases[] = {
      {"a right angle", corner, "1.,$", 20.0 * M_PI + M_PI / 3.0, 1e-6},
      {"a right angle, hollow", corner, "1.,0.5", 15.0 * M_PI + (M_PI / 3.0) * 0.875, 1e-6},
      // The cylinders along the circle and the wedges of its corners, whose angles add up to a whole ball.
      {"a circle", circle, "5.,$", 2.0 * M_PI * 10.0 * M_PI * 25.0 + 4.0 / 3.0 * M_PI * 125.0, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run = MeshAll(Directrix(c.points) + "#40=IFCSWEPTDISKSOLID(#99," + c.radii + ",$,$);\n" + WallOf("#40"));
    EXPECT_EQ(1u, run.meshKeys.count(40)) << Joined(run.lines);
    EXPECT_EQ(0u, LinesNaming(run, 40)) << Joined(run.lines);
    EXPECT_NEAR(c.volume, run.volumes[40], c.tolerance * c.volume);
    EXPECT_LT(run.triangles[40], 1'000'000u);
    EXPECT_EQ(1u, run.meshKeys.count(11));
  }
}

// Mapped items placed as IFC defines it: a non-uniform operator scales each axis by its own factor, an Axis3 of
// (0, 0, -1) mirrors, and a mapped item within a mapped item is placed by both mappings.
TEST_F(MesherHostile, MappedItemsArePlacedByTheirWholeOperator) {
  struct Case {
    const char* name;
    std::string data;
    GE3D::Matrix3d expected;
  };
  const std::string map =
      "#80=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#11));\n#81=IFCREPRESENTATIONMAP(#4,#80);\n";
  GE3D::Matrix3d scaled;
  scaled.entry[1][1] = 2.0;
  scaled.entry[2][2] = 3.0;
  GE3D::Matrix3d mirrored;
  mirrored.entry[2][2] = -1.0;
  GE3D::Matrix3d moved;
  moved.entry[0][3] = 5.0;
  moved.entry[1][3] = 7.0;
  const Case cases[] = {
      {"non-uniform",
       map + "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3DNONUNIFORM($,$,#1,1.,$,2.,3.);\n"
             "#83=IFCMAPPEDITEM(#81,#82);\n",
       scaled},
      {"mirrored by Axis3",
       map + "#85=IFCDIRECTION((0.,0.,-1.));\n"
             "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,$,#85);\n#83=IFCMAPPEDITEM(#81,#82);\n",
       mirrored},
      {"nested",
       map + "#84=IFCCARTESIANPOINT((5.,0.,0.));\n#85=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#84,$,$);\n"
             "#86=IFCMAPPEDITEM(#81,#85);\n#87=IFCSHAPEREPRESENTATION(#5,'Body','MappedRepresentation',(#86));\n"
             "#88=IFCREPRESENTATIONMAP(#4,#87);\n#89=IFCCARTESIANPOINT((0.,7.,0.));\n"
             "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#89,$,$);\n#83=IFCMAPPEDITEM(#88,#82);\n",
       moved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshRun run = MeshAll(c.data + WallOf("#83"));
    EXPECT_TRUE(run.lines.empty()) << Joined(run.lines);
    std::size_t found = 0;
    for (const auto& [product, key, matrix] : run.placements) {
      if (product != 30) continue;
      ++found;
      EXPECT_EQ(11, key);
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(c.expected.entry[r][k], matrix.entry[r][k], 1e-12) << r << k;
      }
    }
    EXPECT_EQ(1u, found);
  }
}

// A mapped item that maps itself through another is refused with one line; the good wall is placed.
TEST_F(MesherHostile, AMappedItemThatMapsItselfIsRefused) {
  const MeshRun run = MeshAll(
      "#80=IFCSHAPEREPRESENTATION(#5,'Body','MappedRepresentation',(#86));\n#81=IFCREPRESENTATIONMAP(#4,#80);\n"
      "#82=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,$,$);\n#83=IFCMAPPEDITEM(#81,#82);\n"
      "#87=IFCSHAPEREPRESENTATION(#5,'Body','MappedRepresentation',(#83));\n#88=IFCREPRESENTATIONMAP(#4,#87);\n"
      "#86=IFCMAPPEDITEM(#88,#82);\n" +
      WallOf("#83"));
  EXPECT_EQ(1u, run.placedProducts.count(20));
  EXPECT_EQ(0u, run.placedProducts.count(30));
  EXPECT_EQ(1u, LinesNaming(run, 83)) << Joined(run.lines);
  EXPECT_NE(std::string::npos, Joined(run.lines).find("The mapped item #83 refers to itself through #86."))
      << Joined(run.lines);
}

// The simplicity check of a prism's base and the crossing check of a profile's outline, by all pairs for small
// areas and through a grid of cells for large ones: both give the same answers, and a profile of 100,000 corners
// takes the prism path in linear time. A corner that touches the far side makes no simple area, but no crossing.
TEST(PrismBase, LargeAndSmallAreasAreCheckedAlike) {
  using LIBIFC::PrismSolid;
  const auto circle = [](std::size_t n, double radius, double cx = 0.0) {
    PrismSolid::Loop loop;
    for (std::size_t k = 0; k < n; ++k) {
      const double angle = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
      loop.emplace_back(cx + radius * std::cos(angle), radius * std::sin(angle));
    }
    return loop;
  };
  struct Case {
    const char* name;
    PrismSolid::Area area;
    bool simple;
    bool crosses;  // the outer loop
  };
  std::vector<Case> cases;
  for (const std::size_t n : {std::size_t{100}, std::size_t{100000}}) {
    const std::string size = std::to_string(n);
    cases.push_back({"a circle", {circle(n, 1000.0)}, true, false});
    PrismSolid::Loop crossing = circle(n, 1000.0);
    crossing[n / 4] = gp_XY(0.0, -2000.0);  // a spike across the circle's far side
    cases.push_back({"a spike across", {crossing}, false, true});
    PrismSolid::Loop touching = circle(n, 1000.0);
    touching[n / 4] = touching[3 * n / 4];  // a spike to the far side's corner
    cases.push_back({"a spike touching", {touching}, false, false});
    cases.push_back({"a hole inside", {circle(n, 1000.0), circle(n / 2, 500.0)}, true, false});
    cases.push_back({"a hole crossing the outline", {circle(n, 1000.0), circle(n / 2, 500.0, 800.0)}, false, false});
  }
  cases.push_back({"a bow-tie", {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, false, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.area.front().size()) + " corners");
    EXPECT_EQ(c.simple, PrismSolid::IsSimpleArea(c.area, 1e-7));
    EXPECT_EQ(c.crosses, PrismSolid::LoopCrossesItself(c.area.front()));
  }
}

// A progress indicator whose every range asks to break off, as the mesher's does once the run is cancelled.
class BreakOff : public Message_ProgressIndicator {
 public:
  Standard_Boolean UserBreak() override { return Standard_True; }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

// Checking and building a base of 100,000 corners each take a good part of a second: under a range that breaks
// off, neither gets far (the check says no, the prism is null); under none both go through. Both ways of the check
// (all pairs, the grid) are taken.
TEST(PrismBase, ChecksAndPrismsOfLargeBasesBreakOff) {
  using LIBIFC::PrismSolid;
  for (const std::size_t n : {std::size_t{3000}, std::size_t{20000}}) {
    SCOPED_TRACE(n);
    PrismSolid::Loop loop;
    for (std::size_t k = 0; k < n; ++k) {
      const double angle = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
      loop.emplace_back(1000.0 * std::cos(angle), 1000.0 * std::sin(angle));
    }
    const PrismSolid::Area area{loop};
    const PrismSolid::Frame frame{gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 3)};
    const Handle(Message_ProgressIndicator) indicator = new BreakOff();
    EXPECT_FALSE(PrismSolid::IsSimpleArea(area, 1e-7, indicator->Start()));
    EXPECT_TRUE(PrismSolid::Make(frame, area, 1e-7, indicator->Start()).IsNull());
    EXPECT_TRUE(PrismSolid::IsSimpleArea(area, 1e-7));
    EXPECT_FALSE(PrismSolid::Make(frame, area, 1e-7).IsNull());
  }
}

// An arbitrary profile (#98) over a polyline (#99) of the corners of a circle of radius 1000, its points from #100000
// on, closed on the first.
std::string CircleProfile(int corners) {
  std::string points;
  std::string list;
  for (int k = 0; k < corners; ++k) {
    const double angle = 2.0 * M_PI * k / corners;
    char text[96];
    std::snprintf(text, sizeof text, "#%d=IFCCARTESIANPOINT((%.9g,%.9g));\n", 100000 + k, 1000.0 * std::cos(angle),
                  1000.0 * std::sin(angle));
    points += text;
    list += "#" + std::to_string(100000 + k) + ",";
  }
  return points + "#99=IFCPOLYLINE((" + list + "#100000));\n#98=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#99);\n";
}

// Every read of a long polyline (its points, the outline of a profile over it, the space curve) asks its poll once
// every IfcGe3dInterop::kPollPoints points; what the poll throws ends the read there, the rest unread.
TEST(LongPolylineReads, AskTheirPollAndStopWhenItThrows) {
  using LIBIFC::IfcGe3dInterop;
  constexpr int kPolls = 10;
  constexpr int kPoints = kPolls * static_cast<int>(IfcGe3dInterop::kPollPoints) + 5;
  const ModelFile file(CircleProfile(kPoints));
  const auto model = LIBIFCTEST::Open(file.Path());
  ASSERT_NE(model, nullptr);
  LIBIFC::LIBIFCCommon common(model.get());
  const IfcGe3dInterop interop(&common);
  const STPIF::Instance* polyline = LIBIFCTEST::Id(*model, 99);
  const STPIF::Instance* profile = LIBIFCTEST::Id(*model, 98);
  const struct Read {
    const char* name;
    std::function<void(const IfcGe3dInterop::Poll&)> read;
  } reads[] = {
      {"the points", [&](const IfcGe3dInterop::Poll& poll) { interop.GetPolylinePoints(polyline, poll); }},
      {"the profile's outline",
       [&](const IfcGe3dInterop::Poll& poll) { LIBIFCTEST::Curves2d(interop.GetGeometory2d(profile, poll)); }},
      {"the space curve", [&](const IfcGe3dInterop::Poll& poll) { delete interop.GetGeometory3d(polyline, poll); }},
  };
  struct Stop {};
  for (const Read& each : reads) {
    SCOPED_TRACE(each.name);
    int asked = 0;
    each.read([&] { ++asked; });
    EXPECT_EQ(kPolls, asked);
    asked = 0;
    EXPECT_THROW(each.read([&] {
      if (++asked == 3) throw Stop();
    }),
                 Stop);
    EXPECT_EQ(3, asked);
  }
}

// A sink whose flag is set from its question number `at` on (never when negative); counts the questions.
class CancelAtQuestion : public UTIL::ProgressBarIF1 {
 public:
  explicit CancelAtQuestion(long at) : m_at(at) {}
  void ProgressBarIF1_SetPos(double&) override {}
  void ProgressBarIF1_SetMessage(const CString&) override {}
  bool ProgressBarIF1_IsFlagSet() override {
    const long asked = m_asked++;
    return m_at >= 0 && asked >= m_at;
  }
  void ProgressBarIF1_SetFlag() override { m_at = 0; }
  long Asked() const { return m_asked; }

 private:
  long m_at;
  std::atomic<long> m_asked{0};
};

// A Cancel while a long profile is read, checked, built, triangulated or packed ends the run without records and
// without an error line, whenever it comes.
TEST_F(MesherHostile, ACancelDuringALongProfileEndsTheRunWithoutRecords) {
  const ModelFile file(CircleProfile(20000) + "#40=IFCEXTRUDEDAREASOLID(#98,#4,#2,3.);\n" + WallOf("#40"));
  const auto model = LIBIFCTEST::Open(file.Path());
  ASSERT_NE(model, nullptr);
  // The whole run, counting the questions: the long steps of the profile's item ask most of them.
  long total = 0;
  {
    CancelAtQuestion never(-1);
    MesherIfcStepcode mesher(model.get(), true, nullptr, &never);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    EXPECT_EQ(1u, records.MeshKeys().count(40));
    total = never.Asked();
  }
  // The read of the profile's points asks once every 1,024 of them: the first questions of the run (after the
  // pipeline's few) come from it, so that a Cancel reaches the read before its end.
  for (const long polls : {0L, 3L, 8L, 14L, total / 4, total / 2, 3 * total / 4, total - 1}) {
    SCOPED_TRACE(std::to_string(polls) + " of " + std::to_string(total));
    CancelAtQuestion cancel(polls);
    RecordingLogger logger;
    MesherIfcStepcode mesher(model.get(), true, &logger, &cancel);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    EXPECT_TRUE(records.MeshKeys().empty());
    EXPECT_TRUE(records.Instances().empty());
    EXPECT_TRUE(logger.m_lines.empty()) << Joined(logger.m_lines);
  }
}

// The polygon profile #<id> over the polyline #<id+1> of the corners of a circle of radius 1000 about (cx, 0), its
// points from #<first> on.
std::string PolygonProfile(int id, int first, int corners, double cx) {
  std::string text;
  std::string list;
  for (int k = 0; k < corners; ++k) {
    const double angle = 2.0 * M_PI * k / corners;
    char line[96];
    std::snprintf(line, sizeof line, "#%d=IFCCARTESIANPOINT((%.9g,%.9g));\n", first + k, cx + 1000.0 * std::cos(angle),
                  1000.0 * std::sin(angle));
    text += line;
    list += "#" + std::to_string(first + k) + ",";
  }
  return text + "#" + std::to_string(id + 1) + "=IFCPOLYLINE((" + list + "#" + std::to_string(first) + "));\n#" +
         std::to_string(id) + "=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#" + std::to_string(id + 1) + ");\n";
}

// A boolean of two prisms over polygons of 250 corners: OpenCASCADE's longest step of the run, which asks the
// run's progress range over and over. A Cancel at any point of it ends the run without records, and the run asks
// hardly anything after it: the boolean stopped at its next check instead of running to its end.
TEST_F(MesherHostile, ACancelDuringALongBooleanStopsItAtOnce) {
  const ModelFile file(PolygonProfile(90, 100000, 250, 0.0) + PolygonProfile(92, 200000, 250, 700.0) +
                       "#40=IFCEXTRUDEDAREASOLID(#90,#4,#2,3.);\n#41=IFCEXTRUDEDAREASOLID(#92,#4,#2,3.);\n"
                       "#42=IFCBOOLEANRESULT(.DIFFERENCE.,#40,#41);\n" +
                       WallOf("#42"));
  const auto model = LIBIFCTEST::Open(file.Path());
  ASSERT_NE(model, nullptr);
  long total = 0;
  {
    CancelAtQuestion never(-1);
    MesherIfcStepcode mesher(model.get(), true, nullptr, &never);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    ASSERT_EQ(1u, records.MeshKeys().count(42));
    total = never.Asked();
  }
  // The items ask a few questions each; the boolean most of them.
  ASSERT_GT(total, 100);
  for (const long at : {total / 4, total / 2, 3 * total / 4}) {
    SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(total));
    CancelAtQuestion cancel(at);
    RecordingLogger logger;
    MesherIfcStepcode mesher(model.get(), true, &logger, &cancel);
    const MesherRecords records(mesher.CreateMeshInstances({}));
    EXPECT_TRUE(records.MeshKeys().empty());
    EXPECT_TRUE(records.Instances().empty());
    EXPECT_TRUE(logger.m_lines.empty()) << Joined(logger.m_lines);
    EXPECT_LE(cancel.Asked(), at + 32);
  }
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
