// The picture decoder of the program: pictures decoded with wxImage.
#include "Lib3d/UtilWx/WxPictureDecoder.h"

#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <mutex>

namespace UTIL {

namespace {

// The handlers of the other kinds (PNG and the rest; they do not include BMP's) are there for whatever the program
// reads. The BMP handler is otherwise added when the user interface starts, and decoding must not wait for it;
// added before that (the application object, which makes this decoder, is made before wxWidgets' modules start),
// the start would add it a second time and log the duplicate: it is added at the first decode that finds none.
void AddImageHandlers(bool bmp) {
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  if (bmp && !wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

}  // namespace

WxPictureDecoder::WxPictureDecoder() { AddImageHandlers(false); }

bool WxPictureDecoder::PictureDecoderIF_Decode(std::span<const uint8_t> bytes, Bitmap& bitmap) {
  if (bytes.empty()) return false;
  AddImageHandlers(true);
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
