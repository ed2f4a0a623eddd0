// The records the solid-model interfaces pass: what a default record holds.
#include <gtest/gtest.h>

#include "Solid/SolidA.h"

namespace {

TEST(SolidRecords, StartEmpty) {
  const LIBSOLIDIF::SolidA::SectionFace section;
  EXPECT_TRUE(section.vertices.empty() && section.normals.empty() && section.edgeCounts.empty() &&
              section.edgeVertices.empty());
  const LIBSOLIDIF::SolidA::RayHit hit;
  EXPECT_EQ(nullptr, hit.face);
  // No solid computes global properties: the record holds four zeros.
  const LIBSOLIDIF::SolidA::GProps props;
  EXPECT_EQ(0.0, props.m_value0);
  EXPECT_EQ(0.0, props.m_value1);
  EXPECT_EQ(0.0, props.m_value2);
  EXPECT_EQ(0.0, props.m_value3);
}

}  // namespace
