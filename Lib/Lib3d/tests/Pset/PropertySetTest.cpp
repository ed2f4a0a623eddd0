// The typed value tree: ownership, parent links, null sets, and the kinds told apart by dynamic type.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../Ge3d/TestSupport.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"

namespace {

// An integer property that notes when it is deleted.
class NotingProperty : public PSET::PropertyInt {
 public:
  // The id becomes the int property's value, so one number both identifies the object and is what
  // the destructor logs.
  NotingProperty(std::vector<int>& log, int id) : PSET::PropertyInt(nullptr, L"n", id), m_log(log) {}
  // The base part is still alive while this body runs, so m_value can be read here. The log is
  // held by reference and has to outlive every property that writes to it.
  ~NotingProperty() override { m_log.push_back(m_value); }

 private:
  std::vector<int>& m_log;
};

TEST(PropertySet, OwnsItsChildrenAndIsTheirParent) {
  std::vector<int> deleted;
  auto* a = new NotingProperty(deleted, 1);
  auto* b = new NotingProperty(deleted, 2);
  auto* c = new NotingProperty(deleted, 3);
  int source = 0;
  // The set takes over the three raw pointers. The address of source is only compared later, as
  // the value kept in m_pData.
  auto* set = new PSET::PropertySet(&source, L"set", {a, b, c});
  EXPECT_FALSE(set->IsNull());
  EXPECT_EQ(set->m_pData, &source);
  EXPECT_EQ(set->m_name, CString(L"set"));
  // The children were built without a parent being named, so this link can only come from the
  // set's constructor.
  for (PSET::Property* child : set->GetProperties()) EXPECT_EQ(child->m_pParent, set);
  // After this line a, b and c dangle along with set; only the log may still be looked at.
  delete set;
  // The order matters as well as the count: children go in list order, 1, 2, 3.
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
}

// A null entry may stand in the child list. The constructor has to pass over it when it sets
// parent links, and the destructor when it deletes, so that 1 and 2 on either side are both
// logged.
TEST(PropertySet, NullChildIsSkippedOnDeletion) {
  std::vector<int> deleted;
  auto* set =
      new PSET::PropertySet(nullptr, L"set", {new NotingProperty(deleted, 1), nullptr, new NotingProperty(deleted, 2)});
  delete set;
  EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
}

TEST(PropertySet, DeletingTheRootDeletesTheWholeTree) {
  std::vector<int> deleted;
  // The aggregate owns 2 and 3 from here on, and becomes a child itself when root is built.
  auto* inner =
      new PSET::PropertyAggr(nullptr, L"Items(2)", {new NotingProperty(deleted, 2), new NotingProperty(deleted, 3)});
  auto* root = new PSET::PropertySet(nullptr, L"root", {new NotingProperty(deleted, 1), inner});
  EXPECT_EQ(inner->m_pParent, root);
  EXPECT_EQ(inner->GetProperties()[0]->m_pParent, inner);
  delete root;
  // The log shows a depth-first walk: child 1 of the root goes first, then the aggregate takes its
  // own 2 and 3 with it.
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
}

TEST(PropertySet, ChildrenTakenOutBelongToTheCaller) {
  std::vector<int> deleted;
  auto* set = new PSET::PropertySet(nullptr, L"set", {new NotingProperty(deleted, 1)});
  std::vector<PSET::Property*> taken;
  // GetProperties gives a reference to the set's own list, so the swap leaves the set empty and
  // its destructor finds nothing to delete. The swap does not touch the m_pParent of the property
  // taken out, so that link must not be followed once the set is gone.
  taken.swap(set->GetProperties());
  delete set;
  EXPECT_TRUE(deleted.empty());
  delete taken[0];
  EXPECT_EQ(deleted, (std::vector<int>{1}));
}

// Null and empty are different states. Leaving out the child list makes a null set, whose children
// may not be asked for; passing {} makes a set that is not null and has zero children.
TEST(PropertySet, ChildrenOfANullSetFail) {
  const PSET::PropertySet nullSet(nullptr, L"unset");
  EXPECT_TRUE(nullSet.IsNull());
  EXPECT_EQ(GE3DTEST::AssertExpression([&] { nullSet.GetProperties(); }), "!IsNull()");
  const PSET::PropertySet emptySet(nullptr, L"empty", {});
  EXPECT_FALSE(emptySet.IsNull());
  EXPECT_TRUE(emptySet.GetProperties().empty());
}

// A cast to PropertySet also succeeds for an aggregate, while the reverse cast fails. Code that
// treats the two differently must therefore test for PropertyAggr first.
TEST(PropertySet, AggregateIsSeenAsASet) {
  std::unique_ptr<PSET::Property> aggr(new PSET::PropertyAggr(nullptr, L"Items(0)", {}));
  EXPECT_NE(dynamic_cast<PSET::PropertySet*>(aggr.get()), nullptr);
  std::unique_ptr<PSET::Property> set(new PSET::PropertySet(nullptr, L"s", {}));
  EXPECT_EQ(dynamic_cast<PSET::PropertyAggr*>(set.get()), nullptr);
}

TEST(PropertyKinds, ConstructorsSetTheCommonFields) {
  int source = 0;
  // Without a value argument the property is null, and m_value still has a defined content, 0. A
  // reader has to ask IsNull to tell this from a real 0.
  const PSET::PropertyInt nullInt(&source, L"count");
  EXPECT_TRUE(nullInt.IsNull());
  EXPECT_EQ(nullInt.m_value, 0);
  EXPECT_EQ(nullInt.m_pData, &source);
  EXPECT_EQ(nullInt.m_pParent, nullptr);

  // A null name and a null text both turn into empty strings. The property is not null, because a
  // value argument was given; the two-argument form below is the one that makes a null string.
  const PSET::PropertyStr noName(nullptr, nullptr, nullptr);
  EXPECT_TRUE(noName.m_name.IsEmpty());
  EXPECT_TRUE(noName.m_value.IsEmpty());
  EXPECT_FALSE(noName.IsNull());
  const PSET::PropertyStr nullStr(nullptr, L"label");
  EXPECT_TRUE(nullStr.IsNull());

  // Here the null state is passed explicitly as the third argument, ahead of the value, so 0.0
  // does not count as a set value.
  const PSET::PropertyReal nullReal(nullptr, L"r", true, 0.0);
  EXPECT_TRUE(nullReal.IsNull());
  // The value 2 comes back unchanged, so a logical is not reduced to true or false.
  const PSET::PropertyLogical logical(nullptr, L"l", 2);
  EXPECT_EQ(logical.GetValue(), 2);
  const PSET::PropertyBool flag(nullptr, L"b", true);
  EXPECT_FALSE(flag.IsNull());
  EXPECT_TRUE(flag.GetValue());

  // The first list holds the chosen values and the second the permitted items, so the sizes
  // differ: 2 and 3.
  const PSET::PropertyEnum en(nullptr, L"e", {L"A", L"B"}, {L"A", L"B", L"C"});
  EXPECT_EQ(en.m_values.size(), 2u);
  EXPECT_EQ(en.m_items[2], CString(L"C"));

  const PSET::PropertyPtr ptr(nullptr, L"p", &source);
  EXPECT_EQ(ptr.GetValue(), &source);
}

// One property of each of eight kinds goes through four casts, and each cast must match exactly
// once. If unsigned, colour or date-time properties derived from PropertyInt, ints would exceed 1;
// a shared base between the 2d and 3d kinds would show up the same way.
TEST(PropertyKinds, KindsAreToldApartByDynamicType) {
  std::vector<std::unique_ptr<PSET::Property>> props;
  props.emplace_back(new PSET::PropertyInt(nullptr, L"i", 1));
  props.emplace_back(new PSET::PropertyUInt(nullptr, L"u", 1));
  props.emplace_back(new PSET::PropertyColor(nullptr, L"c", 0x00ff0000));
  props.emplace_back(new PSET::PropertyDateTime(nullptr, L"d", 86400));
  props.emplace_back(new PSET::PropertyPoint3d(nullptr, L"p3", GE3D::Point3d(1, 2, 3)));
  props.emplace_back(new PSET::PropertyPoint2d(nullptr, L"p2", GE3D::Point2d(1, 2)));
  props.emplace_back(new PSET::PropertyMatrix3d(nullptr, L"m3", GE3D::Matrix3d()));
  props.emplace_back(new PSET::PropertyMatrix2d(nullptr, L"m2", GE3D::Matrix2d()));
  int ints = 0, points3 = 0, points2 = 0, matrices = 0;
  for (const auto& p : props) {
    // The comparison gives a bool, which adds 1 for a match and 0 otherwise.
    ints += dynamic_cast<PSET::PropertyInt*>(p.get()) != nullptr;
    points3 += dynamic_cast<PSET::PropertyPoint3d*>(p.get()) != nullptr;
    points2 += dynamic_cast<PSET::PropertyPoint2d*>(p.get()) != nullptr;
    matrices += dynamic_cast<PSET::PropertyMatrix3d*>(p.get()) != nullptr;
  }
  EXPECT_EQ(ints, 1);
  EXPECT_EQ(points3, 1);
  EXPECT_EQ(points2, 1);
  EXPECT_EQ(matrices, 1);
}

TEST(PropertyKinds, PointPropertyHeldByASetGoesWithTheSet) {
  auto* point = new PSET::PropertyPoint3d(nullptr, L"pt", GE3D::Point3d(1, 2, 3));
  // Only the set is held by a smart pointer. Putting point in one too would delete it twice.
  std::unique_ptr<PSET::PropertySet> set(new PSET::PropertySet(nullptr, L"s", {point}));
  PSET::Property* child = set->GetProperties()[0];
  EXPECT_EQ(dynamic_cast<PSET::PropertyPoint2d*>(child), nullptr);
  ASSERT_NE(dynamic_cast<PSET::PropertyPoint3d*>(child), nullptr);
  EXPECT_EQ(dynamic_cast<PSET::PropertyPoint3d*>(child)->m_value.z, 3);
  EXPECT_EQ(child->m_pParent, set.get());
  // The set deletes the point property; the leak checker of the test run reports it otherwise.
}

TEST(PropertySet, RealSetListsNamedValuesInOrder) {
  std::unique_ptr<PSET::PropertySet> set(PSET::NewRealSet(L"s", {{L"a", 1.5}, {L"b", -2}}));
  ASSERT_EQ(set->GetProperties().size(), 2u);
  // Index 1 is the second pair given, so the name and value checks below also prove the order.
  const auto* b = dynamic_cast<const PSET::PropertyReal*>(set->GetProperties()[1]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_name, CString(L"b"));
  EXPECT_EQ(b->m_value, -2);
  EXPECT_EQ(b->m_pData, nullptr);
  EXPECT_FALSE(b->IsNull());
}

}  // namespace
