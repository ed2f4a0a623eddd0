// "_CmdExportAsImage": a picture of a 3D view saved in the format its file's extension names.
#pragma once

#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

namespace MVGL {
class MVGLView;
}

// Brings the view's frame forward (restored when minimised, its tab activated), takes the view's picture at its
// client size and saves it by the path's extension (png, gif, jpg or jpeg, bmp; GIF quantised to its palette),
// through a temporary file renamed over the target. An empty path, an unknown extension, a missing folder or any
// failed write fails the assertion "x == S_OK" with a message naming the path and the reason; the target is then
// as it was.
VELA_EXPORT void _CmdSaveAsImage(MVGL::MVGLView* view, const CString& path);

// Asks "Input the pointer of the View3D." (null: the active document's main 3D view, and the path from the save
// dialog under the key "_CmdSaveAsImage", PNG, GIF, JPEG and BMP offered) and "Input the file name." (used as it
// is when a view was given); saves and confirms with "Saved as[<path>]". A pointer that is none of the open models'
// 3D views is refused with a VelaException and never used.
class VelaCommandAppFileExportImage : public VelaCommandAppFileExportA {
 public:
  VelaCommandAppFileExportImage();
  COMMAND::Query* GetFirstQuery() override { return &m_view; }
  int QueryEnd() override;

 private:
  COMMAND::QueryPtr m_view;
  COMMAND::QueryStr* m_path;  // owned by the chain's head
};
