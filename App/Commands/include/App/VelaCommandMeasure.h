// Measuring in the 3D views by picked points: the coordinates of one point ("_CmdViewID"), the distance of two
// ("_CmdViewDist") and the angle at a vertex between two legs ("_CmdViewAngle"). Each prints one message of
// the current language to the command pane, its numbers in the C locale.
#pragma once

#include <memory>

#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibCommand/QueryKinds.h"
#include "LibPlatform/CString.h"

// The texts of the three results, from the messages of the current language: the point with 4 decimals;
// the two points and the distance with 4 decimals; the three points and the angle at p2 in whole degrees.
// A leg of the angle shorter than the point tolerance is refused with "The points must differ."
VELA_EXPORT CString MeasureIDText(const GE3D::Point3d& p1);
VELA_EXPORT CString MeasureDistText(const GE3D::Point3d& p1, const GE3D::Point3d& p2);
VELA_EXPORT CString MeasureAngleText(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3);
// The angle at p2 between the legs to p1 and p3, in radians (0 to pi); legs on one line give 0 or pi.
VELA_EXPORT double MeasureAngle(const GE3D::Point3d& p1, const GE3D::Point3d& p2, const GE3D::Point3d& p3);

// "_CmdViewID" ("Input point."): the coordinates of the point.
class VELA_EXPORT VelaCommandMeasureID : public VelaCommandMeasureA {
 public:
  VelaCommandMeasureID();
  COMMAND::Query* GetFirstQuery() override { return m_point.get(); }
  int QueryEnd() override;

 private:
  std::unique_ptr<COMMAND::QueryPoint3d> m_point;
};

// "_CmdViewDist" ("Input first point.", "Input second point."): the distance of the two points; while the second
// is asked, the first is the base point and a rubber band runs from it to the cursor.
class VELA_EXPORT VelaCommandMeasureDist : public VelaCommandMeasureA {
 public:
  VelaCommandMeasureDist();
  COMMAND::Query* GetFirstQuery() override { return m_first.get(); }
  const GE3D::Point3d* GetBasePoint() override;
  int QueryEnd() override;

 private:
  std::unique_ptr<COMMAND::QueryPoint3d> m_first;
  COMMAND::QueryPoint3d* m_second;  // owned by the chain of m_first
};

// "_CmdViewAngle" ("Input first point.", "Input second point.", "Input third point."): the angle at the second
// point. While the third is asked the rubber bands run from the second point to the cursor and to the first.
class VELA_EXPORT VelaCommandMeasureAngle : public VelaCommandMeasureA {
 public:
  VelaCommandMeasureAngle();
  COMMAND::Query* GetFirstQuery() override { return m_first.get(); }
  void UpdatePreview(COMMAND::QueryPoint3d* query) override;
  const GE3D::Point3d* GetBasePoint() override;
  int QueryEnd() override;

 private:
  std::unique_ptr<COMMAND::QueryPoint3d> m_first;
  COMMAND::QueryPoint3d* m_second;  // owned by the chain of m_first
  COMMAND::QueryPoint3d* m_third;   // owned by the chain of m_first
};
