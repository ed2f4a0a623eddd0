// Holders of automation objects: empty without a factory, one object made through it, released once.
#include <gtest/gtest.h>

#include <vector>

#include "LibComServer/ComObject.h"

namespace {

using namespace LibComServer;

// The factory is a plain function pointer and can capture nothing, so what it records lives in
// globals that the test resets at its start.
std::vector<ComObjectKind> g_made;
int g_released = 0;

class RecordingObject : public ComObjectA {
 public:
  void Release() override { ++g_released; }
};

ComObjectA* MakeRecording(ComObjectKind kind, void*) {
  g_made.push_back(kind);
  return new RecordingObject();
}

TEST(ComHolder, StaysEmptyWithoutAFactoryAndMakesOneObjectWithIt) {
  g_made.clear();
  g_released = 0;
  {
    ComEditor editor;
    editor.ComCreate(nullptr);
    EXPECT_EQ(editor.ComGetObject(), nullptr);
    SetComObjectFactory(&MakeRecording);
    editor.ComCreate(nullptr);
    ComObjectA* made = editor.ComGetObject();
    ASSERT_NE(made, nullptr);
    // A second call keeps the object already held; a new one would also add another Editor to
    // g_made.
    editor.ComCreate(nullptr);
    EXPECT_EQ(editor.ComGetObject(), made);
    ComRheaView view;
    view.ComCreate(nullptr);
    EXPECT_EQ(view.ComGetComView(), view.ComGetObject());
    // The factory is withdrawn while both holders are alive. They release their objects at the
    // closing brace, before the counts are read.
    SetComObjectFactory(nullptr);
  }
  EXPECT_EQ(g_made, (std::vector<ComObjectKind>{ComObjectKind::Editor, ComObjectKind::RheaView}));
  EXPECT_EQ(g_released, 2);
}

}  // namespace
