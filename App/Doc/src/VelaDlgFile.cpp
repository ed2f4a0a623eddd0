// The file dialog of model files, over the dialog library's.
#include "App/VelaDlgFile.h"

namespace {

// Puts the application's file kinds in front of the dialog library's file dialog. The constructor
// hands the kinds over as plain integers, and opening and saving share one library call, told
// apart only by its first argument.
std::vector<int> KindValues(const std::vector<VelaDlgFile::FILE_>& kinds) { return {kinds.begin(), kinds.end()}; }

}  // namespace

VelaDlgFile::VelaDlgFile(std::vector<FILE_> kinds, const CString& key, FILE_ firstKind)
    : m_dialog(std::make_unique<DLG::DlgFile>(KindValues(kinds), key.GetString(), firstKind)) {}

VelaDlgFile::~VelaDlgFile() = default;

bool VelaDlgFile::GetOpenFileNameW(CString& path) { return m_dialog->GetFileNameSub(true, path); }

bool VelaDlgFile::GetSaveFileNameW(CString& path) { return m_dialog->GetFileNameSub(false, path); }

VelaDlgFile::FILE_ VelaDlgFile::KindOfPath(const CString& path) { return DLG::DlgFile::KindOfPath(path); }
