// The analysis commands of the Misc tables.
#include "App/VelaCommandAnalysis.h"

#include "App/CollisionDetection.h"
#include "App/DlgCollisionDetection.h"
#include "App/MeshStatistics.h"

void RunCollisionDetection() {
  DlgCollisionDetection dialog;
  if (dialog.DoModal() != wxID_OK) return;
  const std::vector<CString> types1 = dialog.GetResult1();
  const std::vector<CString> types2 = dialog.GetResult2();
  ShowCollisions(CollisionDetection::Detect(types1, types2));
}

int VelaCommandCollisionDetection::QueryEnd() {
  RunCollisionDetection();
  return 0;
}

int VelaCommandDebugShowInforAbout3DMeshes::QueryEnd() {
  _CmdShowInforAbout3DMeshes();
  return 0;
}
