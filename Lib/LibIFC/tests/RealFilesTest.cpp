// The shared real models: every profile definition converts or is of an unsupported kind, every building
// query answers, every trimmed and composite curve becomes a space curve. The counts are printed.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/STPInstMgr.h"
#include "TestSupport.h"

namespace {

using LIBIFC::IfcGe3dInterop;
using LIBIFC::LIBIFCCommon;
using LIBIFCTEST::Narrow;

// Runs the geometry conversion and the building query over the IFC files of the shared data folder
// and prints what it met in each. SharedModels lists the files, and both tests open one model at a
// time, read its units and then convert its instances. One test handles profile definitions and
// accepts a refusal only when the message says the kind is unsupported. The other handles trimmed
// and composite curves, accepts no refusal, and compares the number of circles with known figures
// for some models. A failing instance is recorded and the loop goes on, so one run shows the
// failures of the whole folder.
std::vector<std::filesystem::path> SharedModels() {
  const std::filesystem::path folder = LIBIFCTEST::SharedData() / "ifc";
  std::vector<std::filesystem::path> files;
  // directory_iterator throws on a folder that does not exist; with this test the result is an
  // empty list, which the callers check.
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".ifc") files.push_back(entry.path());
    }
  }
  // The directory order is unspecified, so sorting keeps the printed report comparable between
  // runs.
  std::sort(files.begin(), files.end());
  return files;
}

// Counts by a key, printed as "key n, key n".
std::string Counts(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [key, n] : counts) text += (text.empty() ? "" : ", ") + key + " " + std::to_string(n);
  return text.empty() ? "none" : text;
}

TEST(RealFiles, ProfilesConvertOrAreOfAnUnsupportedKindAndBuildingsAnswer) {
  const std::vector<std::filesystem::path> files = SharedModels();
  // Without this an empty list would skip the loop and the test would pass having checked nothing.
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models in ../shared/data/ifc");
  std::map<std::string, int> unsupportedKinds;
  for (const std::filesystem::path& file : files) {
    const auto model = LIBIFCTEST::Open(file);
    LIBIFCCommon common(model.get());
    IfcGe3dInterop interop(&common);
    interop.ReadUnits();
    std::size_t buildings = 0;
    // If the query throws, the count stays 0 and the profiles of the file are still tried.
    EXPECT_NO_THROW(buildings = common.GetBuildings().size()) << file.filename();
    std::map<std::string, int> converted;
    std::map<std::string, int> unsupported;
    for (const STPIF::Instance* profile : model->GetDataInstMgr()->FindInstances(L"IfcProfileDef", true)) {
      const std::string kind = Narrow(profile->GetEntName());
      try {
        // The caller owns the returned curves. They are freed at once, since only the success of
        // the conversion counts.
        for (GE3D::Curve2d* curve : interop.GetGeometory2d(profile)) delete curve;
        ++converted[kind];
      } catch (const IfcGe3dInterop::Error& e) {
        const std::string text = Narrow(e.m_msg);
        // Only this wording marks an unsupported kind; the same exception type with another text
        // is a real failure.
        if (text.find("No support[") == std::string::npos) {
          ADD_FAILURE() << file.filename() << ": " << text;
        } else {
          ++unsupported[kind];
          // Takes the text between the first character and the first closing bracket: for "[abc]"
          // the bracket is at 4, so three characters from position 1 give "abc".
          ++unsupportedKinds[text.substr(1, text.find(']') - 1)];
        }
      } catch (const EXCEPTION::ExceptionA& e) {
        ADD_FAILURE() << file.filename() << " #" << profile->GetId() << ": " << Narrow(e.m_msg);
      } catch (const CString& message) {
        ADD_FAILURE() << file.filename() << " #" << profile->GetId() << ": " << Narrow(message);
      }
    }
    std::cout << file.filename().string() << ": " << buildings
              << " building records; profiles converted: " << Counts(converted)
              << "; unsupported: " << Counts(unsupported) << "\n";
  }
  std::cout << "Unsupported profile kinds met: " << Counts(unsupportedKinds) << "\n";
}

// Both trims of a trimmed curve hold a parameter and the master representation asks for it.
bool TrimmedByParameter(const STPIF::Instance* trimmed) {
  // The preferred representation is tested first, since a trim may hold a point and a parameter
  // side by side.
  if (trimmed->GetEnum(L"MasterRepresentation") != L"PARAMETER") return false;
  for (const wchar_t* name : {L"Trim1", L"Trim2"}) {
    const STPIF::AttrAggr* trim = trimmed->FindAttrAggr(name);
    if (trim == nullptr) return false;
    bool parameter = false;
    for (STPIF::Attr* element : trim->GetAttrs()) {
      const auto* select = dynamic_cast<const STPIF::AttrSelect*>(element);
      // One real among the elements is enough, wherever it stands, so the order of point and
      // parameter does not matter.
      parameter = parameter || (select != nullptr && select->GetCurrentSelectType() == STPIF::ATTRTYPE_REAL);
    }
    if (!parameter) return false;
  }
  return true;
}

TEST(RealFiles, TrimmedAndCompositeCurvesBecomeSpaceCurves) {
  const std::vector<std::filesystem::path> files = SharedModels();
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models in ../shared/data/ifc");
  // The trimmed circles each model is known to hold, all trimmed by parameter.
  const std::map<std::string, int> knownCircles = {
      {"example.ifc", 225}, {"duplex.ifc", 96}, {"Office_A_20110811.ifc", 23}};
  for (const std::filesystem::path& file : files) {
    const auto model = LIBIFCTEST::Open(file);
    LIBIFCCommon common(model.get());
    IfcGe3dInterop interop(&common);
    interop.ReadUnits();
    std::map<std::string, int> counts;
    for (const wchar_t* kind : {L"IfcTrimmedCurve", L"IfcCompositeCurve"}) {
      for (const STPIF::Instance* curve : model->GetDataInstMgr()->FindInstances(kind, false)) {
        std::unique_ptr<GE3D::Curve3d> converted;
        try {
          converted.reset(interop.GetGeometory3d(curve));
        } catch (const EXCEPTION::ExceptionA& e) {
          ADD_FAILURE() << file.filename() << " #" << curve->GetId() << ": " << Narrow(e.m_msg);
          // A curve that failed is left out of the counts, so for a model with known figures the
          // comparison below can fail as well.
          continue;
        } catch (const CString& message) {
          ADD_FAILURE() << file.filename() << " #" << curve->GetId() << ": " << Narrow(message);
          continue;
        }
        EXPECT_NE(converted, nullptr) << file.filename() << " #" << curve->GetId();
        std::string key = Narrow(CString(kind));
        if (std::wstring(kind) == L"IfcTrimmedCurve") {
          const STPIF::Instance* basis = curve->GetInstance(L"BasisCurve");
          key += " of " + Narrow(basis->GetEntName());
          // The key uses the exact entity name of the basis curve, while this count also takes
          // types derived from IfcCircle.
          if (basis->IsDerivedFrom(L"IfcCircle") && TrimmedByParameter(curve)) ++counts["circles trimmed by parameter"];
        }
        ++counts[key];
      }
    }
    const auto known = knownCircles.find(file.filename().string());
    if (known != knownCircles.end()) {
      // The index operator adds a missing key with 0, so a model that lost its circles fails the
      // comparison and shows the zero in the printed line.
      EXPECT_EQ(counts["IfcTrimmedCurve of IfcCircle"], known->second) << file.filename();
      EXPECT_EQ(counts["circles trimmed by parameter"], known->second) << file.filename();
    }
    std::cout << file.filename().string() << ": " << Counts(counts) << "\n";
  }
}

}  // namespace
