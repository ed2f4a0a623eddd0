// The capability probe over GLEW's loaded entry points and the extension string.
#include "LibGL/GLInfo.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GLApi.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"

namespace GL3D {
namespace {

// Answers whether the driver offers the framebuffer and vertex buffer functions that drawing
// needs. CheckSupport has Read question a capability source once, caches the two flags and throws
// when either is false. The default source looks at GLEW's pointer variables and the GL_EXTENSIONS
// string, so glewInit must have run with a current context before the first check. SetSource drops
// the cached answers.
struct EntryPoint {
  const char* name;
  // The address of GLEW's variable, not its value: the table may be filled before glewInit, and a
  // lookup still sees the pointer loaded later.
  const void* const* pointer;  // GLEW's variable for the entry point
};

// GLEW's pointer variables of the entry points the probe asks about.
const EntryPoint kEntryPoints[] = {
    {"glCreateShader", reinterpret_cast<const void* const*>(&__glewCreateShader)},
    {"glGenRenderbuffers", reinterpret_cast<const void* const*>(&__glewGenRenderbuffers)},
    {"glBindRenderbuffer", reinterpret_cast<const void* const*>(&__glewBindRenderbuffer)},
    {"glRenderbufferStorage", reinterpret_cast<const void* const*>(&__glewRenderbufferStorage)},
    {"glGenFramebuffers", reinterpret_cast<const void* const*>(&__glewGenFramebuffers)},
    {"glBindFramebuffer", reinterpret_cast<const void* const*>(&__glewBindFramebuffer)},
    {"glFramebufferTexture2D", reinterpret_cast<const void* const*>(&__glewFramebufferTexture2D)},
    {"glFramebufferRenderbuffer", reinterpret_cast<const void* const*>(&__glewFramebufferRenderbuffer)},
    {"glGenBuffersARB", reinterpret_cast<const void* const*>(&__glewGenBuffersARB)},
    {"glBindBufferARB", reinterpret_cast<const void* const*>(&__glewBindBufferARB)},
    {"glBufferDataARB", reinterpret_cast<const void* const*>(&__glewBufferDataARB)},
    {"glBufferSubDataARB", reinterpret_cast<const void* const*>(&__glewBufferSubDataARB)},
    {"glDeleteBuffersARB", reinterpret_cast<const void* const*>(&__glewDeleteBuffersARB)},
    {"glGetBufferParameterivARB", reinterpret_cast<const void* const*>(&__glewGetBufferParameterivARB)},
    {"glMapBufferARB", reinterpret_cast<const void* const*>(&__glewMapBufferARB)},
    {"glUnmapBufferARB", reinterpret_cast<const void* const*>(&__glewUnmapBufferARB)},
};

class GLSource : public GLCapabilitySourceIF {
 public:
  const char* GetExtensions() override { return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)); }
  // A name that is not in the table counts as missing, so a name added to the lists below needs a
  // row above as well.
  bool HasEntryPoint(const char* name) override {
    for (const EntryPoint& e : kEntryPoints) {
      if (std::strcmp(e.name, name) == 0) return *e.pointer != nullptr;
    }
    return false;
  }
};

const char* const kFramebufferNames[] = {"glCreateShader",         "glGenRenderbuffers",       "glBindRenderbuffer",
                                         "glRenderbufferStorage",  "glGenFramebuffers",        "glBindFramebuffer",
                                         "glFramebufferTexture2D", "glFramebufferRenderbuffer"};
const char* const kVertexBufferNames[] = {"glGenBuffersARB",    "glBindBufferARB",    "glBufferDataARB",
                                          "glBufferSubDataARB", "glDeleteBuffersARB", "glGetBufferParameterivARB",
                                          "glMapBufferARB",     "glUnmapBufferARB"};

// All found, looked up in order and stopping at the first missing one.
template <size_t N>
bool AllFound(GLCapabilitySourceIF& source, const char* const (&names)[N]) {
  return std::all_of(std::begin(names), std::end(names), [&](const char* n) { return source.HasEntryPoint(n); });
}

}  // namespace

std::unique_ptr<GLCapabilitySourceIF> MakeGLCapabilitySource() { return std::make_unique<GLSource>(); }

// A null source stands for the real GL one, here and in SetSource.
GLInfo::GLInfo(std::unique_ptr<GLCapabilitySourceIF> source)
    : m_source(source ? std::move(source) : MakeGLCapabilitySource()) {}

GLInfo::~GLInfo() = default;

void GLInfo::Read() {
  const char* str = m_source->GetExtensions();
  GE3D_ASSERT_AT(str != nullptr, L"str", L"", L"Read");
  m_extensions.clear();
  // A null pointer must not reach this constructor; glGetString returns null when no context is
  // current.
  const std::string text(str);
  size_t start = 0;
  // Splits at single spaces: "A B" gives "A" and "B", while "A " gives "A" and an empty entry,
  // which matches no extension name.
  for (;;) {
    const size_t end = text.find(' ', start);
    m_extensions.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  m_bFBO = AllFound(*m_source, kFramebufferNames);
  // Whole names are compared, so a longer extension name that merely contains this one does not
  // count. Vertex buffers need both the extension and the entry points; framebuffers are judged by
  // entry points alone.
  m_bVBO = std::find(m_extensions.begin(), m_extensions.end(), "GL_ARB_vertex_buffer_object") != m_extensions.end() &&
           AllFound(*m_source, kVertexBufferNames);
}

void GLInfo::SetSource(std::unique_ptr<GLCapabilitySourceIF> source) {
  m_source = source ? std::move(source) : MakeGLCapabilitySource();
  m_bRead = false;
  m_bFBO = false;
  m_bVBO = false;
  m_extensions.clear();
}

void GLInfo::CheckSupport() {
  // The flag is set after Read returns, so a probe that throws is tried again on the next call,
  // while a finished one is not repeated even if support was lacking.
  if (!m_bRead) {
    Read();
    m_bRead = true;
  }
  if (!m_bFBO) throw GE3D::Exception(L"The GPU does not suport the OpenGL FBO.");
  if (!m_bVBO) throw GE3D::Exception(L"The GPU does not suport the OpenGL VBO.");
}

}  // namespace GL3D
