// Tests of the embedded resources, the injectable resource source and GetText.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "GetTestResources.h"
#include "Lib3d/Util/MemoryResources.h"
#include "Lib3d/Util/Resources.h"

namespace {

// Looks resources up by type and id, first in the embedded tables and then with an in-memory
// source laid over them. SetUp registers the same table before each test, which works because
// registering a table again is harmless. The in-memory source is in force for as long as its
// object lives.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { UTIL::RegisterResources(GetTestResources()); }
};

TEST_F(ResourcesTest, GetTextReturnsTheEmbeddedFileExactly) {
  const CStringA first = UTIL::GetText(101);
  EXPECT_EQ(first.Find("<?xml"), 0);
  EXPECT_NE(first.Find("最初"), -1);
  // The last eight characters include the line break, so the end of the file is neither cut nor
  // extended.
  EXPECT_EQ(first.Right(8), CStringA("</Root>\n"));
  // Nothing of the next resource.
  EXPECT_EQ(first.Find("SECOND"), -1);
  EXPECT_EQ(UTIL::GetText(102), CStringA("<Root><Msg Name=\"SECOND\"/></Root>\n"));
}

TEST_F(ResourcesTest, ResourcesAreFoundByTypeAndId) {
  EXPECT_TRUE(UTIL::FindResource(L"BITMAP", 201).has_value());
  EXPECT_FALSE(UTIL::FindResource(L"XML", 201).has_value());
  EXPECT_EQ(UTIL::FindResource(L"BITMAP", 201)->size(), 11u);
}

TEST_F(ResourcesTest, MissingResourceFailsTheAssertion) {
  try {
    UTIL::GetText(999);
    FAIL() << "no exception";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(e.m_msg.Find(L"Expression=[hRs]"), -1);
  }
}

TEST_F(ResourcesTest, RegisteringATableTwiceIsHarmless) {
  EXPECT_NO_THROW(UTIL::RegisterResources(GetTestResources()));
  // The 17 characters before SECOND are the 6 of the root tag and the 11 up to the opening quote.
  EXPECT_EQ(UTIL::GetText(102).Find("SECOND"), 17);
}

TEST_F(ResourcesTest, ATableThatRepeatsAnIdIsRefused) {
  static const unsigned char kBytes[] = {'x', 0};
  static const UTIL::EmbeddedResource kClash[] = {{L"XML", 101, kBytes, 1, "clash.xml"}};
  // Id 101 of type XML is already taken by the registered table; the lookup below still gives the
  // first text.
  EXPECT_THROW(UTIL::RegisterResources(kClash), EXCEPTION::ExceptionAssert);
  EXPECT_EQ(UTIL::GetText(101).Find("<?xml"), 0);
}

TEST_F(ResourcesTest, MemoryResourcesOverrideAndFallBack) {
  {
    UTIL::MemoryResources memory;
    memory.AddText(101, "<Root/>");
    memory.AddText(4004, "<Root><Dlg/></Root>");
    // Hiding makes the embedded 102 look missing, while 201, which is not touched, still falls
    // through.
    memory.Hide(L"XML", 102);
    EXPECT_EQ(UTIL::GetText(101), CStringA("<Root/>"));
    EXPECT_EQ(UTIL::GetText(4004), CStringA("<Root><Dlg/></Root>"));
    EXPECT_THROW(UTIL::GetText(102), EXCEPTION::ExceptionAssert);
    EXPECT_TRUE(UTIL::FindResource(L"BITMAP", 201).has_value());
  }
  EXPECT_EQ(UTIL::GetText(101).Find("<?xml"), 0);
  EXPECT_THROW(UTIL::GetText(4004), EXCEPTION::ExceptionAssert);
}

TEST_F(ResourcesTest, TextEndsAtTheFirstZeroByte) {
  UTIL::MemoryResources memory;
  // The length 16 is 7 characters, the zero byte and 8 more, which keeps the tail in the stored
  // data.
  memory.AddText(7, std::string("<Root/>\0trailing", 16));
  EXPECT_EQ(UTIL::GetText(7), CStringA("<Root/>"));
}

}  // namespace
