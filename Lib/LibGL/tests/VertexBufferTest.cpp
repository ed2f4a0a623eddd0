// Vertex buffers in the offscreen context: upload at the first bind, shared names, one deletion at the end.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "LibGL/Model.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/VertexBuffer.h"

namespace {

using GE3D::Point3d;

TEST(VertexBufferOffscreen, UploadsAtTheFirstBindAndDeletesOnceAfterTheLastOwner) {
  // Built before the context is current, as documents and the mesher do.
  auto model = std::make_unique<GL3D::Model>(nullptr);
  GL3D::Facet* f = model->CreateFacetFromTriangles({{Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0)}});
  EXPECT_EQ(0u, f->m_vboVertex.GetName());
  KESTREL_REQUIRE_GL_CONTEXT(context, 16, 16);
  GL3D::Facet* copy = model->CopyFacet(*f);
  ASSERT_TRUE(f->m_vboVertex.Bind());
  const GLuint name = f->m_vboVertex.GetName();
  ASSERT_NE(0u, name);
  EXPECT_TRUE(glIsBufferARB(name));
  GLint size = 0;
  glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &size);
  EXPECT_EQ(36, size);
  ASSERT_TRUE(copy->m_vboVertex.Bind());
  EXPECT_EQ(name, copy->m_vboVertex.GetName());  // the copy binds the same name
  GLint bound = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
  EXPECT_EQ(static_cast<GLint>(name), bound);
  ASSERT_TRUE(f->m_vboNormal.Bind());
  const GLuint normalName = f->m_vboNormal.GetName();
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);

  model.reset();  // both owners go
  GL3D::ReleaseVertexBuffers();
  EXPECT_FALSE(glIsBufferARB(name));
  EXPECT_FALSE(glIsBufferARB(normalName));
}

TEST(VertexBufferOffscreen, OneOwnerLeftKeepsTheName) {
  KESTREL_REQUIRE_GL_CONTEXT(context, 16, 16);
  GL3D::VertexBuffer a = GL3D::VertexBuffer::Create({1, 2, 3});
  GLuint name = 0;
  {
    GL3D::VertexBuffer b = a;
    ASSERT_TRUE(b.Bind());
    name = b.GetName();
  }
  GL3D::ReleaseVertexBuffers();
  EXPECT_TRUE(glIsBufferARB(name));
  a = GL3D::VertexBuffer();
  GL3D::ReleaseVertexBuffers();
  EXPECT_FALSE(glIsBufferARB(name));
}

}  // namespace
