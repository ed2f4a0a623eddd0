// Tests of the bitmap helpers with a decoder of the tests' own trivial picture format.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "GetTestResources.h"
#include "Lib3d/Util/Bitmap.h"
#include "Lib3d/Util/MemoryResources.h"

namespace {

// "PIX", width, height, then red, green, blue per pixel, rows from the top.
class PixDecoder : public UTIL::PictureDecoderIF {
 public:
  // Installs itself as the decoder in use and keeps the one that was there. The destructor puts
  // that one back, so no pointer to a destroyed decoder remains.
  PixDecoder() : m_previous(UTIL::SetPictureDecoder(this)) {}
  ~PixDecoder() override { UTIL::SetPictureDecoder(m_previous); }
  // Returns false for bytes that are not in this format and leaves the bitmap untouched then.
  // Width and height are one byte each, so a side has at most 255 pixels.
  bool PictureDecoderIF_Decode(std::span<const uint8_t> bytes, UTIL::Bitmap& bitmap) override {
    if (bytes.size() < 5 || bytes[0] != 'P' || bytes[1] != 'I' || bytes[2] != 'X') return false;
    const int w = bytes[3], h = bytes[4];
    // The length must match exactly, which keeps the loop below inside the buffer: a 2 x 1 picture
    // needs 5 + 2 * 1 * 3 = 11 bytes.
    if (bytes.size() != 5 + static_cast<size_t>(w) * h * 3) return false;
    bitmap = UTIL::Bitmap(w, h, 24);
    for (int i = 0; i < w * h; ++i) {
      // i counts pixels row by row: with w = 2, pixel 3 lies at x = 1, y = 1.
      uint8_t* p = bitmap.GetPixel(i % w, i / w);
      p[0] = bytes[5 + i * 3];
      p[1] = bytes[6 + i * 3];
      p[2] = bytes[7 + i * 3];
    }
    return true;
  }

 private:
  UTIL::PictureDecoderIF* m_previous;
};

class BitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { UTIL::RegisterResources(GetTestResources()); }
  PixDecoder m_decoder;
};

TEST_F(BitmapTest, LoadsAnEmbeddedPicture) {
  const UTIL::Bitmap b = UTIL::LoadBitmapFromResource(201);
  EXPECT_EQ(UTIL::GetWidth(b), 2);
  EXPECT_EQ(UTIL::GetHeight(b), 1);
  EXPECT_EQ(b.GetBitsPerPixel(), 24);
}

// A 24-bit source has no alpha, so the conversion derives it from the colour: the black pixel gets
// 0 and the white one 255.
TEST_F(BitmapTest, ConvertTo32MakesBlackTransparent) {
  const UTIL::Bitmap b = UTIL::ConvertTo32Bitmap(UTIL::LoadBitmapFromResource(201));
  EXPECT_EQ(b.GetBitsPerPixel(), 32);
  const uint8_t* black = b.GetPixel(0, 0);
  const uint8_t* white = b.GetPixel(1, 0);
  EXPECT_EQ((std::vector<int>{black[0], black[1], black[2], black[3]}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{white[0], white[1], white[2], white[3]}), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(BitmapTest, ConvertTo32CopiesA32BitPicture) {
  UTIL::Bitmap source(1, 1, 32);
  uint8_t* p = source.GetPixel(0, 0);
  p[0] = p[1] = p[2] = 0;
  // Black with half alpha tells the two paths apart: the rule for black would turn it into 0, but
  // a source that already has 32 bits keeps its own alpha.
  p[3] = 0x80;
  const UTIL::Bitmap b = UTIL::ConvertTo32Bitmap(source);
  EXPECT_EQ(b.GetPixels(), source.GetPixels());
}

TEST_F(BitmapTest, FailuresAreAssertions) {
  UTIL::MemoryResources memory;
  memory.Add(L"BITMAP", 202, "not a picture");
  // Returns the message of the assertion, or a text that contains none of the expected
  // expressions, so a call that does not throw fails its check too.
  auto expression = [](auto f) {
    try {
      f();
    } catch (const EXCEPTION::ExceptionAssert& e) {
      return e.m_msg;
    }
    return CString(L"no exception");
  };
  EXPECT_NE(expression([] { UTIL::LoadBitmapFromResource(202); }).Find(L"Expression=[hBitmap]"), -1);
  EXPECT_NE(expression([] { UTIL::LoadBitmapFromResource(999); }).Find(L"Expression=[hBitmap]"), -1);
  EXPECT_NE(
      expression([] { UTIL::LoadBitmapFromPictureFile(L"/nonexistent/picture.png"); }).Find(L"Expression=[FALSE]"), -1);
  EXPECT_NE(expression([] { UTIL::GetWidth(UTIL::Bitmap()); }).Find(L"Expression=[x]"), -1);
  EXPECT_NE(expression([] { UTIL::ConvertTo32Bitmap(UTIL::Bitmap()); }).Find(L"Expression=[hRet]"), -1);
}

// Uses no fixture and therefore has no PixDecoder in place. The same picture 201 that loads above
// must now fail.
TEST(BitmapWithoutDecoderTest, CannotLoad) {
  UTIL::RegisterResources(GetTestResources());
  EXPECT_THROW(UTIL::LoadBitmapFromResource(201), EXCEPTION::ExceptionAssert);
}

}  // namespace
