// What the display engine's tests share: one offscreen context for the test process, framebuffer pixels as
// RGBA, comparison with a per-channel tolerance that writes a PNG of each failed comparison, and the global
// objects (definitions, display settings, probe, pick shader) over a private settings folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/OffscreenContext.h"
#include "LibPlatform/CString.h"
#include "LibUnitTest/Prerequisite.h"

namespace GLOBAL {
class Global;
}

namespace GL3D::TESTING {

// The process's test context resized to width x height and current, or null when none can be made (the reason
// is ContextError()). The first call sets LIBGL_ALWAYS_SOFTWARE=1, so that llvmpipe draws the same pixels on
// every machine. The context lives until the tests end.
OffscreenContext* GetContext(int width, int height);
const std::string& ContextError();

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
};

// A block of pixels as OpenGL reads them: rows from the bottom up, four bytes per pixel.
class Pixels {
 public:
  Pixels() = default;
  Pixels(int width, int height) : m_width(width), m_height(height), m_data(static_cast<size_t>(width) * height * 4) {}
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // x to the right, y up from the bottom row (GL window coordinates relative to the block).
  Rgba At(int x, int y) const;
  std::vector<std::uint8_t>& Data() { return m_data; }
  const std::vector<std::uint8_t>& Data() const { return m_data; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_data;
};

// Reads the rectangle of the current read framebuffer.
Pixels ReadPixels(int x, int y, int width, int height);
// Reads all of the current context's framebuffer 0.
Pixels ReadFramebuffer();

// Every channel within tolerance of the expected value. On failure the whole picture is written as a PNG in
// the working folder (the test's build folder), named after the test and the label, and the path is part of
// the message.
::testing::AssertionResult PixelNear(const Pixels& pixels, int x, int y, Rgba expected, int tolerance,
                                     const std::string& label);
// Writes an 8-bit RGBA PNG, top row first; false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Pixels& pixels);

// Points XDG_CONFIG_HOME and XDG_STATE_HOME at a fresh folder for its lifetime.
class TempSettingsFolder {
 public:
  TempSettingsFolder();
  ~TempSettingsFolder();
  TempSettingsFolder(const TempSettingsFolder&) = delete;
  TempSettingsFolder& operator=(const TempSettingsFolder&) = delete;
  const std::filesystem::path& Dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
  std::optional<CString> m_config;
  std::optional<CString> m_state;
};

// The definitions object with the libraries' documents (system variables, messages) and the display engine's
// global objects, built in a private settings folder for the lifetime of the object.
class EngineGlobals {
 public:
  EngineGlobals();
  ~EngineGlobals();
  EngineGlobals(const EngineGlobals&) = delete;
  EngineGlobals& operator=(const EngineGlobals&) = delete;
  GLOBAL::Global& Global() { return *m_global; }

 private:
  TempSettingsFolder m_folder;
  std::unique_ptr<GLOBAL::Global> m_global;
  UTIL::GlobalObjects m_list;
};

}  // namespace GL3D::TESTING

// Declares `var`, the test context at width x height, or ends the test: a skip with the reason on a developer's
// machine, a failure under CI.
#define KESTREL_REQUIRE_GL_CONTEXT(var, width, height)                        \
  ::GL3D::OffscreenContext* var = ::GL3D::TESTING::GetContext(width, height); \
  KESTREL_REQUIRE(var != nullptr, ::GL3D::TESTING::ContextError())
