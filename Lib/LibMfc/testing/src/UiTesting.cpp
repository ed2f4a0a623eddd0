// Test support for windows: the user interface started once per process, the event loop, screenshots.
#include "LibMfc/Testing/UiTesting.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "LibMfc/MFCApp.h"
#include "LibMfc/Testing/PictureCompare.h"
#include "LibPlatform/Prompt.h"

// Xlib last: its macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace MFCTESTING {

namespace {

enum class State { kNotTried, kStarted, kFailed, kStopped };
State g_state = State::kNotTried;
MFC::MFCApp* g_app = nullptr;
bool g_console = false;  // wxWidgets started without a display
int g_argc = 1;
char g_name[] = "KestrelUiTests";
char* g_argv[] = {g_name, nullptr};

// Stops the user interface after the last test of the process.
class UiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_console) {
      wxUninitialize();
      g_console = false;
    }
    if (g_state != State::kStarted) return;
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    Pump(50);
    wxTheApp->OnExit();
    wxEntryCleanup();
    g_app = nullptr;
    g_state = State::kStopped;
  }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// Nothing of wxWidgets or the application waits for a user who is not there: logged errors go to the standard
// error stream instead of a dialog, a failed wxWidgets assertion fails the test, and a message box that the
// test did not script is an error (PLATFORM::PromptUnanswered) instead of a modal dialog.
void QuietForTests() {
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(
      [](const wxString& file, int line, const wxString& function, const wxString& condition, const wxString& message) {
        ADD_FAILURE() << "wxWidgets assertion " << condition << " failed in " << function << " (" << file << ":" << line
                      << "): " << message;
      });
  PLATFORM::SetPromptService(nullptr);
}

}  // namespace

bool StartUserInterface(const std::function<MFC::MFCApp*()>& makeApp) {
  if (g_state != State::kNotTried) return g_state == State::kStarted;
  g_state = State::kFailed;
  if (!std::getenv("DISPLAY")) return false;
  if (g_console) return false;
  MFC::MFCApp* app = makeApp ? makeApp() : new MFC::MFCApp;
  wxApp::SetInstance(app);
  if (!wxEntryStart(g_argc, g_argv)) {
    // The application object is deleted by wxWidgets' clean-up of the failed start.
    return false;
  }
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    return false;
  }
  g_app = app;
  g_state = State::kStarted;
  QuietForTests();
  return true;
}

MFC::MFCApp& App() { return *g_app; }

bool StartWx() {
  if (g_state == State::kStarted || g_console) return true;
  if (std::getenv("DISPLAY") && StartUserInterface()) return true;
  g_console = wxInitialize(g_argc, g_argv);
  if (g_console) QuietForTests();
  return g_console;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  // Without a started toolkit (no display) there is nothing to pump: a test's clean-up after a skip calls this too.
  if (!wxTheApp) return done();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

wxImage CaptureWindow(wxWindow* window) {
  // Read from the X server through the toolkit's own connection, once it has taken every drawing request sent
  // so far. (A wxScreenDC reads through the root window's cairo surface, which GDK keeps for the whole process:
  // cairo answered the second reading in a process from the shared-memory copy it had made at the first, and the
  // picture showed the screen as it was then.)
  const wxRect rect = window->GetScreenRect();
  wxImage picture(std::max(rect.width, 1), std::max(rect.height, 1));
  Display* display = wxGetX11Display();
  if (!display) return picture;
  XSync(display, False);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes screen;
  if (!XGetWindowAttributes(display, root, &screen)) return picture;
  // Only the part of the window on the screen is read (X refuses a rectangle beyond the root window); the rest
  // stays black.
  const wxRect shown = rect.Intersect(wxRect(0, 0, screen.width, screen.height));
  if (shown.IsEmpty()) return picture;
  XImage* image = XGetImage(display, root, shown.x, shown.y, static_cast<unsigned>(shown.width),
                            static_cast<unsigned>(shown.height), AllPlanes, ZPixmap);
  if (!image) return picture;
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    if (mask == 0) return static_cast<unsigned char>(0);
    int shift = 0;
    while (!((mask >> shift) & 1UL)) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255UL / top);
  };
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.SetRGB(shown.x - rect.x + x, shown.y - rect.y + y, channel(pixel, image->red_mask),
                     channel(pixel, image->green_mask), channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return picture;
}

unsigned PixelAt(const wxImage& image, int x, int y) {
  return (static_cast<unsigned>(image.GetRed(x, y)) << 16) | (static_cast<unsigned>(image.GetGreen(x, y)) << 8) |
         image.GetBlue(x, y);
}

bool ColoursNear(unsigned a, unsigned b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

double DifferingShare(const wxImage& a, const wxImage& b, int tolerance) {
  if (a.GetSize() != b.GetSize()) return 1.0;
  long differing = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      if (!ColoursNear(PixelAt(a, x, y), PixelAt(b, x, y), tolerance)) ++differing;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(a.GetWidth()) * a.GetHeight());
}

::testing::AssertionResult MatchesScreenshot(const wxImage& actual, const std::string& expectedPng, int tolerance,
                                             double differingShare) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  const std::filesystem::path expectedPath(expectedPng);
  const char* update = std::getenv("KESTREL_UPDATE_SCREENSHOTS");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(expectedPath.parent_path());
    if (!actual.SaveFile(expectedPath.string(), wxBITMAP_TYPE_PNG))
      return ::testing::AssertionFailure() << "cannot write " << expectedPng;
    return ::testing::AssertionSuccess() << "rewrote " << expectedPng;
  }
  const std::string actualPath = expectedPath.stem().string() + ".actual.png";
  wxImage expected;
  if (!expected.LoadFile(expectedPath.string(), wxBITMAP_TYPE_PNG)) {
    actual.SaveFile(actualPath, wxBITMAP_TYPE_PNG);
    return ::testing::AssertionFailure() << "no expected picture " << expectedPng << " (screenshot in "
                                         << std::filesystem::absolute(actualPath) << ")";
  }
  if (expected.GetSize() != actual.GetSize()) {
    actual.SaveFile(actualPath, wxBITMAP_TYPE_PNG);
    return ::testing::AssertionFailure() << "size " << actual.GetWidth() << "x" << actual.GetHeight() << " instead of "
                                         << expected.GetWidth() << "x" << expected.GetHeight() << " (screenshot in "
                                         << std::filesystem::absolute(actualPath) << ")";
  }
  const double share = DifferingShare(actual, expected, tolerance);
  if (share > differingShare) {
    actual.SaveFile(actualPath, wxBITMAP_TYPE_PNG);
    const long differing = std::lround(share * actual.GetWidth() * actual.GetHeight());
    return ::testing::AssertionFailure() << differing << " pixels (" << share * 100 << "%) differ from " << expectedPng
                                         << " (screenshot in " << std::filesystem::absolute(actualPath) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace MFCTESTING
