// The surfaces' archive forms byte for byte (type code, ignored words, members), the words that loading
// ignores, loaded values that are refused, the text dumps and the property sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Lib3d/Ge3d/Angle.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/ConicalSurface.h"
#include "Lib3d/Ge3d/ExtrusionSurface.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/PlaneSurface.h"
#include "Lib3d/Ge3d/RevolveSurface.h"
#include "Lib3d/Ge3d/SphereSurface.h"
#include "Lib3d/Ge3d/ToroidalSurface.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "SurfaceSupport.h"
#include "TestSupport.h"

namespace {

using namespace GE3DTEST;
using GE3D::Matrix3d;

// Each call allocates a new curve that the caller must own or hand on: the extrusion's body holds
// it in a unique_ptr, while the surfaces are given the raw pointer.
GE3D::PlanerCurve3d* Profile() { return new GE3D::PlanerCurve3d(new GE3D::Circle2d({1, 2}, 3), TiltedPlacement(), 1); }

// The profile line runs from x = 1 to x = 3 and turns about the y axis through the origin, so its
// farthest point lies 3 away from the axis. The stored distance in the RevolveSurface form case
// depends on these numbers.
GE3D::RevolveSurface* Revolve() {
  return new GE3D::RevolveSurface(new GE3D::PlanerCurve3d(new GE3D::Line2d({1, 0}, {3, 2}), Matrix3d(), 1),
                                  GE3D::Point3d(0, 0, 0), GE3D::UnitVector3d(0, 1, 0));
}

// The polymorphic form of a surface as it must be: its code, then the body made by body(word) with word in
// every ignored position.
struct FormCase {
  // Also serves as the suffix of the test's name, where googletest accepts only letters, digits
  // and underscores and needs each name to be unique.
  const char* name;
  std::int32_t code;
  // Returns a new surface that the calling test takes over in a unique_ptr.
  std::function<GE3D::Surface*()> make;
  // Leaves out the type code, which WithCode puts in front.
  std::function<Bytes(std::int32_t word)> body;
  // googletest finds this by argument lookup; without it a failing case would be printed as raw
  // bytes.
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

Bytes WithCode(std::int32_t code, const Bytes& body) {
  Bytes bytes;
  bytes.reserve(4 + body.size());
  AppendInt(bytes, code);
  AppendBytes(bytes, body);
  return bytes;
}

// Each row states its values twice, once for the surface and once for the expected bytes, so a
// change to one needs the same change to the other. Nested curves and axes are written with Form
// itself: these rows check where a nested object stands and what surrounds it, not its inner
// bytes.
std::vector<FormCase> FormCases() {
  return {
      {"PlaneSurface", 45, [] { return new GE3D::PlaneSurface(TiltedPlacement()); },
       [](std::int32_t word) { return ElementaryBody(TiltedPlacement(), {}, word); }},
      {"ConicalSurface", 47, [] { return MakeCone(2, 0.4, TiltedPlacement()).release(); },
       [](std::int32_t word) {
         // The radius comes before the half angle; swapping them would still give a body of the
         // same length.
         return ElementaryBody(TiltedPlacement(), {2, 0.4}, word);
       }},
      {"ToroidalSurface", 48, [] { return MakeTorus(5, 1.5, TiltedPlacement()).release(); },
       [](std::int32_t word) {
         return ElementaryBody(TiltedPlacement(), {5, 1.5}, word);
       }},
      {"SphereSurface", 49, [] { return MakeSphere(2.5, TiltedPlacement()).release(); },
       [](std::int32_t word) { return ElementaryBody(TiltedPlacement(), {2.5}, word); }},
      {"ExtrusionSurface", 46, [] { return new GE3D::ExtrusionSurface(Profile()); },
       [](std::int32_t word) {
         // Two words, the profile as code 43 and its body, and a trailing word.
         Bytes bytes;
         AppendInt(bytes, word);
         AppendInt(bytes, word);
         // A second curve equal to the one inside the surface, needed only for its bytes and freed
         // when the body is done.
         const std::unique_ptr<GE3D::PlanerCurve3d> profile(Profile());
         AppendBytes(bytes, Form(*profile));
         AppendInt(bytes, word);
         return bytes;
       }},
      {"RevolveSurface", 50, [] { return Revolve(); },
       [](std::int32_t word) {
         // Two words, the profile, the axis (code 38) and the stored greatest distance from the axis.
         Bytes bytes;
         AppendInt(bytes, word);
         AppendInt(bytes, word);
         // Must stay the same line as in Revolve(), or the expected bytes describe another
         // surface.
         GE3D::PlanerCurve3d profile(new GE3D::Line2d({1, 0}, {3, 2}), Matrix3d(), 1);
         AppendBytes(bytes, Form(profile));
         GE3D::Ray3d axis(GE3D::Point3d(0, 0, 0), GE3D::UnitVector3d(0, 1, 0));
         AppendBytes(bytes, Form(axis));
         // The x of the profile's far end (3, 2), measured from the y axis.
         AppendDouble(bytes, 3.0);
         return bytes;
       }},
  };
}

class SurfaceForms : public ::testing::TestWithParam<FormCase> {};

// The body is made with 0 as the word, so storing has to write zeros in the positions that loading
// ignores.
TEST_P(SurfaceForms, AreStoredAsTheFormGivesThem) {
  const std::unique_ptr<GE3D::Surface> surface(GetParam().make());
  EXPECT_EQ(surface->GetType(), GetParam().code);
  EXPECT_EQ(Form(*surface), WithCode(GetParam().code, GetParam().body(0)));
}

// Storing the loaded surface again must give the original bytes, with zeros back in the ignored
// positions: a word such as 7 may neither change the surface nor be carried along. Equality is
// asked in both directions because each call runs on a different object.
TEST_P(SurfaceForms, LoadTheSameSurfaceWhateverTheIgnoredWordsHold) {
  const std::unique_ptr<GE3D::Surface> surface(GetParam().make());
  for (const std::int32_t word : {0, 7, -1}) {
    const std::unique_ptr<GE3D::Object> loaded = LoadForm(WithCode(GetParam().code, GetParam().body(word)));
    // Loading returns the root class, while isEqualTo takes an Entity; the assertion below ends
    // the test before a null pointer is used.
    const auto* entity = dynamic_cast<const GE3D::Entity*>(loaded.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(surface->isEqualTo(entity)) << word;
    EXPECT_TRUE(entity->isEqualTo(surface.get())) << word;
    EXPECT_EQ(Form(*loaded), Form(*surface)) << word;
  }
}

TEST_P(SurfaceForms, LoadingFromAStoringArchiveFails) {
  CArchive out;
  const GE3D::ArchiveLoader loader = GE3D::FindArchiveLoader(GetParam().code);
  ASSERT_NE(loader, nullptr);
  // The delete frees the surface should the loader return one instead of asserting.
  EXPECT_EQ(AssertExpression([&] { delete loader(out); }), "!ar.IsStoring()");
}

TEST_P(SurfaceForms, CopiesAreEqualAndIndependent) {
  std::unique_ptr<GE3D::Surface> surface(GetParam().make());
  std::unique_ptr<GE3D::Object> copy(surface->Copy());
  EXPECT_TRUE(surface->isEqualTo(dynamic_cast<const GE3D::Entity*>(copy.get())));
  // The copy survives the original.
  const Bytes form = Form(*surface);
  // The bytes were taken beforehand because the original is destroyed here. A copy that shared a
  // profile or axis with it would now read freed memory.
  surface.reset();
  EXPECT_EQ(Form(*copy), form);
}

INSTANTIATE_TEST_SUITE_P(Classes, SurfaceForms, ::testing::ValuesIn(FormCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the text of the assertion that loading fails, or "(none)" when it passes; a surface that
// does load is dropped at once. The texts are compared literally, so rewording a check in the
// library changes the expected strings here.
std::string Refusal(const Bytes& form) {
  return AssertExpression([&] { LoadForm(form); });
}

TEST(SurfaceLoading, RefusesValuesTheSurfacesCannotHold) {
  Matrix3d scaled;
  // Stretches one axis to length 2, so the matrix is no longer a rigid placement.
  scaled.entry[1][1] = 2;
  EXPECT_EQ(Refusal(WithCode(45, ElementaryBody(scaled, {}))), "SanityCheck(mat3d)");
  EXPECT_EQ(Refusal(WithCode(47, ElementaryBody(Matrix3d(), {-1, 0.4}))), "SanityCheck(m_r, m_semi_angle, m_matUCS)");
  EXPECT_EQ(Refusal(WithCode(48, ElementaryBody(Matrix3d(), {0, 1}))), "SanityCheck(m_R, m_r, m_matUCS)");
  // Every ordered comparison with NaN is false, so a check phrased as "refuse when r <= 0" would
  // let this value through.
  EXPECT_EQ(Refusal(WithCode(48, ElementaryBody(Matrix3d(), {5, NAN}))), "SanityCheck(m_R, m_r, m_matUCS)");
  // The torus's placement is checked by its centre plane first.
  EXPECT_EQ(Refusal(WithCode(48, ElementaryBody(scaled, {5, 1}))), "SanityCheck(mat3d)");
  // The sphere's radius is not checked.
  EXPECT_EQ(Refusal(WithCode(49, ElementaryBody(Matrix3d(), {0}))), "(none)");
}

TEST(SurfaceLoading, TorusWithASmallerCentreRadiusLoadsAndEvaluates) {
  // The tube radius 2 exceeds the centre radius 1. At u = 0 and v = pi the point lies at x = 1 + 2
  // cos(pi) = -1, on the far side of the axis.
  const auto torus = MakeTorus(1, 2);
  EXPECT_TRUE(torus->Surface_PointOn(0, GE3D::kPi).isEqualTo(GE3D::Point3d(-1, 0, 0)));
}

TEST(SurfaceLoading, RefusesProfilesAndAxesOfAnotherClass) {
  // A curve that is valid by itself but is not a PlanerCurve3d, so only its class can cause the
  // refusals below.
  GE3D::Line3d line({1, 0, 0}, {2, 0, 1});
  Bytes extrusion;
  AppendInt(extrusion, 46);
  AppendInt(extrusion, 0);
  AppendInt(extrusion, 0);
  AppendBytes(extrusion, Form(line));
  AppendInt(extrusion, 0);
  EXPECT_EQ(Refusal(extrusion), "SanityCheck(m_profile.get())");

  GE3D::PlanerCurve3d profile(new GE3D::Line2d({1, 0}, {3, 2}), Matrix3d(), 1);
  GE3D::Ray3d axis(GE3D::Point3d(0, 0, 0), GE3D::UnitVector3d(0, 1, 0));
  GE3D::Point3d notAnAxis(0, 0, 0);
  // Builds a revolution surface's form with one part exchangeable at a time.
  const auto revolve = [&](GE3D::Object& storedProfile, GE3D::Object& storedAxis, double distFar) {
    Bytes bytes;
    AppendInt(bytes, 50);
    AppendInt(bytes, 0);
    AppendInt(bytes, 0);
    AppendBytes(bytes, Form(storedProfile));
    AppendBytes(bytes, Form(storedAxis));
    AppendDouble(bytes, distFar);
    return bytes;
  };
  // The control case: the unchanged form loads, so each refusal after it comes from the one part
  // that was replaced.
  EXPECT_EQ(Refusal(revolve(profile, axis, 3)), "(none)");
  EXPECT_EQ(Refusal(revolve(line, axis, 3)), "SanityCheck(m_profile.get(), m_axis.get())");
  EXPECT_EQ(Refusal(revolve(profile, notAnAxis, 3)), "SanityCheck(m_profile.get(), m_axis.get())");
  EXPECT_EQ(Refusal(revolve(profile, axis, 0)), "m_distFar > 0.");
}

// The dump text of a header followed by the given text, every later line indented once.
std::string Indented(const std::string& header, std::string rest) {
  std::string text = header + "\n" + rest;
  // Drops the final line break so that the loop adds no indent after it; the return puts it back.
  // Header "A" with "x\ny\n" becomes "A", then "x" and "y" on lines indented by four spaces.
  text.pop_back();
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  // Nested dumps carry ids of their own, which are masked here just as in the dump under test.
  return MaskIds(out + "\n");
}

TEST(SurfaceDumps, ShowTheirValues) {
  const Matrix3d placement = TiltedPlacement();
  const std::string matrix = Narrow(placement.Debug());
  EXPECT_EQ(MaskIds(Narrow(GE3D::PlaneSurface(placement).Debug())), Indented("PlaneSurface[N] start", matrix));
  // The sphere's dump shows the placement but not the radius, whereas the cone and torus below
  // show their radii but not the placement.
  EXPECT_EQ(MaskIds(Narrow(MakeSphere(2.5, placement)->Debug())), Indented("SphereSurface[N] start", matrix));
  EXPECT_EQ(MaskIds(Narrow(MakeCone(2, 0.4, placement)->Debug())),
            "ConicalSurface[N] start\n    m_r=2.000000\n    m_s=0.400000\n");
  EXPECT_EQ(MaskIds(Narrow(MakeTorus(5, 1.5, placement)->Debug())),
            "ToroidalSurface[N] start\n    m_R=5.000000\n    m_r=1.500000\n");
  const GE3D::ExtrusionSurface extrusion(Profile());
  // The leading line break gives a line of four spaces between the header and the profile's dump.
  EXPECT_EQ(MaskIds(Narrow(extrusion.Debug())),
            Indented("ExtrusionSurface[N] start", "\n" + Narrow(extrusion.GetProfile()->Debug())));
  const std::unique_ptr<GE3D::RevolveSurface> revolve(Revolve());
  EXPECT_EQ(MaskIds(Narrow(revolve->Debug())),
            Indented("RevolveSurface[N] start",
                     "\n" + Narrow(revolve->GetProfile()->Debug()) + Narrow(revolve->GetAxis()->Debug())));
}

// The names of a set's children, and their parent.
std::vector<std::string> ChildNames(const PSET::PropertySet& set) {
  std::vector<std::string> names;
  for (const PSET::Property* child : set.GetProperties()) {
    EXPECT_EQ(child->GetParent(), &set);
    names.push_back(Narrow(child->GetName()));
  }
  return names;
}

// The index counts all children, nested sets included: in the cone's set 0 is the elementary set,
// 1 is r and 2 is semi_angle. A child of another kind yields NAN, which equals nothing, so the
// caller's comparison fails too; an index past the end throws.
double RealChild(const PSET::PropertySet& set, std::size_t i) {
  const auto* real = dynamic_cast<const PSET::PropertyReal*>(set.GetProperties().at(i));
  EXPECT_NE(real, nullptr);
  return real ? real->GetValue() : NAN;
}

TEST(SurfacePsets, ListTheBaseSetsAndTheValues) {
  const std::string elementary = Narrow(GE3D::GetPsetName<GE3D::ElementarySurface>());
  const std::string matrix = Narrow(GE3D::GetPsetName<GE3D::Matrix3d>());
  const Matrix3d placement = TiltedPlacement();

  // The surface is a temporary that is gone after this statement, so the set has to stand without
  // it. The caller owns the set.
  std::unique_ptr<PSET::PropertySet> plane(GE3D::PlaneSurface(placement).GetPset());
  EXPECT_EQ(Narrow(plane->GetName()), Narrow(GE3D::GetPsetName<GE3D::PlaneSurface>()));
  EXPECT_EQ(ChildNames(*plane), (std::vector<std::string>{elementary, matrix}));
  // The elementary set is an empty child; the placement is listed beside it, not inside it.
  EXPECT_TRUE(dynamic_cast<PSET::PropertySet*>(plane->GetProperties()[0])->GetProperties().empty());

  std::unique_ptr<PSET::PropertySet> cone(MakeCone(2, 0.4, placement)->GetPset());
  EXPECT_EQ(Narrow(cone->GetName()), Narrow(GE3D::GetPsetName<GE3D::ConicalSurface>()));
  EXPECT_EQ(ChildNames(*cone), (std::vector<std::string>{elementary, "r", "semi_angle", matrix}));
  // Exact comparison is right here because the value is passed through, not calculated.
  EXPECT_EQ(RealChild(*cone, 1), 2);
  EXPECT_EQ(RealChild(*cone, 2), 0.4);

  std::unique_ptr<PSET::PropertySet> sphere(MakeSphere(2.5, placement)->GetPset());
  EXPECT_EQ(ChildNames(*sphere), (std::vector<std::string>{elementary, "r", matrix}));
  EXPECT_EQ(RealChild(*sphere, 1), 2.5);

  std::unique_ptr<PSET::PropertySet> torus(MakeTorus(5, 1.5, placement)->GetPset());
  EXPECT_EQ(Narrow(torus->GetName()), Narrow(GE3D::GetPsetName<GE3D::ToroidalSurface>()));
  EXPECT_EQ(ChildNames(*torus), (std::vector<std::string>{elementary, "R", "r", matrix}));
  EXPECT_EQ(RealChild(*torus, 1), 5);
  EXPECT_EQ(RealChild(*torus, 2), 1.5);

  std::unique_ptr<PSET::PropertySet> extrusion(GE3D::ExtrusionSurface(Profile()).GetPset());
  EXPECT_EQ(Narrow(extrusion->GetName()), Narrow(GE3D::GetPsetName<GE3D::ExtrusionSurface>()));
  EXPECT_EQ(ChildNames(*extrusion), (std::vector<std::string>{Narrow(GE3D::GetPsetName<GE3D::SweptSurface>())}));
  // The extrusion nests one level deeper than the others: its only child is the swept set, which
  // in turn holds the surface root's set and the profile's.
  const auto* swept = dynamic_cast<const PSET::PropertySet*>(extrusion->GetProperties()[0]);
  ASSERT_NE(swept, nullptr);
  EXPECT_EQ(ChildNames(*swept), (std::vector<std::string>{Narrow(GE3D::GetPsetName<GE3D::Surface>()),
                                                          Narrow(GE3D::GetPsetName<GE3D::PlanerCurve3d>())}));

  std::unique_ptr<PSET::PropertySet> revolve(std::unique_ptr<GE3D::RevolveSurface>(Revolve())->GetPset());
  EXPECT_EQ(Narrow(revolve->GetName()), Narrow(GE3D::GetPsetName<GE3D::RevolveSurface>()));
  // Unlike the extrusion, the revolution surface lists the root's set directly, with no swept set
  // and neither profile nor axis.
  EXPECT_EQ(ChildNames(*revolve), (std::vector<std::string>{Narrow(GE3D::GetPsetName<GE3D::Surface>())}));
  // Every name has the form of a pointer to a constant class.
  EXPECT_EQ(Narrow(GE3D::GetPsetName<GE3D::ConicalSurface>()), "GE3D::ConicalSurface const*");
}

}  // namespace
