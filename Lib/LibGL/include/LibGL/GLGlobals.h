// The display engine's process-wide objects: the display settings, the capability probe and the pick shader's
// record, built and destroyed with the process's global objects.
#pragma once

#include "Lib3d/Util/GlobalObjects.h"

namespace GL3D {

class Config;
class GLInfo;
class GLColorPickFBOShader;

// Joins the three objects at the rows kDisplayConfig, kGLInfo and kColorPickShader.
void JoinGlobalObjects(UTIL::GlobalObjects& list);

// The objects; each throws GE3D::Exception outside the lifetime of the global objects.
Config& GetConfig();
GLInfo& GetGLInfo();
GLColorPickFBOShader& GetColorPickShader();

}  // namespace GL3D
