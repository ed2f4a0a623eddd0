// Bitmaps for the ribbon: decoding, size and conversion to 32 bits.
#include "Lib3d/Util/Bitmap.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Environment.h"
#include "Lib3d/Util/Resources.h"

namespace UTIL {

namespace {

// Loads pictures from files and resources through an installed decoder and converts them to 32
// bits with transparency. The decoder pointer is shared by all loads and must be set before the
// first one, as decoding fails without it. Both loaders return the bitmap and report a failure
// through an assertion.
std::atomic<PictureDecoderIF*> g_decoder{nullptr};

bool Decode(std::span<const uint8_t> bytes, Bitmap& bitmap) {
  PictureDecoderIF* decoder = g_decoder.load();
  return decoder && decoder->PictureDecoderIF_Decode(bytes, bitmap) && bitmap.IsValid();
}

}  // namespace

// Negative sizes become 0, so 10 by -5 holds no pixels. Storage is 4 bytes a pixel whatever
// bitsPerPixel says, filled with 0xFF. m_pixels reads m_width and m_height, so the class must
// declare it after them.
Bitmap::Bitmap(int width, int height, int bitsPerPixel)
    : m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_bitsPerPixel(bitsPerPixel),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4, 0xFF) {}

// Returns the previous decoder, so a caller can put it back.
PictureDecoderIF* SetPictureDecoder(PictureDecoderIF* decoder) { return g_decoder.exchange(decoder); }

int GetWidth(const Bitmap& bitmap) {
  const bool x = bitmap.IsValid();
  GE3D_ASSERT(x);
  return bitmap.GetWidth();
}

int GetHeight(const Bitmap& bitmap) {
  const bool x = bitmap.IsValid();
  GE3D_ASSERT(x);
  return bitmap.GetHeight();
}

Bitmap LoadBitmapFromPictureFile(const CString& path) {
  std::ifstream in(PLATFORM::ToNativePath(path), std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  Bitmap bitmap;
  const bool ok = in.good() || in.eof();
  // A file that did not open fails here before any decoding.
  if (!ok || !Decode(bytes, bitmap)) {
    GE3D_ASSERT_MSG(FALSE, CString(L"The picture cannot be loaded: ") + path);
  }
  return bitmap;
}

Bitmap LoadBitmapFromResource(int id) {
  Bitmap bitmap;
  if (const auto bytes = FindResource(L"BITMAP", id)) {
    Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), bitmap);
  }
  const bool hBitmap = bitmap.IsValid();
  CString message;
  if (!hBitmap) message.Format(L"The bitmap resource %d cannot be loaded.", id);
  GE3D_ASSERT_MSG(hBitmap, message);
  return bitmap;
}

Bitmap ConvertTo32Bitmap(const Bitmap& bitmap) {
  const bool hRet = bitmap.IsValid();
  GE3D_ASSERT(hRet);
  // Already 32 bits: returned as it is, with its alpha values untouched.
  if (bitmap.GetBitsPerPixel() == 32) return bitmap;
  Bitmap result(bitmap.GetWidth(), bitmap.GetHeight(), 32);
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      const uint8_t* s = bitmap.GetPixel(x, y);
      uint8_t* d = result.GetPixel(x, y);
      // Pure black becomes fully transparent and every other colour opaque: 0, 0, 0 gives alpha 0,
      // while 1, 0, 0 gives 255.
      const bool black = s[0] == 0 && s[1] == 0 && s[2] == 0;
      d[0] = black ? 0 : s[0];
      d[1] = black ? 0 : s[1];
      d[2] = black ? 0 : s[2];
      d[3] = black ? 0 : 0xFF;
    }
  }
  return result;
}

}  // namespace UTIL
