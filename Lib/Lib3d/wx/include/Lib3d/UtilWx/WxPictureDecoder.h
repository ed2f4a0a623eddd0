// The picture decoder of the program: pictures decoded with wxImage (PNG, BMP and the other formats of
// wxWidgets' image handlers). Needs no display.
#pragma once

#include "Lib3d/Util/Bitmap.h"

namespace UTIL {

class WxPictureDecoder : public PictureDecoderIF {
 public:
  WxPictureDecoder();
  // A picture with an alpha channel or a mask gives a 32-bit bitmap, any other a 24-bit one.
  bool PictureDecoderIF_Decode(std::span<const uint8_t> bytes, Bitmap& bitmap) override;
};

}  // namespace UTIL
