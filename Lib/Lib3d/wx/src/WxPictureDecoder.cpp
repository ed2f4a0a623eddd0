// The picture decoder of the program: pictures decoded with wxImage.
#include "Lib3d/UtilWx/WxPictureDecoder.h"

#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace UTIL {

WxPictureDecoder::WxPictureDecoder() {
  // The BMP handler is otherwise added when the user interface starts; decoding must not wait for it.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

bool WxPictureDecoder::PictureDecoderIF_Decode(std::span<const uint8_t> bytes, Bitmap& bitmap) {
  if (bytes.empty()) return false;
  // A picture that does not decode is the caller's failure to report, not a message box of wxWidgets.
  wxLogNull quiet;
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage image;
  if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return false;
  if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();
  const bool alpha = image.HasAlpha();
  Bitmap result(image.GetWidth(), image.GetHeight(), alpha ? 32 : 24);
  if (!result.IsValid()) return false;
  const unsigned char* rgb = image.GetData();
  const unsigned char* a = alpha ? image.GetAlpha() : nullptr;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const size_t i = static_cast<size_t>(y) * image.GetWidth() + x;
      uint8_t* p = result.GetPixel(x, y);
      p[0] = rgb[i * 3];
      p[1] = rgb[i * 3 + 1];
      p[2] = rgb[i * 3 + 2];
      p[3] = a ? a[i] : 0xFF;
    }
  }
  bitmap = std::move(result);
  return true;
}

}  // namespace UTIL
