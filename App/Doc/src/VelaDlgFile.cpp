// The file dialog of model files: filters by kind, remembered folder and kind, extension completion.
#include "App/VelaDlgFile.h"

#include <algorithm>
#include <filesystem>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"

namespace {

struct KindRow {
  const wchar_t* message;
  const wchar_t* extension;   // of a name typed without one
  const wchar_t* recognised;  // extensions that map back to the kind, ';'-separated
};

// By kind value.
constexpr KindRow kKinds[VelaDlgFile::FILE_COUNT] = {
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

const KindRow& Row(VelaDlgFile::FILE_ kind) {
  if (kind < 0 || kind >= VelaDlgFile::FILE_COUNT) GE3D_ASSERT_FALSE();
  return kKinds[kind];
}

}  // namespace

VelaDlgFile::VelaDlgFile(std::vector<FILE_> kinds, const CString& key) : m_kinds(std::move(kinds)), m_key(key) {}

VelaDlgFile::~VelaDlgFile() = default;

bool VelaDlgFile::GetOpenFileNameW(CString& path) { return GetFileNameSub(true, path); }

bool VelaDlgFile::GetSaveFileNameW(CString& path) { return GetFileNameSub(false, path); }

VelaDlgFile::FILE_ VelaDlgFile::KindOfPath(const CString& path) {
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

bool VelaDlgFile::GetFileNameSub(bool open, CString& path) {
  UTIL::RegHelper settings(kSection);
  CString folderKey, kindKey;
  folderKey.Format(L"%sFolder", m_key.GetString());
  kindKey.Format(L"%sDefFilter", m_key.GetString());
  const CString folder = settings.Read(folderKey, CString());
  const int remembered = settings.ReadInt(kindKey, 0);
  // The kind chosen last comes first (added when the caller did not list it).
  const FILE_ rememberedKind = remembered >= 0 && remembered < FILE_COUNT ? static_cast<FILE_>(remembered) : FILE_ALL;
  std::erase(m_kinds, rememberedKind);
  m_kinds.insert(m_kinds.begin(), rememberedKind);

  PLATFORM::FileNameQuestion question;
  question.open = open;
  for (FILE_ kind : m_kinds) question.filter += GLOBAL::Global::GetMsgOfLibrary(Row(kind).message);
  const auto first = std::find_if(m_kinds.begin(), m_kinds.end(), [](FILE_ kind) { return kind != FILE_ALL; });
  if (first != m_kinds.end()) {
    question.defaultExtension = Row(*first).extension;
    question.defaultExtension.Remove(L'.');
  }
  question.folder = folder;
  question.proposedName = path;
  std::optional<CString> chosen = PLATFORM::AskFileName(question);
  if (!chosen) return false;

  CString result = *chosen;
  const auto specific = std::count_if(m_kinds.begin(), m_kinds.end(), [](FILE_ kind) { return kind != FILE_ALL; });
  if (UTIL::FileHelper::GetExt(result).IsEmpty() && specific == 1) result += Row(*first).extension;
  settings.WriteInt(kindKey, KindOfPath(result));
  const std::filesystem::path parent = std::filesystem::path(PLATFORM::ToNativePath(result)).parent_path();
  settings.Write(folderKey, PLATFORM::FromNativePath(parent.string()) + L"/");
  path = result;
  return true;
}
