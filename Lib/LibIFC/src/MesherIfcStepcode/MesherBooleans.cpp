// The mesher's constructive geometry: half-space solids, boolean results built from their operands' shapes,
// and the openings cut from the bodies of the products they void.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibOpenCascade/OccHelper.h"
#include "LibStepcode/Instance.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "MesherIfcStepcode/MesherReaders.h"
#include "ReferencePath.h"

namespace LIBIFC {

namespace {

using LIBOPENCASCADE::OccHelper;
using STPIF::Instance;

// Whether the shape holds a face, an edge or a vertex at all.
bool HasGeometry(const TopoDS_Shape& shape) { return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_VERTEX).More(); }

CString IdText(const Instance* inst) {
  CString text;
  text.Format(L"#%lld", static_cast<long long>(inst->GetId()));
  return text;
}

// One boolean operation on shapes that other workers read meanwhile: the arguments stay untouched. Throws the
// mesher's error for the item when OpenCASCADE reports a failure or gives nothing, or the run was cancelled.
TopoDS_Shape RunBoolean(const MesherIfcStepcode::Imp& mesher, BRepAlgoAPI_BooleanOperation& operation,
                        const TopTools_ListOfShape& arguments, const TopTools_ListOfShape& tools,
                        const Instance* item) {
  operation.SetNonDestructive(Standard_True);
  operation.SetArguments(arguments);
  operation.SetTools(tools);
  const Handle(Message_ProgressIndicator) progress = mesher.CancelProgress();
  operation.Build(progress->Start());
  mesher.ThrowIfCancelled(item);
  if (!operation.IsDone() || operation.HasErrors()) {
    throw MesherIfcStepcode::Error(L"The boolean operation failed.", item);
  }
  TopoDS_Shape result = operation.Shape();
  if (!HasGeometry(result)) throw MesherIfcStepcode::Error(L"The boolean operation gave no shape.", item);
  return result;
}

// What two coincident shapes share: their boxes, their numbers of faces, edges and vertices and their vertices
// in order of position, within the tolerance.
struct ShapeSignature {
  std::array<double, 6> box{};
  std::array<int, 3> counts{};
  std::vector<std::array<double, 3>> vertices;

  explicit ShapeSignature(const TopoDS_Shape& shape) {
    Bnd_Box bounds;
    BRepBndLib::Add(shape, bounds);
    if (!bounds.IsVoid()) bounds.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
    TopTools_IndexedMapOfShape map;
    const TopAbs_ShapeEnum kinds[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
    for (int k = 0; k < 3; ++k) {
      map.Clear();
      TopExp::MapShapes(shape, kinds[k], map);
      counts[k] = map.Extent();
    }
    for (int i = 1; i <= map.Extent(); ++i) {
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(map(i)));
      vertices.push_back({p.X(), p.Y(), p.Z()});
    }
    std::sort(vertices.begin(), vertices.end());
  }

  bool Coincides(const ShapeSignature& other, double tolerance) const {
    const auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
    if (counts != other.counts) return false;
    for (int k = 0; k < 6; ++k) {
      if (!near(box[k], other.box[k])) return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        if (!near(vertices[i][k], other.vertices[i][k])) return false;
      }
    }
    return true;
  }
};

GE3D::Matrix3d PlacementOfProduct(const LIBIFCCommon& common, const Instance* product) {
  const Instance* placement = product->GetInstance(names::kObjectPlacement);
  return placement == nullptr ? GE3D::Matrix3d() : common.GetMatrix3d(placement);
}

}  // namespace

void MesherIfcStepcode::Imp::CreateOccShape_IfcHalfSpaceSolid(STPIF::Instance* item) {
  const HalfSpaceInput input = ReadHalfSpace(*m_common, item);
  const bool agreement = input.agreement;
  const GE3D::Matrix3d& matrix = input.surface;
  const gp_Pnt location(matrix.entry[0][3], matrix.entry[1][3], matrix.entry[2][3]);
  const gp_Dir normal(matrix.entry[0][2], matrix.entry[1][2], matrix.entry[2][2]);
  const gp_Dir xAxis(matrix.entry[0][0], matrix.entry[1][0], matrix.entry[2][0]);
  const gp_Pln plane(gp_Ax3(location, normal, xAxis));
  // The solid keeps the side of the reference point: against the normal when the flag agrees.
  const gp_Pnt reference = agreement ? location.Translated(-gp_Vec(normal)) : location.Translated(gp_Vec(normal));
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane).Face();
  AddMapRepShape(item, BRepPrimAPI_MakeHalfSpace(face, reference).Solid());
}

void MesherIfcStepcode::Imp::CheckBooleanPath(const std::vector<const STPIF::Instance*>& path,
                                              const STPIF::Instance* node) {
  // Boolean trees deeper than this are refused rather than followed.
  constexpr std::size_t kMaxBooleanDepth = 1000;
  const CString problem = ReferencePathProblem(path, node, kMaxBooleanDepth, L"boolean result");
  if (!problem.IsEmpty()) throw MesherIfcStepcode::Error(problem, node);
}

TopoDS_Shape MesherIfcStepcode::Imp::CreateOccShape_IfcBooleanResult(STPIF::Instance* inst) {
  GE3D_ASSERT_IMPL(inst->IsDerivedFrom(names::kIfcBooleanResult), L"inst->IsDerivedFrom(_T(\"IfcBooleanResult\"))",
                   L"");
  std::vector<const Instance*> path;
  std::unordered_map<const Instance*, TopoDS_Shape> evaluated;
  return BooleanShape(inst, path, evaluated);
}

TopoDS_Shape MesherIfcStepcode::Imp::GetOperandShape(STPIF::Instance* operand) {
  if (operand == nullptr) return {};
  if (operand->IsDerivedFrom(names::kIfcBooleanResult)) return CreateOccShape_IfcBooleanResult(operand);
  return FindMapRepShape(operand);
}

TopoDS_Shape MesherIfcStepcode::Imp::BooleanShape(STPIF::Instance* inst, std::vector<const STPIF::Instance*>& path,
                                                  std::unordered_map<const STPIF::Instance*, TopoDS_Shape>& evaluated) {
  const auto done = evaluated.find(inst);
  if (done != evaluated.end()) return done->second;
  CheckBooleanPath(path, inst);
  const CString operatorText = inst->GetEnum(names::kOperator);
  enum class Op { kUnion, kIntersection, kDifference };
  Op op;
  if (operatorText.CompareNoCase(names::kOperatorUnion) == 0) {
    op = Op::kUnion;
  } else if (operatorText.CompareNoCase(names::kOperatorIntersection) == 0) {
    op = Op::kIntersection;
  } else if (operatorText.CompareNoCase(names::kOperatorDifference) == 0) {
    op = Op::kDifference;
  } else {
    throw MesherIfcStepcode::Error(
        L"The operator \"" + operatorText + L"\" is none of UNION, INTERSECTION and DIFFERENCE.", inst);
  }
  path.push_back(inst);
  // A nested boolean is evaluated here (once per tree), a plain operand taken from the first pass's shapes.
  const auto operandShape = [&](Instance* operand) -> TopoDS_Shape {
    if (operand == nullptr) return {};
    if (operand->IsDerivedFrom(names::kIfcBooleanResult)) return BooleanShape(operand, path, evaluated);
    return FindMapRepShape(operand);
  };
  Instance* firstOperand = inst->GetInstance(names::kFirstOperand);
  Instance* secondOperand = inst->GetInstance(names::kSecondOperand);
  const TopoDS_Shape first = operandShape(firstOperand);
  const TopoDS_Shape second = operandShape(secondOperand);
  path.pop_back();
  const auto missing = [&](const wchar_t* which, const Instance* operand) {
    CString message;
    message.Format(L"The %s operand %s has no shape.", which,
                   operand == nullptr ? L"(unset)" : (IdText(operand) + L" " + operand->GetEntName()).GetString());
    return MesherIfcStepcode::Error(message, inst);
  };
  if (first.IsNull()) throw missing(L"first", firstOperand);
  TopoDS_Shape result;
  if (second.IsNull()) {
    if (op != Op::kDifference) throw missing(L"second", secondOperand);
    // Nothing to take away: the first operand stays as it is (a wall whose clipping failed stays visible).
    AddErrorLog(inst, missing(L"second", secondOperand).m_msg + L" The first operand is kept.");
    result = first;
  } else {
    TopTools_ListOfShape arguments;
    arguments.Append(first);
    TopTools_ListOfShape tools;
    tools.Append(second);
    if (op == Op::kUnion) {
      BRepAlgoAPI_Fuse fuse;
      result = RunBoolean(*this, fuse, arguments, tools, inst);
    } else if (op == Op::kIntersection) {
      BRepAlgoAPI_Common common;
      result = RunBoolean(*this, common, arguments, tools, inst);
    } else {
      BRepAlgoAPI_Cut cut;
      result = RunBoolean(*this, cut, arguments, tools, inst);
    }
  }
  evaluated.emplace(inst, result);
  return result;
}

void MesherIfcStepcode::Imp::CreateOccShapes_Boolean(STPIF::Instance* item) {
  if (!item->IsDerivedFrom(names::kIfcBooleanResult)) return;
  const TopoDS_Shape shape = CreateOccShape_IfcBooleanResult(item);
  // The result may share faces with its operands, which other workers triangulate: it gets its own.
  AddMapRepShape(item, BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape());
}

std::vector<MesherIfcStepcode::Imp::PlacedShape> MesherIfcStepcode::Imp::GetPlacedOccShapes(
    STPIF::Instance* product, const GE3D::Matrix3d& matrix) {
  std::vector<PlacedShape> placed;
  // An item listed again would be placed and cut again (a thousand coincident tools cost minutes): once each.
  std::unordered_set<const Instance*> seen;
  bool repeated = false;
  for (Instance* item : m_common->GetBodyRepresentationItems(product)) {
    if (!seen.insert(item).second) {
      repeated = true;
      continue;
    }
    if (!item->IsDerivedFrom(names::kIfcMappedItem)) {
      const TopoDS_Shape shape = FindMapRepShape(item);
      if (!shape.IsNull()) placed.push_back({item, item, OccHelper::TransformShape(shape, matrix), matrix});
      continue;
    }
    // A mapped item: its source items' shapes, placed by the mapping (T x O, level by level) within the product.
    // One that cannot place its copies is left out with its line.
    RunLogged(item, [&] {
      ForEachMappedItem(item, matrix, [&](Instance* sourceItem, const GE3D::Matrix3d& mapping) {
        const TopoDS_Shape shape = FindMapRepShape(sourceItem);
        if (!shape.IsNull()) placed.push_back({item, sourceItem, OccHelper::TransformShape(shape, mapping), mapping});
      });
    });
  }
  if (repeated) AddErrorLog(product, L"The body lists one of its items more than once: the repeats are left out.");
  return placed;
}

void MesherIfcStepcode::Imp::CreateOccShapes_IfcProductWithVoid(STPIF::Instance* product) {
  const std::vector<Instance*>& voids = GetRelVoidsElements(product);
  if (voids.empty()) return;
  Instance* key = voids.front();
  // Cut in the product's own coordinates: the body items are there already, each opening is placed by
  // P^-1 x its own placement. Georeferenced coordinates so stay out of the booleans.
  const GE3D::Matrix3d toProduct = PlacementOfProduct(*m_common, product).inverse();
  struct Opening {
    Instance* element;
    PlacedShape placed;
    Bnd_Box box;
  };
  std::vector<Opening> openings;
  // Shapes that coincide with one taken already cut nothing more: a thousand coincident tools cost minutes
  // and gigabytes in the cut. One line for the product names the first pair.
  std::vector<ShapeSignature> signatures;
  std::size_t coincident = 0;
  CString firstPair;
  for (Instance* relation : voids) {
    Instance* element = relation->GetInstance(names::kRelatedOpeningElement);
    // An opening whose placement is out of range has its line already.
    if (element == nullptr || m_outOfRange.count(element) != 0) continue;
    const GE3D::Matrix3d matrix = toProduct * PlacementOfProduct(*m_common, element);
    for (PlacedShape& shape : GetPlacedOccShapes(element, matrix)) {
      ShapeSignature signature(shape.shape);
      const auto same = std::find_if(signatures.begin(), signatures.end(), [&](const ShapeSignature& taken) {
        return taken.Coincides(signature, Precision::Confusion());
      });
      if (same != signatures.end()) {
        const Opening& earlier = openings[static_cast<std::size_t>(same - signatures.begin())];
        if (coincident++ == 0) {
          firstPair.Format(L"the item %s of %s coincides with the item %s of %s", IdText(shape.sourceItem).GetString(),
                           IdText(element).GetString(), IdText(earlier.placed.sourceItem).GetString(),
                           IdText(earlier.element).GetString());
        }
        continue;
      }
      Opening opening{element, std::move(shape), {}};
      BRepBndLib::Add(opening.placed.shape, opening.box);
      openings.push_back(std::move(opening));
      signatures.push_back(std::move(signature));
    }
  }
  if (coincident != 0) {
    CString message;
    message.Format(L"%zu opening shapes coincide with others (%s): each place is cut once.", coincident,
                   firstPair.GetString());
    AddErrorLog(product, message);
  }
  for (const PlacedShape& body : GetPlacedOccShapes(product, GE3D::Matrix3d())) {
    Bnd_Box bodyBox;
    BRepBndLib::Add(body.shape, bodyBox);
    // Openings whose boxes miss the body's cut nothing.
    std::vector<const Opening*> tools;
    for (const Opening& opening : openings) {
      if (!opening.box.IsOut(bodyBox)) tools.push_back(&opening);
    }
    TopoDS_Shape result = body.shape;
    // Prisms cut by through-openings along their sweep become prisms again, with faces of their own.
    std::vector<const PlacedShape*> prismTools;
    for (const Opening* tool : tools) prismTools.push_back(&tool->placed);
    const bool prismCut = CutPrismOpenings(body, prismTools, result);
    if (!tools.empty() && !prismCut) {
      try {
        TopTools_ListOfShape arguments;
        arguments.Append(body.shape);
        TopTools_ListOfShape toolList;
        for (const Opening* tool : tools) toolList.Append(tool->placed.shape);
        BRepAlgoAPI_Cut cut;
        result = RunBoolean(*this, cut, arguments, toolList, product);
      } catch (...) {
        // One opening at a time; one that cannot be cut is left out, with a line for the product.
        result = body.shape;
        for (const Opening* tool : tools) {
          try {
            TopTools_ListOfShape arguments;
            arguments.Append(result);
            TopTools_ListOfShape toolList;
            toolList.Append(tool->placed.shape);
            BRepAlgoAPI_Cut cut;
            result = RunBoolean(*this, cut, arguments, toolList, product);
          } catch (...) {
            CString message;
            message.Format(L"The opening %s could not be cut from the body item %s: %s",
                           IdText(tool->element).GetString(), IdText(body.item).GetString(),
                           ErrorText(std::current_exception()).GetString());
            AddErrorLog(product, message);
          }
        }
      }
    }
    // The cut mesh owns its faces: the map's shapes stay as they were.
    const TopoDS_Shape own = prismCut ? result : BRepBuilderAPI_Copy(result, Standard_True, Standard_False).Shape();
    OccMesh(key, own);
    OccGPropVolume(body.item, own);
  }
}

}  // namespace LIBIFC
