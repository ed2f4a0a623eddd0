// Rectangle selection and the window zoom.
#include "App/VelaCommandWindowZoom.h"

#include "App/VelaAppAccess.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/CommandMgrIFView.h"

// Takes two points as the corners of a rectangle, refusing a second point that spans none with the
// first, and zooms the view to a pair of such points.
VelaCommandSelRectA::VelaCommandSelRectA()
    : m_first(std::make_unique<COMMAND::QueryPoint3d>(this, nullptr, L"Input first point.")),
      m_second(new COMMAND::QueryPoint3d(this, m_first.get(), L"Input second point.")) {}

VelaCommandSelRectA::~VelaCommandSelRectA() = default;

int VelaCommandSelRectA::SetQueryPoint3d(COMMAND::QueryPoint3d* query, const GE3D::Point3d& value,
                                         const std::vector<ABSTRUCT::OBJECT*>& picked) {
  // The first point has nothing to be compared with, so it goes straight to the base class.
  if (query == m_second) {
    const GE3D::Point3d& first = m_first->GetValue();
    if (!GE3D::Line3d::SanityCheck(first, value) || !m_pCommandMgr->GetView()->IsWindowRect(first, value)) {
      m_pCommandMgr->GetFrame()->PrintMessage(GetVelaMsg(L"COMMAND_SPECIFY_OTHER"));
      // Returning before the base call means a refused point is never passed on to it.
      return kRefused;
    }
  }
  return VelaCommandDispA::SetQueryPoint3d(query, value, picked);
}

int VelaCommandWindowZoom::QueryEnd() {
  // The points come from the query chain, so the first two queries must both be point queries, in
  // that order.
  auto* q1 = dynamic_cast<COMMAND::QueryPoint3d*>(GetFirstQuery());
  GE3D_ASSERT(q1);
  auto* q2 = dynamic_cast<COMMAND::QueryPoint3d*>(q1->GetNext());
  GE3D_ASSERT(q2);
  m_pCommandMgr->GetView()->ZoomToPoints(q1->GetValue(), q2->GetValue());
  return 0;
}
