// The file dialog: filters by kind, remembered folder and kind, extension completion and the question before a
// completed name replaces a file.
#include "LibDlg/DlgFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibMfc/MFCDoc.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"

namespace DLG {

namespace {

struct KindRow {
  const wchar_t* message;
  const wchar_t* extension;   // of a name typed without one
  const wchar_t* recognised;  // extensions that map back to the kind, ';'-separated
};

// By kind value.
constexpr KindRow kKinds[DlgFile::FILE_COUNT] = {
    {L"GMSG_FILTER_ALL", L".all", L""},
    {L"GMSG_FILTER_JPEG", L".jpeg", L".jpg;.jpeg"},
    {L"GMSG_FILTER_PNG", L".png", L".png"},
    {L"GMSG_FILTER_BMP", L".bmp", L".bmp"},
    {L"GMSG_FILTER_ICO", L".ico", L".ico"},
    {L"GMSG_FILTER_GIF", L".gif", L".gif"},
    {L"GMSG_FILTER_TIFF", L".tiff", L".tiff;.tif"},
    {L"GMSG_FILTER_WMF", L".wmf", L".wmf"},
    {L"GMSG_FILTER_EMF", L".emf", L".emf"},
    {L"GMSG_FILTER_X", L".x", L".x"},
    {L"GMSG_FILTER_VRML", L".vrml", L".vrml"},
    {L"GMSG_FILTER_STL", L".stl", L".stl"},
    {L"GMSG_FILTER_OBJ", L".obj", L".obj"},
    {L"GMSG_FILTER_DXF", L".dxf", L".dxf"},
    {L"GMSG_FILTER_DWG", L".dwg", L".dwg"},
    {L"GMSG_FILTER_IFC", L".ifc", L".ifc"},
    {L"GMSG_FILTER_STEP", L".stp", L".step;.stp"},
    {L"GMSG_FILTER_MQO", L".mqo", L".mqo"},
    {L"GMSG_FILTER_DLL", L".dll", L".dll"},
    {L"GMSG_FILTER_FBX", L".fbx", L".fbx"},
    {L"GMSG_FILTER_CSV", L".csv", L".csv"},
};

const wchar_t kSection[] = L"DlgFileFileFilter";

const KindRow& Row(int kind) {
  if (kind < 0 || kind >= DlgFile::FILE_COUNT) GE3D_ASSERT_FALSE();
  return kKinds[kind];
}

bool HasExtension(const CString& path) { return !UTIL::FileHelper::GetExt(path).IsEmpty(); }

}  // namespace

DlgFile::DlgFile(std::vector<int> kinds, const wchar_t* key, int firstKind)
    : m_kinds(std::move(kinds)), m_key(key ? key : L""), m_firstKind(firstKind) {}

DlgFile::~DlgFile() = default;

DlgFile::FILE_ DlgFile::KindOfPath(const CString& path) {
  CString extension = UTIL::FileHelper::GetExt(path);
  extension.MakeLower();
  if (extension.IsEmpty()) return FILE_ALL;
  for (int kind = 1; kind < FILE_COUNT; ++kind) {
    CString recognised = kKinds[kind].recognised;
    int start = 0;
    for (CString token = recognised.Tokenize(L";", start); !token.IsEmpty(); token = recognised.Tokenize(L";", start)) {
      if (token == extension) return static_cast<FILE_>(kind);
    }
  }
  return FILE_ALL;
}

CString DlgFile::TableExtension(int kind) { return Row(kind).extension; }

CString DlgFile::ExtensionOfFilter(const CString& filter, int index) {
  if (index < 0) return CString();
  // Fields alternate caption and patterns: the patterns of filter i are field 2i + 1.
  int start = 0;
  for (int field = 0; field < 2 * index + 1; ++field) {
    start = filter.Find(L'|', start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = filter.Find(L'|', start);
  CString patterns = end < 0 ? filter.Mid(start) : filter.Mid(start, end - start);
  const int semicolon = patterns.Find(L';');
  CString first = semicolon < 0 ? patterns : patterns.Left(semicolon);
  first.Trim();
  if (first.GetLength() < 3 || first.Left(2) != L"*." || first.Find(L'*', 1) >= 0 || first.Find(L'?') >= 0)
    return CString();
  return first.Mid(2);
}

CString DlgFile::ExtensionOfSaveName(const CString& path, int filterIndex, const PLATFORM::FileNameQuestion& question) {
  // The name's own extension stands. Else, as the system's save dialog does: the selected filter's extension, or the
  // default one under "All files" and when no filter was selected.
  if (HasExtension(path)) return CString();
  const CString extension = ExtensionOfFilter(question.filter, filterIndex);
  return extension.IsEmpty() ? question.defaultExtension : extension;
}

bool DlgFile::AcceptSaveName(CString& path, int filterIndex, const PLATFORM::FileNameQuestion& question) const {
  // A read-only file is never saved over: the question stays open for another name.
  const auto writable = [](const CString& name) {
    if (!PLATFORM::IsReadOnlyFile(name)) return true;
    CString text;
    text.Format(L"The file \"%s\" is read-only, so it is not saved over; choose another name.", name.GetString());
    PLATFORM::MessageBox(text, CString(), MB_OK | MB_ICONWARNING);
    return false;
  };
  const auto replaceable = [](const CString& name) {
    std::error_code error;
    if (!std::filesystem::exists(PLATFORM::ToNativePath(name), error)) return true;
    CString text;
    text.Format(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_FILE_REPLACE").GetString(), name.GetString());
    return PLATFORM::MessageBox(text, CString(), MB_YESNO | MB_ICONWARNING) == IDYES;
  };
  // The files written beside the one named: each read-only one keeps the question open, each existing one is
  // replaced only when the user says so (the dialog itself asked about the name it gave back).
  const auto companionsAccepted = [&](const CString& name) {
    if (!m_companions) return true;
    for (const CString& companion : m_companions(name)) {
      if (companion == name) continue;
      if (!writable(companion) || !replaceable(companion)) return false;
    }
    return true;
  };
  // A name that names no file (an extension alone, a folder) keeps the question open, naming it; no extension is
  // added to it, which would make a hidden file of that extension.
  if (const CString unfit = MFC::MFCDoc::DescribeUnfitTarget(path); !unfit.IsEmpty()) {
    PLATFORM::MessageBox(unfit, CString(), MB_OK | MB_ICONWARNING);
    return false;
  }
  const CString extension = ExtensionOfSaveName(path, filterIndex, question);
  if (extension.IsEmpty()) return writable(path) && companionsAccepted(path);
  const CString completed = path + L"." + extension;
  if (!writable(completed)) return false;
  if (!replaceable(completed)) return false;
  if (!companionsAccepted(completed)) return false;
  path = completed;
  return true;
}

bool DlgFile::GetFileNameSub(bool open, CString& path) {
  UTIL::RegHelper settings(kSection);
  CString folderKey, kindKey;
  folderKey.Format(L"%sFolder", m_key.GetString());
  kindKey.Format(L"%sDefFilter", m_key.GetString());
  const CString folder = settings.Read(folderKey, CString());
  const int remembered = settings.ReadInt(kindKey, m_firstKind);
  // The kind chosen last comes first (added when the caller did not list it).
  const int rememberedKind = remembered >= 0 && remembered < FILE_COUNT ? remembered : FILE_ALL;
  std::erase(m_kinds, rememberedKind);
  m_kinds.insert(m_kinds.begin(), rememberedKind);

  PLATFORM::FileNameQuestion question;
  question.open = open;
  for (const int kind : m_kinds) question.filter += GLOBAL::Global::GetMsgOfLibrary(Row(kind).message);
  const auto first = std::find_if(m_kinds.begin(), m_kinds.end(), [](int kind) { return kind != FILE_ALL; });
  if (first != m_kinds.end()) {
    question.defaultExtension = Row(*first).extension;
    question.defaultExtension.Remove(L'.');
  }
  // A proposed name with a folder starts in its folder; a bare name in the remembered one.
  const std::filesystem::path proposed(PLATFORM::ToNativePath(path));
  if (proposed.has_parent_path()) {
    question.folder = PLATFORM::FromNativePath(proposed.parent_path().string()) + L"/";
    question.proposedName = PLATFORM::FromNativePath(proposed.filename().string());
  } else {
    question.folder = folder;
    question.proposedName = path;
  }
  if (!open) {
    question.accept = [this, &question](CString& name, int filterIndex) {
      return AcceptSaveName(name, filterIndex, question);
    };
  }
  std::optional<CString> chosen = PLATFORM::AskFileName(question);
  if (!chosen) return false;

  CString result = *chosen;
  const auto specific = std::count_if(m_kinds.begin(), m_kinds.end(), [](int kind) { return kind != FILE_ALL; });
  if (!open && !HasExtension(result) && specific == 1) result += Row(*first).extension;
  settings.WriteInt(kindKey, KindOfPath(result));
  const std::filesystem::path parent = std::filesystem::path(PLATFORM::ToNativePath(result)).parent_path();
  settings.Write(folderKey, PLATFORM::FromNativePath(parent.string()) + L"/");
  path = result;
  return true;
}

}  // namespace DLG
