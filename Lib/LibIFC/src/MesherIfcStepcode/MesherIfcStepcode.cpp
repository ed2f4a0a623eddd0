// The mesher's set-up: settings, type lists, the item-to-shape map, the error log with its handler list, and
// the result records.
#include "LibIFC/MesherIfcStepcode.h"

#include <Standard_Failure.hxx>
#include <cstring>
#include <memory>
#include <string>

#include "ErrorMessage.h"
#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValReal.h"
#include "LibIFC/Exception.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "Solid/SolidA.h"

namespace LIBIFC {

MesherIfcStepcodeResultA::~MesherIfcStepcodeResultA() = default;

void DeleteMesherResults(std::vector<MesherIfcStepcodeResultA*>& results) {
  for (MesherIfcStepcodeResultA* record : results) {
    if (auto* solid = dynamic_cast<MesherIfcStepcodeResultSolid*>(record)) delete solid->solid;
    delete record;
  }
  results.clear();
}

MesherIfcStepcode::Error::Error(const CString& message, const STPIF::Instance* instance)
    : GE3D::Exception(FormatErrorMessage(message, instance)) {}

MesherIfcStepcode::MesherIfcStepcode(STPIF::STPHelper* model, bool parallel, UTIL::LoggerIF* logger,
                                     UTIL::ProgressBarIF1* progress)
    : m_imp(new Imp(this, model, parallel, logger, progress)) {}

MesherIfcStepcode::~MesherIfcStepcode() { delete m_imp; }

std::vector<MesherIfcStepcodeResultA*> MesherIfcStepcode::CreateMeshInstances(
    const std::vector<STPIF::Instance*>& products) {
  return m_imp->CreateMeshInstances(products);
}

MesherIfcStepcode::RunFigures MesherIfcStepcode::GetRunFigures() const {
  RunFigures figures;
  figures.items = m_imp->m_runItemCount;
  figures.shapes = m_imp->m_runShapeCount;
  figures.threads = m_imp->GetItemThreadCount();
  return figures;
}

MesherIfcStepcode::Imp::Imp(MesherIfcStepcode* owner, STPIF::STPHelper* model, bool parallel, UTIL::LoggerIF* logger,
                            UTIL::ProgressBarIF1* progress)
    : UTIL::ProgressBar1(progress),
      UTIL::LoggerUtil(logger),
      UTIL::Parallel<STPIF::Instance*>(parallel, progress),
      m_owner(owner),
      m_stpHelper(model),
      m_common(nullptr),
      m_interop(nullptr),
      m_hollowProfileTypes{names::kIfcArbitraryProfileDefWithVoids, names::kIfcCircleHollowProfileDef,
                           names::kIfcRectangleHollowProfileDef},
      m_skipItemTypes{names::kIfcCartesianPoint,
                      names::kIfcDirection,
                      names::kIfcAxis2Placement3D,
                      names::kIfcPolyline,
                      names::kIfcAxis2Placement2D,
                      names::kIfcPlane,
                      names::kIfcCompositeCurve,
                      names::kIfcCompositeCurveSegment,
                      names::kIfcCircle,
                      names::kIfcTrimmedCurve,
                      names::kIfcAxis1Placement,
                      names::kIfcVector,
                      names::kIfcLine,
                      names::kIfcBoundingBox,
                      names::kIfcCartesianTransformationOperator3D,
                      names::kIfc2DCompositeCurve,
                      names::kIfcCartesianTransformationOperator2D,
                      names::kIfcCartesianTransformationOperator3DnonUniform,
                      names::kIfcCartesianTransformationOperator2DnonUniform,
                      names::kIfcFillAreaStyleHatching,
                      names::kIfcBooleanResult} {
  // A Cancel stops the workers between items, not only between passes.
  m_bStopOnCancel = true;
  m_config.m_gridCircleRad = GetSysValReal(L"IFCMesherSettings_GridCircleRad");
  m_config.m_vectorizeInterval = GetSysValReal(L"IFCMesherSettings_VectorizeInterval");
  auto common = std::make_unique<LIBIFCCommon>(model);
  auto interop = std::make_unique<IfcGe3dInterop>(common.get());
  interop->ReadUnits();
  m_common = common.release();
  m_interop = interop.release();
}

MesherIfcStepcode::Imp::~Imp() {
  delete m_interop;
  delete m_common;
  DeleteResults();
}

void MesherIfcStepcode::Imp::DeleteResults() {
  // Records of a run whose list was never handed out (a run that failed): nobody else will delete them.
  DeleteMesherResults(m_results);
}

double MesherIfcStepcode::Imp::GetSysValReal(const CString& name) {
  return GLOBAL::_GetSysVal<GLOBAL::SysValReal>(name)->GetValue();
}

void MesherIfcStepcode::Imp::StartRun() {
  const UTIL::CriticalSection::Guard lock(m_lock);
  DeleteResults();
  m_pendingMeshes.clear();
  m_errorLines.clear();
  m_errorLineSet.clear();
  m_mapIfcGeometricRepresentationItem_OccShapes.clear();
  m_runShapeCount = 0;
}

std::vector<MesherIfcStepcodeResultA*> MesherIfcStepcode::Imp::TakeResults() {
  const UTIL::CriticalSection::Guard lock(m_lock);
  return std::exchange(m_results, {});
}

void MesherIfcStepcode::Imp::LogErrorLines() { LogList(m_errorLines); }

void MesherIfcStepcode::Imp::AddMapRepShape(STPIF::Instance* inst, const TopoDS_Shape& shape) {
  GE3D_ASSERT(!shape.IsNull());
  const UTIL::CriticalSection::Guard lock(m_lock);
  GE3D_ASSERT(m_mapIfcGeometricRepresentationItem_OccShapes.find(inst) ==
              m_mapIfcGeometricRepresentationItem_OccShapes.end());
  m_mapIfcGeometricRepresentationItem_OccShapes.emplace(inst, shape);
}

void MesherIfcStepcode::Imp::ReleaseMapRepShape(STPIF::Instance* inst) {
  const UTIL::CriticalSection::Guard lock(m_lock);
  const auto found = m_mapIfcGeometricRepresentationItem_OccShapes.find(inst);
  if (found != m_mapIfcGeometricRepresentationItem_OccShapes.end()) found->second.Nullify();
  m_itemPrisms.erase(inst);
}

void MesherIfcStepcode::Imp::ReleaseMapRepShapes() {
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_runShapeCount = m_mapIfcGeometricRepresentationItem_OccShapes.size();
  m_mapIfcGeometricRepresentationItem_OccShapes.clear();
}

TopoDS_Shape MesherIfcStepcode::Imp::FindMapRepShape(STPIF::Instance* inst) {
  const UTIL::CriticalSection::Guard lock(m_lock);
  const auto found = m_mapIfcGeometricRepresentationItem_OccShapes.find(inst);
  return found == m_mapIfcGeometricRepresentationItem_OccShapes.end() ? TopoDS_Shape() : found->second;
}

void MesherIfcStepcode::Imp::AddErrorLog(STPIF::Instance* instance, const CString& message) {
  CString line;
  line.Format(L"IFC Instance id=[%lld]. Entity Type=[%s]. Error=[%s]",
              static_cast<long long>(instance ? instance->GetId() : 0),
              instance ? instance->GetEntName().GetString() : L"", message.GetString());
  const UTIL::CriticalSection::Guard lock(m_lock);
  // The shape and the colour of an item both walk its references: a chain too deep fails both alike.
  if (m_errorLineSet.insert(line).second) m_errorLines.push_back(std::move(line));
}

bool MesherIfcStepcode::Imp::IsSkipItemType(const STPIF::Instance* item) const {
  const CString& name = item->GetEntName();
  for (const CString& type : m_skipItemTypes) {
    if (name.CompareNoCase(type) == 0) return true;
  }
  return false;
}

CString MesherIfcStepcode::Imp::ErrorText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const CString& text) {
    return text;
  } catch (const LIBIFC::Exception& e) {
    return e.m_msg;
  } catch (const LIBOPENCASCADE::OccHelper::Error& e) {
    return e.m_msg;
  } catch (const Standard_Failure& e) {
    // The geometry kernel's own texts name its functions: the line says what they mean for the item.
    const char* text = e.GetMessageString();
    if (text != nullptr && std::strstr(text, "zero norm") != nullptr) {
      return L"A direction or axis of it has no length.";
    }
    return L"Its geometry could not be built (the geometry kernel refused it).";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    // A failed check of the code's own assumptions: its expression means nothing to the reader of the line, its
    // message (when it has one) is written for them.
    const CString text(e.m_msg);
    const CString label = L"\r\nMessage=[";
    const int from = text.Find(label);
    if (from >= 0) {
      const int start = from + label.GetLength();
      const int end = text.Find(L"]", start);
      const CString message = text.Mid(start, (end >= 0 ? end : text.GetLength()) - start);
      if (!CString(message).Trim().IsEmpty()) return message;
    }
    return L"It could not be built: its data are not what this kind of item needs.";
  } catch (const EXCEPTION::ExceptionA& e) {
    if (CString(e.m_msg).Trim().IsEmpty()) return L"It could not be built.";
    return e.m_msg;
  } catch (const std::exception& e) {
    return CString(PLATFORM::Utf8ToWide(e.what()));
  } catch (...) {
    return L"It could not be built.";
  }
}

void MesherIfcStepcode::Imp::AddResult(MesherIfcStepcodeResultA* record) {
  std::unique_ptr<MesherIfcStepcodeResultA> owned(record);
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_results.push_back(owned.get());
  owned.release();
}

void MesherIfcStepcode::Imp::AddResultSolid(STPIF::Instance* key, LIBSOLIDIF::SolidA* solid) {
  auto* record = new MesherIfcStepcodeResultSolid();
  record->IfcShapeRepresentationItem = key;
  record->solid = solid;
  AddResult(record);
}

void MesherIfcStepcode::Imp::AddResultInstance(STPIF::Instance* element, STPIF::Instance* key, const float rgba[4],
                                               const GE3D::Matrix3d& matrix) {
  auto* record = new MesherIfcStepcodeResultInstance();
  record->IfcElement = element;
  record->IfcShapeRepresentationItem = key;
  for (int i = 0; i < 4; ++i) record->rgba[i] = rgba[i];
  record->mat3d = matrix;
  AddResult(record);
}

void MesherIfcStepcode::Imp::AddResultLineSegs(STPIF::Instance* key,
                                               const std::vector<std::vector<GE3D::Point3d>>& polylines) {
  if (IsFacetedSurfaceModel(key)) return;
  auto record = std::make_unique<MesherIfcStepcodeResultMesh>();
  record->IfcShapeRepresentationItem = key;
  for (const std::vector<GE3D::Point3d>& polyline : polylines) {
    record->edgeCounts.push_back(static_cast<std::int64_t>(polyline.size()));
    for (const GE3D::Point3d& pt : polyline) {
      record->edgeVertices.push_back(static_cast<float>(pt.x));
      record->edgeVertices.push_back(static_cast<float>(pt.y));
      record->edgeVertices.push_back(static_cast<float>(pt.z));
    }
  }
  AddResult(record.release());
}

void MesherIfcStepcode::Imp::AddResultProp(std::int32_t kind, STPIF::Instance* key, double value) {
  auto* record = new MesherIfcStepcodeResultProp();
  record->kind = kind;
  record->IfcShapeRepresentationItem = key;
  record->value = value;
  AddResult(record);
}

}  // namespace LIBIFC
