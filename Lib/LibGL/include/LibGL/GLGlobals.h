// The display engine's process-wide objects: the display settings, the capability probe, the pick shader's
// record, the glyph cache of the screen text and the counter of timer event ids, built and destroyed with the
// process's global objects.
#pragma once

#include <cstdint>

#include "Lib3d/Util/GlobalObjects.h"

namespace GL3D {

class Config;
class GLInfo;
class GLColorPickFBOShader;
class GlyphCache;

// Joins the objects at the rows kDisplayConfig, kGLInfo (the probe, the glyph cache, the timer ids) and
// kColorPickShader.
void JoinGlobalObjects(UTIL::GlobalObjects& list);

// The objects; each throws GE3D::Exception outside the lifetime of the global objects.
Config& GetConfig();
GLInfo& GetGLInfo();
GLColorPickFBOShader& GetColorPickShader();
GlyphCache& GetGlyphCache();

// The next event id of the view animations' and the snap manager's timers: 1234 first, then one more each call.
// User-interface thread only.
std::uintptr_t NextTimerEventId();

}  // namespace GL3D
