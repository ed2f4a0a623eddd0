// The one way an edit changes the current IFC model.
#include "App/VelaModelChange.h"

#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "LibIFC/EditRules.h"

void ChangeModel(const VelaModelEdit& edit) {
  STPIF::STPHelper* model = GetSTPHelper();
  if (edit.check) edit.check();
  RunCmdUndoMark();
  const std::vector<STPIF::Instance*> changed = edit.write();
  // What depends on the changed instances is read from the model as the writes left it.
  const std::vector<STPIF::Instance*> products = LIBIFC::DependentProducts(model).Of(changed);
  if (!products.empty()) MeshProductsAgain(products);
  if (!changed.empty()) UpdateTreeNodeCaptions(changed);
  if (VelaMVDoc* doc = GetActiveVelaMVDoc()) {
    doc->UpdateAllViews();
    doc->Modify(true);
  }
}

void MeshProductsAgain(const std::vector<STPIF::Instance*>& products) {
  if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->CreateVisualData(products);
}
