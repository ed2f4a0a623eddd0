// The display engine's capability probe for tests of the visual data, answered from a fixed list.
#pragma once

#include <memory>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"

namespace APPTEST {

// The display engine's process-wide objects while the object lives (made inside a test context), with the
// capability probe answering from a fixed list: all present, or nothing.
class GLCapabilities {
 public:
  explicit GLCapabilities(bool supported) {
    GL3D::JoinGlobalObjects(m_list);
    m_list.Build();
    struct Source : GL3D::GLCapabilitySourceIF {
      bool supported;
      explicit Source(bool s) : supported(s) {}
      const char* GetExtensions() override { return supported ? "GL_ARB_vertex_buffer_object" : ""; }
      bool HasEntryPoint(const char*) override { return supported; }
    };
    GL3D::GetGLInfo().SetSource(std::make_unique<Source>(supported));
    // As a view's first frame does: the device is probed.
    try {
      GL3D::GetGLInfo().CheckSupport();
    } catch (const GE3D::Exception&) {
    }
  }
  ~GLCapabilities() { m_list.Release(); }

 private:
  UTIL::GlobalObjects m_list;
};

}  // namespace APPTEST
