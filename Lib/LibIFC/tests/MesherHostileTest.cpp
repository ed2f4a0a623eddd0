// Hostile geometry: models written here, each a good wall beside broken items, meshed whole. The broken item
// gives one readable line naming it; the wall is meshed all the same; nothing crashes or throws out of the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LibIFC/MesherIfcStepcode.h"
#include "MesherRecords.h"
#include "TestSupport.h"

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
       "encloses no volume"},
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

}  // namespace
