// The OpenGL document without windows: its model and undo manager, and the modified marker they drive.
#include <gtest/gtest.h>

#include "Lib3d/Ge3d/Polygon3d.h"
#include "LibMVGL/MVGLDoc.h"

namespace {

TEST(MVGLDoc, OwnsItsModelAndTheUndoManagerThatMarksItModified) {
  MVGL::MVGLDoc document;
  ASSERT_NE(document.GetModel(), nullptr);
  EXPECT_EQ(document.GetModel()->GetOwner(), &document);
  EXPECT_EQ(document.ModelIF_GetUndoMgr(), document.GetUndoMgr());
  EXPECT_EQ(document.GetUndoMgr()->GetDocument(), &document);
  document.SetTitleText(L"hall.ifc");
  EXPECT_FALSE(document.IsModified());
  document.GetModel()->CreateFacet(
      {GE3D::Polygon3d({GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)})});
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(document.GetTitleText(), CString(L"hall.ifc *"));
  document.GetUndoMgr()->Undo();
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.GetTitleText(), CString(L"hall.ifc"));
  EXPECT_TRUE(document.GetModel()->m_facets[0]->IsDeleted());
}

}  // namespace
