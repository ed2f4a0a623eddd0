// OBJ and MTL files: the bytes of small models under a German locale, the models the writer refuses, progress and
// cancel, the material file's name, and the reader that takes back exactly what the writers wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileObj.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/WriteTargets.h"
#include "StlTestSupport.h"

namespace {

using STLTEST::ReadBytes;
using STLTEST::TempDir;

// One triangle per group, vertex k's normal k; the groups start at 0, 3, 6 ...
OBJ2::ObjModel Triangles(int count, std::vector<OBJ2::ObjGroup> groups) {
  // Triangle t is moved to x = t, so its three vertices and normals occupy entries 3t to 3t + 2 of
  // their lists. Group starts count vertices rather than triangles, which is why a group that
  // begins with the second triangle starts at 3.
  OBJ2::ObjModel model;
  model.m_header = "# h\n";
  for (int t = 0; t < count; ++t) {
    const double x = t;
    // For t = 1 this gives (1, 0, 0), (2.5, 0, 0) and (1, -2, 0.25). The values have short binary
    // fractions, so six decimals print them exactly and the read-back test can compare doubles
    // with ==.
    model.m_v.insert(model.m_v.end(), {x, 0, 0, x + 1.5, 0, 0, x, -2, 0.25});
    model.m_vn.insert(model.m_vn.end(), {0, 0, 1, 0, 0, 1, 0, 0, 1});
    for (int c = 0; c < 3; ++c) {
      // Indices in the model count from 0, while the file counts from 1: corner 0 of triangle 0 is
      // written as 1//1.
      model.m_vIdx.push_back(3 * t + c);
      model.m_vnIdx.push_back(3 * t + c);
    }
  }
  model.m_groups = std::move(groups);
  return model;
}

// Writes the model, expects success and hands back the raw bytes. The bytes are read from disk
// rather than from the writer, so line ends and encoding are compared as they really are in the
// file.
std::string Write(const TempDir& dir, const std::string& name, const OBJ2::ObjModel& model,
                  UTIL::ProgressBarIF1* sink = nullptr) {
  OBJ2::FileReadWriterObjAscii2 writer(dir.Path(name), sink);
  EXPECT_TRUE(writer.Write(model));
  return ReadBytes(dir.Native(name));
}

// The vertex lines of Triangles(1, ...): six decimals, a point as decimal separator and CR LF,
// whatever the locale. Changing the coordinates in Triangles means changing this text too.
const std::string kTriangle =
    "v 0.000000 0.000000 0.000000\r\nv 1.500000 0.000000 0.000000\r\nv 0.000000 -2.000000 0.250000\r\n";
const std::string kNormals = "vn 0.000000 0.000000 1.000000\r\n";

TEST(ObjWrite, SmallModelsGiveTheirBytesUnderAGermanLocale) {
  struct Case {
    const char* what;
    OBJ2::ObjModel model;
    std::string bytes;
  };
  // The model has indices for one triangle but no group to hold it, so no face line is expected in
  // the file.
  OBJ2::ObjModel noGroups = Triangles(1, {});
  // The second string is the material. When it is empty the group gets its g line but no usemtl
  // line.
  OBJ2::ObjModel withLib = Triangles(1, {{L"id7", L"", 0}});
  // The umlaut must reach the file as UTF-8 (C3 A4). Both names go on one mtllib line, each
  // followed by a space, and a name that holds a space itself is not quoted.
  withLib.m_mtllibs = {L"m.mtl", L"n \u00e4.mtl"};
  OBJ2::ObjModel texture = Triangles(1, {{L"id7", L"id7", 0}});
  // One texture entry with indices that point to it: the vt line is written, yet the faces keep
  // the v//vn form with an empty middle part.
  texture.m_vt = {0.5, 0.25, 0};
  texture.m_vtIdx = {0, 0, 0};
  const std::vector<Case> cases = {
      {"no groups: header, #, the empty group, vertices and normals only", noGroups,
       "# h\r\n#\r\ng \r\n" + kTriangle + kNormals + kNormals + kNormals},
      {"a group without material and two material files", withLib,
       "# h\r\n#\r\nmtllib m.mtl n \xc3\xa4.mtl \r\ng \r\n" + kTriangle + kNormals + kNormals + kNormals +
           "g id7\r\nf 1//1 2//2 3//3\r\n"},
      {"a material, texture entries written but never referred to", texture,
       "# h\r\n#\r\ng \r\n" + kTriangle + "vt 0.500000 0.250000 0.000000\r\n" + kNormals + kNormals + kNormals +
           "g id7\r\nusemtl id7\r\nf 1//1 2//2 3//3\r\n"},
      {"groups in order, an empty one among them, names on one line",
       Triangles(2, {{L"a", L"ma", 0}, {L"empty", L"", 3}, {L"b\r\nc", L"mb", 3}}),
       "# h\r\n#\r\ng \r\nv 0.000000 0.000000 0.000000\r\nv 1.500000 0.000000 0.000000\r\n"
       "v 0.000000 -2.000000 0.250000\r\nv 1.000000 0.000000 0.000000\r\nv 2.500000 0.000000 0.000000\r\n"
       "v 1.000000 -2.000000 0.250000\r\n" +
           kNormals + kNormals + kNormals + kNormals + kNormals + kNormals +
           "g a\r\nusemtl ma\r\nf 1//1 2//2 3//3\r\ng empty\r\ng b  c\r\nusemtl mb\r\nf 4//4 5//5 6//6\r\n"},
  };
  TempDir dir;
  // German number format has a decimal comma, so a writer that followed the locale would give
  // 1,500000. The locale has to be set before the first write below, or the byte comparison would
  // prove nothing about it.
  STLTEST::GermanLocale german;
  KESTREL_REQUIRE(german.Ok(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes over the m.obj of the case before it, so bytes left from a longer earlier
    // file would show up here as well.
    EXPECT_EQ(c.bytes, Write(dir, "m.obj", c.model));
  }
}

TEST(ObjWrite, ModelsThatBreakTheRulesAreRefusedAndTheTargetStays) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one changes a
    // fresh model in place.
    void (*breakIt)(OBJ2::ObjModel&);
  };
  const Case cases[] = {
      {"a vertex with two values", [](OBJ2::ObjModel& m) { m.m_v.push_back(1); }},
      {"a normal with two values", [](OBJ2::ObjModel& m) { m.m_vn.pop_back(); }},
      {"a start not a multiple of 3", [](OBJ2::ObjModel& m) { m.m_groups[1].m_start = 4; }},
      {"starts falling", [](OBJ2::ObjModel& m) { m.m_groups[0].m_start = 6; }},
      {"a start past the vertices", [](OBJ2::ObjModel& m) { m.m_groups[1].m_start = 9; }},
      {"a negative start", [](OBJ2::ObjModel& m) { m.m_groups[0].m_start = -3; }},
      {"vertices not whole triangles", [](OBJ2::ObjModel& m) { m.m_v.resize(15); }},
      {"a short vertex index list", [](OBJ2::ObjModel& m) { m.m_vIdx.pop_back(); }},
      {"a short normal index list", [](OBJ2::ObjModel& m) { m.m_vnIdx.pop_back(); }},
      {"a vertex index past the vertices", [](OBJ2::ObjModel& m) { m.m_vIdx[4] = 6; }},
      {"a negative normal index", [](OBJ2::ObjModel& m) { m.m_vnIdx[0] = -1; }},
      {"a normal index past the normals", [](OBJ2::ObjModel& m) { m.m_vnIdx[5] = 6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    STLTEST::WriteBytes(dir.Native("t.obj"), "the user's own file");
    // The sound model has 6 vertices, 6 normals and groups at 0 and 3, so the last valid index is
    // 5 and index 6 is the first one past the end. Setting the first start to 6 makes the starts
    // fall from 6 to 3, and cutting the coordinates to 15 leaves 5 vertices, which is not a whole
    // number of triangles.
    OBJ2::ObjModel model = Triangles(2, {{L"a", L"", 0}, {L"b", L"", 3}});
    c.breakIt(model);
    OBJ2::FileReadWriterObjAscii2 writer(dir.Path("t.obj"), nullptr);
    EXPECT_THROW(writer.Write(model), GE3D::Exception);
    EXPECT_EQ("the user's own file", ReadBytes(dir.Native("t.obj")));
    // The folder must hold nothing but the target, so a refused write may not leave a temporary
    // file behind either.
    EXPECT_EQ(std::vector<std::string>{"t.obj"}, dir.Entries());
  }
}

// CI runs as root, so permission bits prove nothing: a missing folder and a folder that is a file do.
TEST(ObjWrite, PathsThatCannotBeWrittenFailWithThePathAndCreateNothing) {
  TempDir dir;
  // An ordinary file used as a folder in the second path: nothing can be created below it, even by
  // root.
  STLTEST::WriteBytes(dir.Native("plain.txt"), "x");
  for (const char* name : {"missing/out.obj", "plain.txt/out.obj"}) {
    SCOPED_TRACE(name);
    try {
      // The writer is made inside the try block, so the test accepts the error from the
      // constructor as well as from Write.
      OBJ2::FileReadWriterObjAscii2 writer(dir.Path(name), nullptr);
      writer.Write(Triangles(1, {{L"a", L"", 0}}));
      ADD_FAILURE() << "written";
    } catch (const GE3D::Exception& e) {
      // Find gives the position or -1, so 0 or more means that the path stands somewhere in the
      // message.
      EXPECT_GE(e.GetMessage().Find(dir.Path(name)), 0) << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
    // Even an empty header with no materials has to fail here: having nothing to write does not
    // excuse a path that cannot be opened.
    EXPECT_THROW(OBJ2::WriteMtlFile(dir.Path(name), "", {}), GE3D::Exception);
    EXPECT_EQ(std::vector<std::string>{"plain.txt"}, dir.Entries());
  }
}

TEST(ObjWrite, EveryKindOfTargetGetsItsMaterialFileOrNothingIsWritten) {
  TempDir dir;
  LIBUNITTEST::WriteTargets targets(dir.Native("targets"), ".obj");
  // Kinds of target that could not be set up are printed, so a passing run still shows what it did
  // not cover.
  for (const std::string& skipped : targets.Skipped())
    std::printf("[   NOTE   ] not tried here: %s\n", skipped.c_str());
  const OBJ2::ObjModel model = Triangles(1, {{L"a", L"m", 0}});
  const std::vector<OBJ2::MtlMaterial> materials{{L"m", 1.0, 0.0, 0.0, 1.0}};
  for (const LIBUNITTEST::WriteTarget& c : targets.Cases()) {
    SCOPED_TRACE(c.name);
    const CString obj = PLATFORM::FromNativePath(c.path.string());
    const CString mtl = OBJ2::MtlPathFor(obj);
    const std::filesystem::path mtlNative = PLATFORM::ToNativePath(mtl);
    // The material file lies beside the OBJ file as named, where a reader of that name looks for it: in a
    // read-only folder it cannot be made, and then the OBJ file is not written either.
    const bool mtlRefused = c.name == "link in a read-only folder";
    // The refusal expected for this case rests on the folder really keeping writes out. Where it
    // does not, the case is passed over instead of failing.
    if (mtlRefused && !targets.ReadOnlyFolderHolds()) continue;
    // The whole tree is recorded before the write. Comparing it afterwards also finds stray files
    // and changes to neighbours, not just the state of the target.
    const std::map<std::string, std::string> before = targets.Listing();
    CString message;
    // Stays false when the writer throws, so both outcomes can be checked after the try block.
    bool written = false;
    try {
      OBJ2::FileReadWriterObjAscii2 writer(obj, nullptr);
      written = writer.WriteWithMaterials(model, mtl, "# h\n", materials);
    } catch (const GE3D::Exception& e) {
      message = e.GetMessage();
    }
    if (c.refusal.empty() && !mtlRefused) {
      EXPECT_TRUE(written) << PLATFORM::WideToUtf8(message.View());
      // Position 0 means the file begins with this text; the header passed with the materials
      // belongs to the other file.
      EXPECT_EQ(0u, ReadBytes(c.file.string()).find("# h\r\n#\r\ng \r\nv "));
      EXPECT_NE(std::string::npos, ReadBytes(mtlNative.string()).find("newmtl m\r\n"));
      std::map<std::string, std::string> expected = before;
      const std::string file = targets.Key(c.file);
      // Only the content of the target's entry is replaced; the rest of its description must be as
      // before the write. The target has to be in the first listing, since at() throws for an
      // unknown key.
      expected[file] = LIBUNITTEST::WriteTargets::WithContent(before.at(file), ReadBytes(c.file.string()));
      // This entry is taken from the disk as it is, so the listing only proves that the material
      // file is the one addition. Its content is checked by the newmtl search above.
      expected[targets.Key(mtlNative)] = LIBUNITTEST::WriteTargets::Describe(mtlNative);
      EXPECT_EQ(targets.Listing(), expected);
      // The targets share one tree, so a material file left here would be part of the next case's
      // starting state.
      std::filesystem::remove(mtlNative);
    } else {
      EXPECT_FALSE(written);
      // The message must name the file that was at fault: the OBJ file when the target itself is
      // refused, the material file when only that one cannot be made.
      EXPECT_NE(-1, message.Find(c.refusal.empty() ? mtl : obj)) << PLATFORM::WideToUtf8(message.View());
      if (!c.refusal.empty()) {
        EXPECT_NE(-1, message.Find(CString(c.refusal))) << PLATFORM::WideToUtf8(message.View());
      }
      EXPECT_EQ(targets.Listing(), before) << "nothing is written";
    }
  }
}

TEST(ObjWrite, TheObjFileAndItsMaterialFileAreWrittenAllOrNone) {
  struct Case {
    const char* name;
    void (*prepare)(const std::string& mtl);
  };
  const Case cases[] = {
      {"read-only material file",
       [](const std::string& mtl) {
         STLTEST::WriteBytes(mtl, "the user's materials");
         std::filesystem::permissions(mtl, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
       }},
      {"material file that is a pipe", [](const std::string& mtl) { ASSERT_EQ(0, ::mkfifo(mtl.c_str(), 0600)); }},
      {"material file that is a folder", [](const std::string& mtl) { std::filesystem::create_directory(mtl); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    STLTEST::WriteBytes(dir.Native("m.obj"), "the user's own file");
    c.prepare(dir.Native("m.mtl"));
    OBJ2::FileReadWriterObjAscii2 writer(dir.Path("m.obj"), nullptr);
    try {
      // The model and the material are sound, so the state of m.mtl is the only reason to fail.
      // The OBJ file must not have been replaced by the time that is found out.
      writer.WriteWithMaterials(Triangles(1, {{L"a", L"m", 0}}), dir.Path("m.mtl"), "", {{L"m", 1.0, 0.0, 0.0, 1.0}});
      ADD_FAILURE() << "written";
    } catch (const GE3D::Exception& e) {
      EXPECT_NE(-1, e.GetMessage().Find(dir.Path("m.mtl"))) << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
    EXPECT_EQ("the user's own file", ReadBytes(dir.Native("m.obj")));
    std::vector<std::string> entries = dir.Entries();
    // Sorted so that the comparison does not depend on the order in which the folder's entries are
    // listed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ((std::vector<std::string>{"m.mtl", "m.obj"}), entries);
  }
}

TEST(ObjWrite, ProgressEvery500TrianglesAndCancelKeepsTheTarget) {
  // 1001 triangles make 3003 vertices: the first group holds 500 triangles, the second 501. The
  // group border falls on a progress step, so a count that began again with each group would give
  // other positions.
  const OBJ2::ObjModel model = Triangles(1001, {{L"a", L"", 0}, {L"b", L"", 1500}});
  {
    TempDir dir;
    STLTEST::ScriptedSink sink;
    Write(dir, "p.obj", model, &sink);
    EXPECT_EQ(std::vector<CString>{L"Write obj file..."}, sink.m_messages);
    // Positions are fractions of all triangles: a 0 reported twice, then the steps at 500 and
    // 1000. There is no closing 1.0. The doubles are compared exactly, so the writer must arrive
    // at the same quotients.
    EXPECT_EQ((std::vector<double>{0.0, 0.0, 500.0 / 1001, 1000.0 / 1001}), sink.m_positions);
  }
  for (const int cancelAfter : {1, 2}) {
    SCOPED_TRACE(cancelAfter);
    TempDir dir;
    STLTEST::WriteBytes(dir.Native("t.obj"), "the user's own file");
    STLTEST::ScriptedSink sink(cancelAfter);
    OBJ2::FileReadWriterObjAscii2 writer(dir.Path("t.obj"), &sink);
    // A cancel is not an error: Write returns false instead of throwing, and the existing file
    // stays as it was.
    EXPECT_FALSE(writer.Write(model));
    EXPECT_EQ("the user's own file", ReadBytes(dir.Native("t.obj")));
    EXPECT_EQ(std::vector<std::string>{"t.obj"}, dir.Entries());
  }
}

TEST(MtlWrite, MaterialsWithOpacityOnlyBelow099) {
  TempDir dir;
  STLTEST::GermanLocale german;
  KESTREL_REQUIRE(german.Ok(), "the de_DE.UTF-8 locale (scripts/setup generates it)");
  // Opacity 1 and exactly 0.99 give no d line, 0.2 does. The float 0.2f is slightly more than 0.2
  // as a double, which six decimals hide.
  OBJ2::WriteMtlFile(dir.Path("m.mtl"), "# h\n#\n",
                     {{L"id5", 1, 0.5, 0.25, 1}, {L"id6", 0, 0, 0, 0.2f}, {L"id7", 0.1, 0.2, 0.3, 0.99}});
  EXPECT_EQ(
      "# h\r\n#\r\nnewmtl id5\r\nKd 1.000000 0.500000 0.250000\r\nnewmtl id6\r\nKd 0.000000 0.000000 0.000000\r\n"
      "d 0.200000\r\nnewmtl id7\r\nKd 0.100000 0.200000 0.300000\r\n",
      ReadBytes(dir.Native("m.mtl")));
}

TEST(MtlPath, TheExtensionOfTheFileOnlyAndNeverTheObjFileItself) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"/a/b.obj", L"/a/b.mtl"},
      {L"/a/b.OBJ", L"/a/b.mtl"},
      {L"/a/b.Obj", L"/a/b.mtl"},
      {L"/a.obj/b", L"/a.obj/b.mtl"},
      {L"/a.obj/b.obj", L"/a.obj/b.mtl"},
      {L"/a/b.objx", L"/a/b.objx.mtl"},
      {L"/a/b.obj.txt", L"/a/b.obj.txt.mtl"},
      {L"b", L"b.mtl"},
  };
  // Only an .obj ending of the last path part is replaced, in upper or lower case. Other names get
  // .mtl appended, as in b.objx.mtl, so the result differs from the OBJ path in each case and the
  // materials cannot overwrite the model.
  for (const auto& [obj, mtl] : cases) EXPECT_EQ(CString(mtl), OBJ2::MtlPathFor(obj)) << PLATFORM::WideToUtf8(obj);
}

TEST(ObjRead, WhatTheWritersWroteComesBack) {
  TempDir dir;
  // Two groups share a name but differ in material, and the first has neither, so a reader that
  // merged groups by name or dropped unnamed ones would fail below.
  OBJ2::ObjModel model = Triangles(3, {{L"", L"", 0}, {L"id20", L"id20", 3}, {L"id20", L"id21", 6}});
  model.m_groups[0].m_start = 0;
  model.m_mtllibs = {L"m.mtl"};
  Write(dir, "m.obj", model);
  OBJ2::WriteMtlFile(dir.Path("m.mtl"), "# h\n", {{L"id20", 1, 0.5, 0.25, 1}, {L"id21", 0, 0, 1, 0.2}});
  const OBJ2::ObjScene scene = OBJ2::ReadObjScene(dir.Path("m.obj"));
  EXPECT_EQ(model.m_v, scene.v);
  EXPECT_EQ(model.m_vn, scene.vn);
  // The writer also puts an empty g line ahead of the vertices. Three groups come back, so that
  // line must not count as a group of its own.
  ASSERT_EQ(3u, scene.groups.size());
  EXPECT_EQ((std::vector<std::string>{"", "id20", "id20"}),
            (std::vector<std::string>{scene.groups[0].name, scene.groups[1].name, scene.groups[2].name}));
  EXPECT_EQ("id21", scene.groups[2].material);
  // The file says 7, 8 and 9 for the third triangle; the reader turns them back into indices that
  // count from 0.
  EXPECT_EQ((std::vector<int>{6, 7, 8}), scene.groups[2].vIdx);
  EXPECT_EQ((std::vector<int>{6, 7, 8}), scene.groups[2].vnIdx);
  ASSERT_EQ(2u, scene.materials.size());
  EXPECT_EQ(CString(L"id21"), scene.materials[1].m_name);
  EXPECT_EQ(1.0, scene.materials[1].m_blue);
  EXPECT_DOUBLE_EQ(0.2, scene.materials[1].m_alpha);
  // Opacity 1 is written without a d line, so this value is the reader's default for a material
  // that has none.
  EXPECT_EQ(1.0, scene.materials[0].m_alpha);
}

TEST(ObjRead, AnythingElseIsRefusedWithItsLine) {
  struct Case {
    const char* obj;
    const char* mtl;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvn 0 0 1\r\ns off\r\n", "", L"line 5"},
      {"v 0 0 0\r\nvn 0 0 1\r\nf 1/1/1 1/1/1 1/1/1\r\n", "", L"line 3"},
      {"v 0 0 0\r\nvn 0 0 1\r\nf 1//1 1//1\r\n", "", L"line 3"},
      {"v 0 0 0\r\nvn 0 0 1\r\nf 1//1 2//1 1//1\r\n", "", L"line 3"},
      {"v 0 0 0\r\nvn 0 0 1\r\nf 0//1 1//1 1//1\r\n", "", L"line 3"},
      {"# c\r\nv 0 0,5 0\r\n", "", L"line 2"},
      {"v 0 0 nan\r\n", "", L"line 1"},
      {"mtllib m.mtl\r\n", "newmtl a\r\nKs 1 1 1\r\n", L"line 2"},
      {"mtllib m.mtl\r\n", "Kd 1 1 1\r\n", L"line 1"},
      {"mtllib missing.mtl\r\n", "", L"missing.mtl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj);
    TempDir dir;
    STLTEST::WriteBytes(dir.Native("x.obj"), c.obj);
    // The file m.mtl is made for each case, even if empty, so the case that names missing.mtl is
    // the only one whose material file is absent.
    STLTEST::WriteBytes(dir.Native("m.mtl"), c.mtl);
    try {
      OBJ2::ReadObjScene(dir.Path("x.obj"));
      ADD_FAILURE() << "read";
    } catch (const GE3D::Exception& e) {
      EXPECT_GE(e.GetMessage().Find(c.expected), 0) << PLATFORM::WideToUtf8(e.GetMessage().View());
    }
  }
}

}  // namespace
