// The OpenGL document without windows: its model and undo manager, and the modified marker they drive.
#include <gtest/gtest.h>

#include "Lib3d/Ge3d/Polygon3d.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibMVGL/MVGLDoc.h"

namespace {

// A unit of the document's data (what its file holds), as the model layer records one.
class DataUnit : public UTIL::UndoUnit {
 public:
  void Undo() override {}
  void Redo() override {}
};

TEST(MVGLDoc, OwnsItsModelAndTheUndoManagerThatMarksItModified) {
  MVGL::MVGLDoc document;
  ASSERT_NE(document.GetModel(), nullptr);
  EXPECT_EQ(document.GetModel()->GetOwner(), &document);
  EXPECT_EQ(document.ModelIF_GetUndoMgr(), document.GetUndoMgr());
  EXPECT_EQ(document.GetUndoMgr()->GetDocument(), &document);
  document.SetTitleText(L"hall.ifc");
  EXPECT_FALSE(document.IsModified());
  // A facet of the display model is no change of the data: a regeneration makes it again.
  document.GetModel()->CreateFacet(
      {GE3D::Polygon3d({GE3D::Point3d(0, 0, 0), GE3D::Point3d(1, 0, 0), GE3D::Point3d(0, 1, 0)})});
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.GetTitleText(), CString(L"hall.ifc"));
  // A unit of the data marks it, and its undo takes the mark back.
  document.GetUndoMgr()->Add(new UTIL::UndoUnitMark());
  document.GetUndoMgr()->Add(new DataUnit());
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(document.GetTitleText(), CString(L"hall.ifc *"));
  document.GetUndoMgr()->Undo();
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.GetTitleText(), CString(L"hall.ifc"));
  // The step before it takes the facet back.
  EXPECT_FALSE(document.GetModel()->m_facets[0]->IsDeleted());
  document.GetUndoMgr()->Undo();
  EXPECT_TRUE(document.GetModel()->m_facets[0]->IsDeleted());
  EXPECT_FALSE(document.IsModified());
}

}  // namespace
