// The test context, pixel read-back and comparison, PNG output and the tests' global objects.
#include "LibGL/Testing/GLTestSupport.h"

#include <GL/glew.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Lib3d/Base/Exception.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/LibraryResources.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/TextConv.h"

namespace GL3D::TESTING {
namespace {

// Shared by the whole test process: GetContext fills it, ContextError and ReadFramebuffer read it.
// A null context with tried set means that creation failed.
struct ContextState {
  std::unique_ptr<OffscreenContext> context;
  std::string error;
  // Set before the attempt, so a failure is remembered and later tests don't repeat it.
  bool tried = false;
};

ContextState& State() {
  static ContextState state;
  return state;
}

// Destroys the context when the tests end, while the drivers are still loaded.
class ContextEnvironment : public ::testing::Environment {
 public:
  // The state itself is a function static that dies only at process exit, so the context has to be
  // released here explicitly.
  void TearDown() override { State().context.reset(); }
};

}  // namespace

// Creates the context on the first call and afterwards only resizes that same one, so a pointer
// from an earlier call sees the new size too. Returns null after a failed creation; ContextError
// then holds the text.
OffscreenContext* GetContext(int width, int height) {
  ContextState& s = State();
  if (!s.tried) {
    s.tried = true;
    // Must precede the context's creation, because Mesa reads the variable when it loads its
    // driver. The last argument replaces a value already set.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    try {
      s.context = std::make_unique<OffscreenContext>(width, height);
      ::testing::AddGlobalTestEnvironment(new ContextEnvironment());
    } catch (const GE3D::Exception& e) {
      s.error = PLATFORM::WideToUtf8(e.m_msg.View());
    }
  }
  if (!s.context) return nullptr;
  s.context->Resize(width, height);
  return s.context.get();
}

const std::string& ContextError() { return State().error; }

// Does no range check; PixelNear tests the bounds first. Rows are tightly packed, four bytes a
// pixel: in a picture 400 wide, (2, 1) starts at byte (1 * 400 + 2) * 4 = 1608.
Rgba Pixels::At(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
  return Rgba{m_data[i], m_data[i + 1], m_data[i + 2], m_data[i + 3]};
}

// Reads from whichever framebuffer is bound for reading, with row 0 at the bottom as OpenGL
// delivers it. The pack alignment stays at 1 afterwards.
Pixels ReadPixels(int x, int y, int width, int height) {
  Pixels p(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.Data().data());
  return p;
}

// Takes the size from the shared context; without one, the current viewport's width and height
// serve instead.
Pixels ReadFramebuffer() {
  GLint viewport[4] = {0, 0, 0, 0};
  OffscreenContext* c = State().context.get();
  if (c) return ReadPixels(0, 0, c->GetWidth(), c->GetHeight());
  glGetIntegerv(GL_VIEWPORT, viewport);
  return ReadPixels(0, 0, viewport[2], viewport[3]);
}

::testing::AssertionResult PixelNear(const Pixels& pixels, int x, int y, Rgba expected, int tolerance,
                                     const std::string& label) {
  if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height()) {
    return ::testing::AssertionFailure() << label << ": pixel (" << x << ", " << y << ") lies outside the "
                                         << pixels.Width() << " x " << pixels.Height() << " picture";
  }
  const Rgba got = pixels.At(x, y);
  // The tolerance is inclusive and applies to each channel alone: with 2, an expected 255 accepts
  // 253 but not 252.
  if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
      std::abs(got.b - expected.b) <= tolerance && std::abs(got.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("pixels");
  name += "-" + label + ".png";
  // Names of parameterized tests contain slashes, which would otherwise be taken for directories.
  for (char& ch : name) {
    if (ch == '/' || ch == ' ') ch = '_';
  }
  const std::filesystem::path path = std::filesystem::current_path() / name;
  const bool written = WritePng(path, pixels);
  return ::testing::AssertionFailure() << label << ": pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g
                                       << ", " << got.b << ", " << got.a << "), expected (" << expected.r << ", "
                                       << expected.g << ", " << expected.b << ", " << expected.a << ") within "
                                       << tolerance << "; picture "
                                       << (written ? path.string() : std::string("could not be written"));
}

bool WritePng(const std::filesystem::path& path, const Pixels& pixels) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // libpng reports errors by jumping back to this point; ok then turns false, the writing is
  // skipped and the cleanup below still runs.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.Width()), static_cast<png_uint_32>(pixels.Height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(pixels.Width()) * 4;
    // The buffer starts with the bottom row, so the last one is written first: for a height of
    // 300, row 299 down to row 0.
    for (int row = pixels.Height() - 1; row >= 0; --row) {  // PNG rows run from the top
      png_write_row(png, const_cast<png_bytep>(pixels.Data().data() + stride * row));
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(file);
  return ok;
}

TempSettingsFolder::TempSettingsFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test programs running at the same time out of each other's folders.
  std::string name = "kestrel-gl-" + std::to_string(::getpid());
  if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  m_dir = std::filesystem::temp_directory_path() / name;
  // Clears what an earlier process with the same id and test may have left.
  std::filesystem::remove_all(m_dir);
  std::filesystem::create_directories(m_dir);
  // The old values must be saved before the variables are redirected below, as the destructor
  // restores them.
  m_config = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
  m_state = PLATFORM::GetEnv(L"XDG_STATE_HOME");
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath((m_dir / "config").string()));
  PLATFORM::SetEnv(L"XDG_STATE_HOME", PLATFORM::FromNativePath((m_dir / "state").string()));
}

TempSettingsFolder::~TempSettingsFolder() {
  // A variable that was unset before is removed again rather than left empty.
  for (const auto& [name, value] : {std::pair{L"XDG_CONFIG_HOME", m_config}, std::pair{L"XDG_STATE_HOME", m_state}}) {
    if (value) {
      PLATFORM::SetEnv(name, *value);
    } else {
      PLATFORM::UnsetEnv(name);
    }
  }
  // The overload with an error code doesn't throw, which matters in a destructor; a folder that
  // can't be removed is left behind.
  std::error_code ec;
  std::filesystem::remove_all(m_dir, ec);
}

// The order matters: resources are registered and the global object is initialized before the
// engine's objects join the list and are built. The destructor goes the opposite way.
EngineGlobals::EngineGlobals() {
  GLOBAL::RegisterLibraryResources();
  m_global = std::make_unique<GLOBAL::Global>();
  m_global->Initialize({});
  GL3D::JoinGlobalObjects(m_list);
  m_list.Build();
}

EngineGlobals::~EngineGlobals() {
  m_list.Release();  // the display settings write back while the definitions still live
  m_global.reset();
}

}  // namespace GL3D::TESTING
