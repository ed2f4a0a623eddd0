// The display engine's global objects.
#include "LibGL/GLGlobals.h"

#include "GlyphCache.h"
#include "LibGL/Config.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLInfo.h"

namespace GL3D {
namespace {

constinit UTIL::GlobalInstance<Config> g_config;
constinit UTIL::GlobalInstance<GLInfo> g_glInfo;
constinit UTIL::GlobalInstance<GLColorPickFBOShader> g_pickShader;
constinit UTIL::GlobalInstance<GlyphCache> g_glyphs;

struct TimerIds {
  std::uintptr_t next = 1234;
};
constinit UTIL::GlobalInstance<TimerIds> g_timerIds;

}  // namespace

void JoinGlobalObjects(UTIL::GlobalObjects& list) {
  g_config.Join(list, UTIL::GlobalRow::kDisplayConfig, "GL3D::Config");
  g_glInfo.Join(list, UTIL::GlobalRow::kGLInfo, "GL3D::GLInfo");
  g_glyphs.Join(list, UTIL::GlobalRow::kGLInfo, "GL3D::GlyphCache");
  g_timerIds.Join(list, UTIL::GlobalRow::kGLInfo, "GL3D::TimerIds");
  // The record only: its GL objects die with their context; a later buffer deletes what is still named.
  g_pickShader.Join(list, UTIL::GlobalRow::kColorPickShader, "GL3D::GLColorPickFBOShader");
}

Config& GetConfig() { return g_config.Get(); }
GLInfo& GetGLInfo() { return g_glInfo.Get(); }
GLColorPickFBOShader& GetColorPickShader() { return g_pickShader.Get(); }
GlyphCache& GetGlyphCache() { return g_glyphs.Get(); }
std::uintptr_t NextTimerEventId() { return g_timerIds.Get().next++; }

}  // namespace GL3D
