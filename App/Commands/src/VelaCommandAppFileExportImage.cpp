// The image export of a 3D view.
#include "App/VelaCommandAppFileExportImage.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>
#include <wx/toplevel.h>

#include "App/ExportAsSTL.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandAppFileExport.h"
#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "Lib3d/Base/Assert.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCChildFrame.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"

namespace {

// The failed save: the assertion the command layer reports, with the path and the reason.
[[noreturn]] void Fail(const CString& path, const CString& reason) {
  CString message;
  message.Format(L"The image [%s] cannot be saved: %s", path.GetString(), reason.GetString());
  GE3D_ASSERT_IMPL(false, L"x == S_OK", message);
  throw VelaException(message);  // not reached: the assertion throws
}

wxBitmapType TypeOfPath(const CString& path) {
  const int dot = path.ReverseFind(L'.');
  if (dot < 0 || dot < path.ReverseFind(L'/')) return wxBITMAP_TYPE_INVALID;
  CString extension = path.Mid(dot + 1);
  extension.MakeLower();
  if (extension == L"png") return wxBITMAP_TYPE_PNG;
  if (extension == L"gif") return wxBITMAP_TYPE_GIF;
  if (extension == L"jpg" || extension == L"jpeg") return wxBITMAP_TYPE_JPEG;
  if (extension == L"bmp") return wxBITMAP_TYPE_BMP;
  return wxBITMAP_TYPE_INVALID;
}

// The 3D view of an open model whose address the pointer holds; null for any other pointer, which is never used.
MVGL::MVGLView* OpenView3D(const void* pointer) {
  for (VelaMVDoc* doc : GetVelaMVDocs()) {
    for (wxView* candidate : doc->GetViewsVector()) {
      auto* view = dynamic_cast<MVGL::MVGLView*>(candidate);
      if (view && static_cast<const void*>(view) == pointer) return view;
    }
  }
  return nullptr;
}

}  // namespace

void _CmdSaveAsImage(MVGL::MVGLView* view, const CString& path) {
  GE3D_ASSERT(view);
  if (path.IsEmpty()) Fail(path, L"the file name is empty");
  const wxBitmapType type = TypeOfPath(path);
  if (type == wxBITMAP_TYPE_INVALID) Fail(path, L"the extension names none of the formats png, gif, jpg, bmp");

  // The view's frame forward: the main window restored when minimised, the view's tab made the active one. A
  // hidden main window stays hidden: the picture is drawn apart from the screen.
  if (MFC::MFCChildFrame* child = view->GetChildFrame()) {
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(child)); top && top->IsShown()) {
      if (top->IsIconized()) top->Iconize(false);
      top->Raise();
    }
    child->Activate();
  }
  wxImage picture;
  if (!view->GetPicture(picture)) Fail(path, L"the view has no picture to take");

  wxLogNull quiet;  // the encoders' complaints become this routine's failure
  if (!wxImage::FindHandler(type)) wxInitAllImageHandlers();
  if (type == wxBITMAP_TYPE_JPEG) picture.SetOption(wxIMAGE_OPTION_QUALITY, 95);
  if (type == wxBITMAP_TYPE_GIF) {
    // GIF holds at most 256 colours: the picture quantised to them, with its palette.
    wxImage reduced;
    wxPalette* palette = nullptr;
    if (!wxQuantize::Quantize(picture, reduced, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE) ||
        !palette) {
      delete palette;
      Fail(path, L"the picture could not be reduced to 256 colours");
    }
    reduced.SetPalette(*palette);
    delete palette;
    picture = reduced;
  }
  wxMemoryOutputStream encoded;
  if (!picture.SaveFile(encoded, type)) Fail(path, L"the picture could not be encoded");
  std::string bytes(encoded.GetLength(), '\0');
  encoded.CopyTo(bytes.data(), bytes.size());
  try {
    PLATFORM::WriteFileAtomically(path, bytes);
  } catch (const PLATFORM::PlatformError& e) {
    Fail(path, e.Message());
  }
}

VelaCommandAppFileExportImage::VelaCommandAppFileExportImage()
    : m_view(this, nullptr, L"Input the pointer of the View3D."),
      m_path(new COMMAND::QueryStr(this, &m_view, L"Input the file name.")) {
  // Started without a view (its ribbon button): the active model's view.
  m_view.AllowNull();
}

int VelaCommandAppFileExportImage::QueryEnd() {
  MVGL::MVGLView* view = nullptr;
  CString path = m_path->GetValue();
  if (m_view.GetValue()) {
    view = OpenView3D(m_view.GetValue());
    if (!view) throw VelaException(L"The view to save as an image is none of the open models' 3D views.");
  } else {
    const std::vector<MVGL::MVGLView*> views = GetVelaMVView3Ds();
    if (views.empty()) throw VelaException(L"Open a ifc file.");
    view = views.front();
    path = ExportAsSTL::GetExportFileName(
        {VelaDlgFile::FILE_PNG, VelaDlgFile::FILE_GIF, VelaDlgFile::FILE_JPEG, VelaDlgFile::FILE_BMP},
        L"_CmdSaveAsImage");
  }
  _CmdSaveAsImage(view, path);
  ShowSavedAs(path);
  return 0;
}
