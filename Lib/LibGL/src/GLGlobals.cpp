// The display engine's global objects.
#include "LibGL/GLGlobals.h"

#include "LibGL/Config.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLInfo.h"

namespace GL3D {
namespace {

constinit UTIL::GlobalInstance<Config> g_config;
constinit UTIL::GlobalInstance<GLInfo> g_glInfo;
constinit UTIL::GlobalInstance<GLColorPickFBOShader> g_pickShader;

}  // namespace

void JoinGlobalObjects(UTIL::GlobalObjects& list) {
  g_config.Join(list, UTIL::GlobalRow::kDisplayConfig, "GL3D::Config");
  g_glInfo.Join(list, UTIL::GlobalRow::kGLInfo, "GL3D::GLInfo");
  // The record only: its GL objects die with their context; a later buffer deletes what is still named.
  g_pickShader.Join(list, UTIL::GlobalRow::kColorPickShader, "GL3D::GLColorPickFBOShader");
}

Config& GetConfig() { return g_config.Get(); }
GLInfo& GetGLInfo() { return g_glInfo.Get(); }
GLColorPickFBOShader& GetColorPickShader() { return g_pickShader.Get(); }

}  // namespace GL3D
