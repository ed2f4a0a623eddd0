// The OBJ text form and its material file: written in one pass into an atomic replace, read back line by line.
#include "LibFile3d/FileObj.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/TextConv.h"
#include "StlIo.h"

// GCC 12's optimiser reports an overlap inside std::string's own copy where a literal is put before a string
// ("'" + text), which cannot happen: a false report of GCC 12 (GCC bug 105329) that the sanitizer build, which
// optimises less, does not give. Off for GCC 12 only, in this file.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace OBJ2 {

namespace {

// Counted in faces: the vertex, texture and normal lines are written without a progress report or
// cancel check.
constexpr std::uint64_t kProgressInterval = 500;

std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

// A name on one line: a line end inside it would start a new line of the file.
void AppendName(std::string& out, const CString& name) {
  // Only the bytes added here are scanned. Working byte by byte is sound for UTF-8, since the
  // bytes of a multi-byte character never equal CR or LF.
  const std::size_t from = out.size();
  out += Utf8(name);
  for (std::size_t i = from; i < out.size(); ++i) {
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
}

// i is the position of the first value, not the number of the entry, so callers step it by 3 and
// must make sure that i + 2 is inside the list.
void AppendTriple(std::string& out, const char* key, const std::vector<double>& values, std::size_t i) {
  out += key;
  for (std::size_t k = 0; k < 3; ++k) {
    out += ' ';
    STL::AppendFixed(out, values[i + k]);
  }
  out += "\r\n";
}

// Indices are 0-based in memory and 1-based in the file; LineReader::Index reverses this. Widening
// before adding 1 keeps the largest int from overflowing.
void AppendIndex(std::string& out, int index) {
  char buf[16];
  const auto result = std::to_chars(buf, buf + sizeof(buf), static_cast<long long>(index) + 1);
  out.append(buf, result.ptr);
}

// Text as a text-mode write stores it: every line feed as CR LF.
void AppendText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A line feed that already follows a carriage return is left alone, so text with mixed line
    // ends comes out uniform and no CR is doubled.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
}

[[noreturn]] void Refuse(const wchar_t* rule) {
  throw GE3D::Exception(CString(L"The OBJ model cannot be written: ") + rule);
}

}  // namespace

// The material file's text into out.
void FillMtl(STL::BufferedFileOut& out, const std::string& header, const std::vector<MtlMaterial>& materials);

// Does the writing for the public class. Both entry points check the model, open their output, let
// Fill produce the text and commit last; any earlier exit, by cancel or exception, skips the
// commit. Fill indexes the model without tests of its own, so Check has to come first.
class FileReadWriterObjAscii2::Imp : public FileReadWriterObjA, public UTIL::ProgressBar1 {
 public:
  Imp(UTIL::ProgressBarIF1* progress, const CString& fileName) : UTIL::ProgressBar1(progress), m_fileName(fileName) {}
  ~Imp() override = default;

  bool Write(const ObjModel& model) {
    // Runs before the output is opened, so a refused model does not get as far as the target file.
    Check(model);
    STL::BufferedFileOut out(m_fileName);
    if (!Fill(out, model)) return false;
    out.Commit();
    return true;
  }

  bool WriteWithMaterials(const ObjModel& model, const CString& mtlPath, const std::string& mtlHeader,
                          const std::vector<MtlMaterial>& materials) {
    Check(model);
    // Both targets are taken (and refused when they cannot be replaced) before a byte is written.
    STL::BufferedFileOut out(m_fileName);
    STL::BufferedFileOut mtl(mtlPath);
    // A cancel ends here with neither file committed, so an OBJ file cannot be replaced without
    // its material file.
    if (!Fill(out, model)) return false;
    FillMtl(mtl, mtlHeader, materials);
    // Both texts must be complete by now. Committing them in one call, not one after the other, is
    // what ties the pair together.
    STL::BufferedFileOut::CommitTogether({&out, &mtl});
    return true;
  }

  // The OBJ text into out; false when cancelled.
  bool Fill(STL::BufferedFileOut& out, const ObjModel& model) {
    // The order of sections matters: positions and normals come before the faces because
    // ReadObjScene refuses a face that refers to an entry not yet given.
    STL::ProgressTicker ticker(m_pProgressBar, kProgressInterval);
    ticker.Start(L"Write obj file...");
    std::string& buf = out.Buffer();
    AppendText(buf, model.m_header);
    buf += "#\r\n";
    // All library names go on one line, separated by blanks. The blank after the last name does no
    // harm, as Words ignores it.
    if (!model.m_mtllibs.empty()) {
      buf += "mtllib ";
      for (const CString& name : model.m_mtllibs) {
        AppendName(buf, name);
        buf += ' ';
      }
      buf += "\r\n";
    }
    // Opens a group with an empty name ahead of the vertex data. No face follows before the next
    // group line, so ReadObjScene drops it again.
    buf += "g \r\n";
    for (std::size_t i = 0; i + 2 < model.m_v.size(); i += 3) {
      AppendTriple(buf, "v", model.m_v, i);
      // Tested after every line, so the buffer does not grow with the size of the model.
      out.FlushIfFull();
    }
    for (std::size_t i = 0; i + 2 < model.m_vt.size(); i += 3) {
      AppendTriple(buf, "vt", model.m_vt, i);
      out.FlushIfFull();
    }
    for (std::size_t i = 0; i + 2 < model.m_vn.size(); i += 3) {
      AppendTriple(buf, "vn", model.m_vn, i);
      out.FlushIfFull();
    }
    // Three consecutive entries of the index lists make a face, and the number of corners is taken
    // from the number of vertices. Nine vertices therefore mean three faces.
    const std::size_t vertexCount = model.m_v.size() / 3;
    const std::uint64_t triangles = vertexCount / 3;
    std::uint64_t k = 0;
    for (std::size_t g = 0; g < model.m_groups.size(); ++g) {
      const ObjGroup& group = model.m_groups[g];
      buf += "g ";
      AppendName(buf, group.m_name);
      buf += "\r\n";
      if (!group.m_material.IsEmpty()) {
        buf += "usemtl ";
        AppendName(buf, group.m_material);
        buf += "\r\n";
      }
      // A group ends where the next one starts, the last one at the end of the corners. With
      // starts 0 and 6 and 12 vertices, the groups cover corners 0 to 5 and 6 to 11, two faces
      // each. Two equal starts leave the first group without faces.
      const std::size_t end =
          g + 1 < model.m_groups.size() ? static_cast<std::size_t>(model.m_groups[g + 1].m_start) : vertexCount;
      // Check has made sure that starts and end are multiples of 3, so j meets the end exactly and
      // the inner loop does not run past it.
      for (std::size_t j = static_cast<std::size_t>(group.m_start); j < end; j += 3) {
        buf += 'f';
        for (std::size_t c = j; c < j + 3; ++c) {
          buf += ' ';
          AppendIndex(buf, model.m_vIdx[c]);
          buf += "//";
          // Corners 0, 1, 2 with equal normal indices become "f 1//1 2//2 3//3". The place between
          // the slashes stays empty: faces do not refer to the texture entries even when these are
          // written.
          AppendIndex(buf, model.m_vnIdx[c]);
        }
        buf += "\r\n";
        out.FlushIfFull();
        if (ticker.Cancelled(k++, triangles)) return false;
      }
    }
    return true;
  }

  CString m_fileName;
};

// The object owns this raw pointer and the destructor releases it. No file is opened yet; that
// happens in the write methods.
FileReadWriterObjAscii2::FileReadWriterObjAscii2(const CString& fileName, UTIL::ProgressBarIF1* progress)
    : m_imp(new Imp(progress, fileName)) {}

FileReadWriterObjAscii2::~FileReadWriterObjAscii2() { delete m_imp; }

bool FileReadWriterObjAscii2::Write(const ObjModel& model) { return m_imp->Write(model); }

bool FileReadWriterObjAscii2::WriteWithMaterials(const ObjModel& model, const CString& mtlPath,
                                                 const std::string& mtlHeader,
                                                 const std::vector<MtlMaterial>& materials) {
  return m_imp->WriteWithMaterials(model, mtlPath, mtlHeader, materials);
}

// Establishes what Fill relies on: complete triples, group starts in order on triangle boundaries,
// index lists long enough, and indices that exist. It throws at the first broken rule and changes
// nothing.
void FileReadWriterObjAscii2::Check(const ObjModel& model) {
  if (model.m_v.size() % 3 || model.m_vt.size() % 3 || model.m_vn.size() % 3) {
    Refuse(L"the vertex, texture and normal lists hold three values per entry");
  }
  // Without groups Fill writes no face, so the vertex count need not be a multiple of 3 and the
  // index lists may be empty.
  if (model.m_groups.empty()) return;  // no face is written
  const std::size_t vertexCount = model.m_v.size() / 3;
  const std::size_t normalCount = model.m_vn.size() / 3;
  if (vertexCount % 3) Refuse(L"the faces need three vertices each");
  int previous = 0;
  for (const ObjGroup& group : model.m_groups) {
    // previous starts at 0, so the first comparison also refuses a negative start before it is
    // cast to an unsigned type. Equal starts pass, as does a start at the very end; both give an
    // empty group.
    if (group.m_start < previous || group.m_start % 3 || static_cast<std::size_t>(group.m_start) > vertexCount) {
      Refuse(L"the groups' starts must rise in multiples of 3 up to the number of vertices");
    }
    previous = group.m_start;
  }
  // The normal indices are compared with the vertex indices, which in turn cover all corners, so
  // both lists are long enough for the loop below.
  if (model.m_vIdx.size() < vertexCount || model.m_vnIdx.size() < model.m_vIdx.size()) {
    Refuse(L"the index lists are shorter than the faces need");
  }
  // Corners before the first group's start are not written and therefore not checked. The sign is
  // tested before each cast, because a negative index would turn into a huge unsigned one.
  for (std::size_t j = static_cast<std::size_t>(model.m_groups.front().m_start); j < vertexCount; ++j) {
    if (model.m_vIdx[j] < 0 || static_cast<std::size_t>(model.m_vIdx[j]) >= vertexCount || model.m_vnIdx[j] < 0 ||
        static_cast<std::size_t>(model.m_vnIdx[j]) >= normalCount) {
      Refuse(L"a face refers to a vertex or normal that does not exist");
    }
  }
}

void FillMtl(STL::BufferedFileOut& out, const std::string& header, const std::vector<MtlMaterial>& materials) {
  std::string& buf = out.Buffer();
  AppendText(buf, header);
  for (const MtlMaterial& m : materials) {
    buf += "newmtl ";
    AppendName(buf, m.m_name);
    buf += "\r\n";
    AppendTriple(buf, "Kd", {m.m_red, m.m_green, m.m_blue}, 0);
    // Nearly opaque materials get no "d" line: 0.995 is left out, 0.5 is written. A reader then
    // keeps the default alpha of its material.
    if (m.m_alpha < 0.99) {
      buf += "d ";
      STL::AppendFixed(buf, m.m_alpha);
      buf += "\r\n";
    }
    out.FlushIfFull();
  }
}

void WriteMtlFile(const CString& fileName, const std::string& header, const std::vector<MtlMaterial>& materials) {
  STL::BufferedFileOut out(fileName);
  FillMtl(out, header, materials);
  out.Commit();
}

// Only a final ".obj", in any case, is replaced: "a/part.OBJ" gives "a/part.mtl", while "part.stl"
// gives "part.stl.mtl". Requiring the dot to follow the last slash keeps a dot in a folder name
// out of play and also covers a name with no dot.
CString MtlPathFor(const CString& objPath) {
  const int slash = objPath.ReverseFind(L'/');
  const int dot = objPath.ReverseFind(L'.');
  if (dot > slash && objPath.Mid(dot).CompareNoCase(L".obj") == 0) return objPath.Left(dot) + L".mtl";
  return objPath + L".mtl";
}

// ---- reading

namespace {

// Carries the path and the current line for error messages. The number counts every line, blank
// and comment lines included, so it matches what a text editor shows.
struct LineReader {
  CString path;
  std::size_t number = 0;

  [[noreturn]] void Fail(const std::string& what) const {
    CString text;
    text.Format(L"The file [%s], line %llu: %s", path.GetString(), static_cast<unsigned long long>(number),
                PLATFORM::Utf8ToWide(what).c_str());
    throw GE3D::Exception(text);
  }

  double Number(std::string_view word) const {
    double value = 0.0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed, so "1.5x" is refused, and "1e400" fails as out of range.
    // from_chars accepts "inf" and "nan", which is why the finite test is needed as well. The
    // process locale has no influence.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(value)) {
      Fail("\"" + std::string(word.substr(0, 40)) + "\" is not a finite number");
    }
    return value;
  }

  int Index(std::string_view word) const {
    int value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // Refuses 0, negative (relative) indices, trailing characters and values too large for an int.
    // The result is therefore never negative, and callers may cast it to an unsigned type.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || value < 1) {
      Fail("\"" + std::string(word.substr(0, 40)) + "\" is not an index from 1");
    }
    return value - 1;
  }
};

// Splits at runs of blanks and tabs, so repeated or trailing blanks give no empty words. The words
// are views into the line and are valid only as long as its text lives.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while ((pos = line.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    // With no blank after the last word the search returns npos, and the minimum turns that into
    // the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The rest of the line after its keyword and one blank: a name may be empty or hold blanks.
std::string Rest(std::string_view line, std::string_view keyword) {
  std::string_view rest = line.substr(keyword.size());
  // Just one blank goes, the one the writer puts after the keyword, so a name that itself begins
  // with a blank survives writing and reading.
  if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return std::string(rest);
}

// Calls each(reader, line, words) for every line that is neither empty nor a comment; CR LF or LF ends.
template <class Each>
void ForEachLine(const CString& path, Each each) {
  // Declared outside the block below so that the file is closed before parsing while the text
  // stays alive. The lines and words handed to the callback point into it, so a callback must copy
  // what it wants to keep.
  std::string text;
  {
    STL::FileIn in(path);
    text = in.ReadAll();
  }
  LineReader reader{path};
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line end is still processed.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++reader.number;
    pos = end + 1;
    const std::vector<std::string_view> words = Words(line);
    // The test for an empty list must come first, since words[0] does not exist on a blank line.
    if (words.empty() || words[0].front() == '#') continue;
    each(reader, line, words);
  }
}

// Appends to the list it is given, so several libraries add up in the order they are named. A
// "newmtl" line starts an entry and the colour and alpha lines fill the latest one.
void ReadMtl(const CString& path, std::vector<MtlMaterial>& materials) {
  ForEachLine(path, [&](const LineReader& r, std::string_view line, const std::vector<std::string_view>& w) {
    if (w[0] == "newmtl") {
      MtlMaterial m;
      m.m_name = CString(PLATFORM::Utf8ToWide(Rest(line, "newmtl")));
      materials.push_back(m);
    } else if ((w[0] == "Kd" && w.size() == 4) || (w[0] == "d" && w.size() == 2)) {
      if (materials.empty()) r.Fail(std::string(w[0]) + " before the first newmtl");
      MtlMaterial& m = materials.back();
      if (w[0] == "d") {
        m.m_alpha = r.Number(w[1]);
      } else {
        m.m_red = r.Number(w[1]);
        m.m_green = r.Number(w[2]);
        m.m_blue = r.Number(w[3]);
      }
    } else {
      // Also reached by "Kd" without exactly three values and by "d" without exactly one, because
      // the branch above tests the word count too.
      r.Fail("\"" + std::string(line.substr(0, 40)) + "\" is not a material line this reader knows");
    }
  });
}

}  // namespace

// Parses strictly in file order: a line fills the latest group, and any line that is not
// understood ends the read with an exception. The material libraries are read only after the whole
// OBJ file has been accepted.
ObjScene ReadObjScene(const CString& objPath) {
  ObjScene scene;
  ForEachLine(objPath, [&](const LineReader& r, std::string_view line, const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    if (key == "v" || key == "vn" || key == "vt") {
      if (w.size() != 4) r.Fail(std::string(key) + " needs three numbers");
      // Texture coordinates have no list: their numbers are checked like the others and then
      // dropped.
      std::vector<double>* list = key == "v" ? &scene.v : key == "vn" ? &scene.vn : nullptr;
      for (std::size_t k = 1; k < 4; ++k) {
        const double value = r.Number(w[k]);
        if (list) list->push_back(value);
      }
    } else if (key == "g") {
      scene.groups.push_back({Rest(line, "g"), {}, {}, {}});
    } else if (key == "usemtl") {
      // A material or face may come before any group line; an unnamed group is then made to hold
      // it.
      if (scene.groups.empty()) scene.groups.emplace_back();
      scene.groups.back().material = Rest(line, "usemtl");
    } else if (key == "mtllib") {
      for (std::size_t k = 1; k < w.size(); ++k) scene.mtllibs.emplace_back(w[k]);
    } else if (key == "f") {
      if (w.size() != 4) r.Fail("a face needs three corners \"vertex//normal\"");
      if (scene.groups.empty()) scene.groups.emplace_back();
      ObjScene::Group& group = scene.groups.back();
      for (std::size_t k = 1; k < 4; ++k) {
        // For "3//7" the slashes are at position 1, giving the words "3" and "7" and the 0-based
        // indices 2 and 6. A corner such as "3/1/7" has no double slash and is refused.
        const std::size_t slashes = w[k].find("//");
        if (slashes == std::string_view::npos) r.Fail("a face corner must be \"vertex//normal\"");
        const int v = r.Index(w[k].substr(0, slashes));
        const int vn = r.Index(w[k].substr(slashes + 2));
        // Compared with the entries read so far, three values each, so forward references are
        // refused. Code that uses the scene, such as the FBX export, can then index the lists
        // directly.
        if (static_cast<std::size_t>(v) >= scene.v.size() / 3 || static_cast<std::size_t>(vn) >= scene.vn.size() / 3) {
          r.Fail("a face refers to a vertex or normal not given before it");
        }
        group.vIdx.push_back(v);
        group.vnIdx.push_back(vn);
      }
    } else {
      r.Fail("\"" + std::string(line.substr(0, 40)) + "\" is not a line this reader knows");
    }
  });
  // Drops groups without faces, among them the unnamed one the writer puts at the top. Each group
  // that is left holds at least one whole triangle.
  std::erase_if(scene.groups, [](const ObjScene::Group& g) { return g.vIdx.empty(); });
  const int slash = objPath.ReverseFind(L'/');
  // Library names are taken relative to the folder of the OBJ file. The slash is kept, and a path
  // without one gives an empty folder, so the name is then used as it stands.
  const CString folder = slash >= 0 ? objPath.Left(slash + 1) : CString();
  for (const std::string& name : scene.mtllibs) ReadMtl(folder + CString(PLATFORM::Utf8ToWide(name)), scene.materials);
  return scene;
}

}  // namespace OBJ2

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
