// Tests of the wxWidgets services: picture decoding without a display, and the clipboard under one.
#include <gtest/gtest.h>

#include "LibUnitTest/Prerequisite.h"
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <filesystem>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Environment.h"
#include "Lib3d/Util/MemoryResources.h"
#include "Lib3d/UtilWx/WxClipboard.h"
#include "Lib3d/UtilWx/WxPictureDecoder.h"

namespace {

// A 2 x 2 picture: black, red / green, white; with alpha, the white pixel half transparent.
wxImage TestImage(bool alpha) {
  wxImage image(2, 2);
  image.SetRGB(0, 0, 0, 0, 0);
  image.SetRGB(1, 0, 255, 0, 0);
  image.SetRGB(0, 1, 0, 255, 0);
  image.SetRGB(1, 1, 255, 255, 255);
  if (alpha) {
    // Without a mask this makes every pixel opaque, so only the pixel changed next differs from
    // 255.
    image.InitAlpha();
    image.SetAlpha(1, 1, 128);
  }
  return image;
}

std::string Encode(const wxImage& image, wxBitmapType type) {
  wxMemoryOutputStream out;
  // Saving needs a registered handler for the type; for PNG the fixture's decoder has added one in
  // its constructor before a test body runs.
  EXPECT_TRUE(image.SaveFile(out, type));
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

class WxPictureDecoderTest : public ::testing::Test {
 protected:
  // The decoder is a member of the fixture, so the previous one is put back in TearDown before
  // this one is destroyed.
  void SetUp() override { m_previous = UTIL::SetPictureDecoder(&m_decoder); }
  void TearDown() override { UTIL::SetPictureDecoder(m_previous); }
  UTIL::WxPictureDecoder m_decoder;
  UTIL::PictureDecoderIF* m_previous = nullptr;
  UTIL::MemoryResources m_resources;
};

TEST_F(WxPictureDecoderTest, PngWithoutAlphaBecomes32BitWithBlackTransparent) {
  m_resources.Add(L"BITMAP", 3005, Encode(TestImage(false), wxBITMAP_TYPE_PNG));
  const UTIL::Bitmap b = UTIL::LoadBitmapFromResource(3005);
  EXPECT_EQ(UTIL::GetWidth(b), 2);
  EXPECT_EQ(UTIL::GetHeight(b), 2);
  EXPECT_EQ(b.GetBitsPerPixel(), 24);
  // The decoder gives 24 bits here because the image has neither alpha nor mask. The conversion
  // then derives alpha from the colour: black (0, 0, 0) gets 0, red gets 255.
  const UTIL::Bitmap c = UTIL::ConvertTo32Bitmap(b);
  EXPECT_EQ(c.GetPixel(0, 0)[3], 0);
  EXPECT_EQ(c.GetPixel(1, 0)[0], 255);
  EXPECT_EQ(c.GetPixel(1, 0)[3], 255);
  EXPECT_EQ(c.GetPixel(0, 1)[1], 255);
}

TEST_F(WxPictureDecoderTest, PngAlphaIsKept) {
  m_resources.Add(L"BITMAP", 3006, Encode(TestImage(true), wxBITMAP_TYPE_PNG));
  const UTIL::Bitmap b = UTIL::ConvertTo32Bitmap(UTIL::LoadBitmapFromResource(3006));
  EXPECT_EQ(b.GetBitsPerPixel(), 32);
  EXPECT_EQ(b.GetPixel(1, 1)[3], 128);
  // A 32-bit picture is copied as it is: its black pixel stays opaque.
  EXPECT_EQ(b.GetPixel(0, 0)[3], 255);
}

TEST_F(WxPictureDecoderTest, BmpFromAFile) {
  // The process id in the name keeps test runs in parallel processes from sharing a file.
  const std::filesystem::path path = std::filesystem::path(PLATFORM::ToNativePath(PLATFORM::GetTempFolder())) /
                                     ("kestrel-picture-" + std::to_string(::getpid()) + ".bmp");
  ASSERT_TRUE(TestImage(false).SaveFile(wxString(path.c_str()), wxBITMAP_TYPE_BMP));
  const UTIL::Bitmap b = UTIL::LoadBitmapFromPictureFile(PLATFORM::FromNativePath(path.string()));
  // The file goes before the pixels are checked, so the bitmap has to hold its own data.
  std::filesystem::remove(path);
  EXPECT_EQ(UTIL::GetWidth(b), 2);
  EXPECT_EQ(b.GetPixel(1, 1)[2], 255);
}

TEST_F(WxPictureDecoderTest, BytesThatAreNoPictureFail) {
  // The bytes begin like a PNG signature but do not go on as one. The decoder returns false, and
  // the loader turns that into the assertion exception.
  m_resources.Add(L"BITMAP", 3007, "\x89PNG but not really");
  EXPECT_THROW(UTIL::LoadBitmapFromResource(3007), EXCEPTION::ExceptionAssert);
}

// The clipboard needs a running user interface; without a display there is none to test.
TEST(WxClipboardTest, PutsTheTextOnTheClipboard) {
  KESTREL_REQUIRE(std::getenv("DISPLAY") != nullptr, "a display (DISPLAY is not set; scripts/test starts Xvfb)");
  int argc = 1;
  char name[] = "Lib3dWxTests";
  char* argv[] = {name, nullptr};
  // The application object has to be in place before wxEntryStart, which initializes the one it
  // finds.
  wxApp::SetInstance(new wxApp());  // a GUI application object, so that GTK is started on the display
  KESTREL_REQUIRE(wxEntryStart(argc, argv), "a display the user interface can start on");
  {
    // The inner block destroys the clipboard service and the data object while wxWidgets is still
    // running, ahead of wxEntryCleanup.
    UTIL::WxClipboard clipboard;
    UTIL::ClipboardIF* previous = UTIL::SetClipboardService(&clipboard);
    EXPECT_TRUE(UTIL::CopyToClipboard(L"IfcWall 壁"));
    // The service is a local object, so it must not stay installed beyond this block.
    UTIL::SetClipboardService(previous);
    // The text is read back through wxWidgets directly, because the service has only been used to
    // set it.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(CString(data.GetText().wc_str()), CString(L"IfcWall 壁"));
  }
  wxEntryCleanup();
}

}  // namespace
