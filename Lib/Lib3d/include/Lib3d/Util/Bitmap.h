// Bitmaps for the ribbon: pictures decoded from files or embedded resources, their size, and their
// conversion to 32 bits with black as the transparent colour.
//
// Decoding goes through the picture decoder that the user interface installs (it decodes with wxImage);
// nothing here needs a display.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

// Pixels as red, green, blue and alpha bytes, rows from top to bottom. A 24-bit bitmap has no alpha of its
// own: its alpha bytes are 0xFF and are not meant to be read.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, int bitsPerPixel);

  bool IsValid() const { return m_width > 0 && m_height > 0; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetBitsPerPixel() const { return m_bitsPerPixel; }
  uint8_t* GetPixel(int x, int y) { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]; }
  const uint8_t* GetPixel(int x, int y) const { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]; }
  const std::vector<uint8_t>& GetPixels() const { return m_pixels; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_bitsPerPixel = 0;  // 24 or 32
  std::vector<uint8_t> m_pixels;
};

class PictureDecoderIF {
 public:
  virtual ~PictureDecoderIF() = default;
  // Decodes a picture file's bytes (PNG, BMP and the other formats the decoder knows); false when the
  // bytes are no picture it can read.
  virtual bool PictureDecoderIF_Decode(std::span<const uint8_t> bytes, Bitmap& bitmap) = 0;
};

// Installs the decoder (nullptr: none) and returns the previous one.
PictureDecoderIF* SetPictureDecoder(PictureDecoderIF* decoder);

// Width and height of a bitmap; an empty bitmap fails the assertion "x".
int GetWidth(const Bitmap& bitmap);
int GetHeight(const Bitmap& bitmap);

// The picture in a file; a file that cannot be read or decoded fails the assertion "FALSE".
Bitmap LoadBitmapFromPictureFile(const CString& path);
// The embedded picture of type "BITMAP" with that id; a missing or undecodable one fails "hBitmap".
Bitmap LoadBitmapFromResource(int id);
// A 32-bit copy: a 32-bit source is copied as it is; in any other, black pixels become fully transparent
// (all four bytes zero) and the others fully opaque. An empty source fails the assertion "hRet".
Bitmap ConvertTo32Bitmap(const Bitmap& bitmap);

}  // namespace UTIL
