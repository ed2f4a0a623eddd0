// The capability probe over fake sources and over the offscreen context.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "LibGL/GLInfo.h"
#include "LibGL/Testing/GLTestSupport.h"

namespace {

// The fake source knows only the names in these two lists. An entry point the probe requires but
// that is absent here reads as unsupported, so the lists must follow the probe.
const char* const kFramebuffer[] = {"glCreateShader",         "glGenRenderbuffers",       "glBindRenderbuffer",
                                    "glRenderbufferStorage",  "glGenFramebuffers",        "glBindFramebuffer",
                                    "glFramebufferTexture2D", "glFramebufferRenderbuffer"};
const char* const kVertexBuffer[] = {"glGenBuffersARB",    "glBindBufferARB",    "glBufferDataARB",
                                     "glBufferSubDataARB", "glDeleteBuffersARB", "glGetBufferParameterivARB",
                                     "glMapBufferARB",     "glUnmapBufferARB"};

// Answers from fixed lists and counts what it was asked.
class FakeSource : public GL3D::GLCapabilitySourceIF {
 public:
  // The probe owns the source, so the count is kept outside through a pointer; the counter must
  // outlive the probe. The extension text is kept as a pointer too, which suits string literals.
  FakeSource(const char* extensions, std::set<std::string> entries, int* reads)
      : m_extensions(extensions), m_entries(std::move(entries)), m_reads(reads) {}
  // Only these reads are counted; questions about entry points are not.
  const char* GetExtensions() override {
    ++*m_reads;
    return m_extensions;
  }
  bool HasEntryPoint(const char* name) override { return m_entries.count(name) > 0; }

 private:
  const char* m_extensions;
  std::set<std::string> m_entries;
  int* m_reads;
};

std::set<std::string> Entries(bool framebuffer, bool vertexBuffer) {
  std::set<std::string> s;
  if (framebuffer) s.insert(std::begin(kFramebuffer), std::end(kFramebuffer));
  if (vertexBuffer) s.insert(std::begin(kVertexBuffer), std::end(kVertexBuffer));
  return s;
}

// With a null extension string the error column is ignored, because that case expects an assertion
// instead of a message.
struct ProbeCase {
  const char* name;
  const char* extensions;  // null: no extension string
  bool framebuffer;
  bool vertexBuffer;
  const wchar_t* error;  // null: supported
};

class GLInfoProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(GLInfoProbe, Answers) {
  const ProbeCase& c = GetParam();
  int reads = 0;
  GL3D::GLInfo info(std::make_unique<FakeSource>(c.extensions, Entries(c.framebuffer, c.vertexBuffer), &reads));
  if (!c.extensions) {
    // Without an extension string the probe fails before it counts as read, so the second call
    // asks the source again and the count reaches 2.
    EXPECT_THROW(info.CheckSupport(), EXCEPTION::ExceptionAssert) << c.name;
    EXPECT_FALSE(info.m_bRead);
    EXPECT_THROW(info.CheckSupport(), EXCEPTION::ExceptionAssert) << c.name;  // probes again
    EXPECT_EQ(2, reads);
    return;
  }
  if (c.error) {
    // Caught by hand instead of with EXPECT_THROW, because the message has to match as well as the
    // type.
    try {
      info.CheckSupport();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const GE3D::Exception& e) {
      EXPECT_EQ(CString(c.error), e.m_msg) << c.name;
    }
  } else {
    EXPECT_NO_THROW(info.CheckSupport()) << c.name;
  }
  // Holds after an unsupported result too: a completed probe is remembered whatever it found.
  EXPECT_TRUE(info.m_bRead);
  EXPECT_NO_FATAL_FAILURE({
    try {
      // In the unsupported cases this call may throw again; that is swallowed, as only the number
      // of reads matters here.
      info.CheckSupport();
    } catch (const GE3D::Exception&) {
    }
  });
  EXPECT_EQ(1, reads) << c.name << ": a second CheckSupport reads nothing";
}

// Compared letter for letter with the exception's message, so a change of wording there has to be
// made here too.
const wchar_t* const kNoFBO = L"The GPU does not suport the OpenGL FBO.";
const wchar_t* const kNoVBO = L"The GPU does not suport the OpenGL VBO.";

// Vertex buffers need both the extension word and the entry points; framebuffers pass on entry
// points alone, as the first case names no framebuffer extension. The word ending in X catches a
// plain substring search.
INSTANTIATE_TEST_SUITE_P(
    Sources, GLInfoProbe,
    ::testing::Values(
        ProbeCase{"all present", "GL_EXT_foo GL_ARB_vertex_buffer_object GL_EXT_bar", true, true, nullptr},
        ProbeCase{"vertex buffers without framebuffers", "GL_ARB_vertex_buffer_object", false, true, kNoFBO},
        ProbeCase{"framebuffers without the extension word", "GL_EXT_foo", true, true, kNoVBO},
        ProbeCase{"a longer word", "GL_ARB_vertex_buffer_objectX", true, true, kNoVBO},
        ProbeCase{"the word without entry points", "GL_ARB_vertex_buffer_object", true, false, kNoVBO},
        ProbeCase{"no extension string", nullptr, true, true, nullptr}));

TEST(GLInfoProbeOffscreen, TheSoftwareRendererHasBoth) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 16, 16);
  // Built without a source of its own, so the answers come from the real context, which the macro
  // must have provided first.
  GL3D::GLInfo info;
  EXPECT_NO_THROW(info.CheckSupport()) << context->GetRenderer();
  EXPECT_TRUE(info.m_bFBO);
  EXPECT_TRUE(info.m_bVBO);
  EXPECT_GT(info.m_extensions.size(), 10u);
}

}  // namespace
