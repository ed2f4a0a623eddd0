// The state of the mesher: settings, type lists, the item-to-shape map, the results, the pending meshes and
// the error log, with the operations that fill them and the handler list that turns a failed step into one
// error line.
#pragma once

#include <Message_ProgressIndicator.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/CriticalSection.h"
#include "Lib3d/Util/Logger.h"
#include "Lib3d/Util/Parallel.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibPlatform/CString.h"

namespace GE3D {
class Curve2d;
class Curve3d;
class UnitVector2d;
}  // namespace GE3D

namespace STPIF {
class Entity;
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBSOLIDIF {
class SolidA;
}

namespace LIBIFC {

class IfcGe3dInterop;
class LIBIFCCommon;

// Threads: the passes run items on the thread pool. The lock (m_lock) guards the results, the pending meshes,
// the error lines and the item-to-shape map; every append and insertion takes it. The settings, the type
// lists, m_common and m_interop are only read during a run.
class MesherIfcStepcode::Imp : public UTIL::ProgressBar1,
                               public UTIL::LoggerUtil,
                               public UTIL::Parallel<STPIF::Instance*> {
 public:
  // The settings read when the mesher is made.
  class Config {
   public:
    virtual ~Config() = default;
    double m_gridCircleRad = 0.0;      // "IFCMesherSettings_GridCircleRad": grid tag circles and text height
    double m_vectorizeInterval = 0.0;  // "IFCMesherSettings_VectorizeInterval": step length of polygonised curves
  };

  // The output of OccMesh, made into a mesh record at the end of the chunk (FlushPendingMeshes).
  struct PendingMesh {
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<std::int64_t> edgeCounts;
    std::vector<float> edgeVertices;
    STPIF::Instance* item = nullptr;
  };

  Imp(MesherIfcStepcode* owner, STPIF::STPHelper* model, bool parallel, UTIL::LoggerIF* logger,
      UTIL::ProgressBarIF1* progress);
  // Deletes the query objects; records still held (not handed to a caller) are deleted with their solids.
  ~Imp() override;
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // The value of a Real system variable; a name that is not defined fails the assertion "sysVal".
  static double GetSysValReal(const CString& name);

  // Forgets the results, pending meshes, error lines and item shapes of an earlier run: every run starts
  // afresh.
  void StartRun();
  // The results so far, handed over to the caller (the mesher keeps none).
  std::vector<MesherIfcStepcodeResultA*> TakeResults();
  // Hands the error lines to the logger in one call (nothing without a logger); the lines stay until the
  // next run.
  void LogErrorLines();

  // Records the shape built for an item. Asserts "!shape.IsNull()", and that the item has no shape yet.
  void AddMapRepShape(STPIF::Instance* inst, const TopoDS_Shape& shape);
  // The shape recorded for the item, or a null shape. Takes the lock: builders may still be recording.
  TopoDS_Shape FindMapRepShape(STPIF::Instance* inst);
  // Lets the item's shape (and its prism data) go: FindMapRepShape gives a null shape from now on, and the
  // item stays known, so that it is not recorded twice.
  void ReleaseMapRepShape(STPIF::Instance* inst);
  // Lets every shape of the run go; the number of items that got one stays for the run's figures.
  void ReleaseMapRepShapes();
  // Appends "IFC Instance id=[<STEP id>]. Entity Type=[<entity name>]. Error=[<message>]", unless the run has the
  // same line already.
  void AddErrorLog(STPIF::Instance* instance, const CString& message);
  // Whether the item's entity is one of the types that need no shape (the name exactly, in any case).
  bool IsSkipItemType(const STPIF::Instance* item) const;

  // Runs one step of a pass for an instance (an item or a product). Whatever the step throws becomes one
  // error line for the instance and the pass goes on; false then. See ErrorText for the texts.
  template <class Work>
  bool RunLogged(STPIF::Instance* instance, Work&& work) {
    try {
      work();
      return true;
    } catch (...) {
      AddErrorLog(instance, ErrorText(std::current_exception()));
      return false;
    }
  }
  // The text logged for a failure, by the first clause that matches: a CString itself, the message of a
  // LIBIFC::Exception, of an OccHelper::Error; for an OpenCASCADE failure "A direction or axis of it has no
  // length." (a zero-norm direction) or "Its geometry could not be built (the geometry kernel refused it).";
  // the message of
  // any other of the system's exceptions (the mesher's and the converters' errors, the assertion text; "It could
  // not be built." when blank), the text of a standard exception, and "It could not be built." for anything else.
  static CString ErrorText(std::exception_ptr failure);

  // Appends one record each.
  void AddResultSolid(STPIF::Instance* key, LIBSOLIDIF::SolidA* solid);
  void AddResultInstance(STPIF::Instance* element, STPIF::Instance* key, const float rgba[4],
                         const GE3D::Matrix3d& matrix);
  // A mesh of the polylines only; nothing for a faceted model's key.
  void AddResultLineSegs(STPIF::Instance* key, const std::vector<std::vector<GE3D::Point3d>>& polylines);
  // A mesh of the triangles only, each given as its three corners (asserts "pts.size() == 3"). The normal of a
  // triangle is its unit normal by the right-hand rule, (0, 0, 1) when its corners are collinear.
  void MesherAddFacet(STPIF::Instance* key, const std::vector<std::vector<GE3D::Point3d>>& triangles);

  // Triangulates the shape (deflection 1.0) with edge polylines unless the key is a faceted model, appends a
  // solid record over the shape at once (compact when the shape is bounded by plane polygons) and keeps the mesh
  // pending until FlushPendingMeshes. A failure leaves neither record. The shape's triangulation is dropped afterwards:
  // the arrays hold it. The shape's diagonal, when the caller measured it already, sets the deflection without
  // measuring the shape again.
  void OccMesh(STPIF::Instance* key, TopoDS_Shape occShape, std::optional<double> diagonal = std::nullopt);
  // True for the entity names IfcFacetedBrep, IfcShellBasedSurfaceModel and IfcFaceBasedSurfaceModel in any
  // case (subtypes not included): their meshes get no edge polylines.
  bool IsFacetedSurfaceModel(const STPIF::Instance* key) const;
  // The volume of the shape (closed or not). A shape without bounds (a half-space) or a volume that is not
  // a finite number gives no record.
  void OccGPropVolume(STPIF::Instance* key, TopoDS_Shape shape);
  // The volume OccGPropVolume records; false for a shape without bounds or a volume that is not finite.
  static bool MeasureVolume(const TopoDS_Shape& shape, double& volume);
  // The area, then the total edge length of the shape.
  void OccGPropSurfaceLinear(STPIF::Instance* key, TopoDS_Shape shape);
  // Turns the pending meshes into mesh records, in order; a mesh with neither triangles nor polylines is
  // dropped. Runs between chunks, when no worker runs.
  void FlushPendingMeshes();

  // ---- The run (MesherPipeline.cpp) ----

  // The one entry: shapes of every item concerned, their meshes, the openings cut, every live grid of the model
  // (each grid's failure one error line) and the instance records of every product. An empty list means the
  // whole model. Returns the records (the caller owns them); an empty
  // list after a cancel. Records made before a cancel or before an exception outside the per-item steps are
  // deleted with their solids.
  std::vector<MesherIfcStepcodeResultA*> CreateMeshInstances(const std::vector<STPIF::Instance*>& products);
  // The products and items of a run and the sets its passes read.
  struct RunPlan {
    std::vector<STPIF::Instance*> products;
    std::vector<STPIF::Instance*> items;
    std::vector<STPIF::Instance*> shapeItems;                // pass 1: the items the dispatcher builds
    std::vector<STPIF::Instance*> booleanItems;              // pass 2: the boolean results
    std::unordered_set<const STPIF::Instance*> cutBodies;    // the body items of products with openings
    std::unordered_set<const STPIF::Instance*> kept;         // the items whose shapes later passes read
    std::unordered_set<const STPIF::Instance*> meshed;       // the items meshed by the shape passes
    std::unordered_set<const STPIF::Instance*> listedItems;  // the items a representation lists
  };
  // The phases of CreateMeshInstances, in order. Collect: the products (every element, site and space, or the
  // given ones with their openings and voided elements) and their items (booleans' leaves included).
  void CollectRun(const std::vector<STPIF::Instance*>& givenProducts, RunPlan& plan);
  // Classify: the items of each shape pass, by the dispatcher's row of their type (DropNestedBooleans).
  void ClassifyItems(RunPlan& plan);
  // Leaves out of the boolean pass the boolean results that are operands of others and that no representation
  // lists: their trees build them.
  static void DropNestedBooleans(RunPlan& plan);
  // Range: the items of the shape passes and the products whose geometry or placement holds a number beyond any
  // building (GeometryRange) get their line and leave the run before the kernel sees them; a product so left out
  // cuts nothing from the element it voids.
  void LeaveOutOfRange(RunPlan& plan);
  // Keep: the items whose shapes later passes read.
  void KeepLaterShapes(RunPlan& plan);
  // Shape passes: pass 1 and the boolean pass, each item meshed as soon as its shape is made (unless cut later).
  void RunShapePasses(RunPlan& plan);
  // Mesh passes: what the shape passes left unmeshed, then the bodies cut by their openings; the shapes go.
  void RunMeshPasses(const RunPlan& plan);
  // Records: every live grid's, then every product's instance records.
  void CreateGridRecords();
  void CreateProductRecords(const RunPlan& plan);
  // The start of a chunk of a pass: no pending meshes.
  void StartChunk();
  // Clears the error lines and collects the live IfcRelVoidsElement instances, also by building element.
  void CollectRelVoidsElements();
  // The live IfcElement, then IfcSite, then IfcSpace instances, each group in model order.
  std::vector<STPIF::Instance*> GetAllProducts();
  // Appends the leaf operands of the boolean tree, first operands before second operands. An operand that
  // leads back to a boolean result on the way throws.
  void stripIfcBooleanResult(STPIF::Instance* inst, std::vector<STPIF::Instance*>& list);
  // Adds the operands of the boolean trees that are no boolean results themselves (the shapes the boolean pass
  // reads). Quiet: an operand that cannot be read, or a tree leading back into itself, is the boolean pass's
  // to log.
  static void KeepBooleanOperands(const std::vector<STPIF::Instance*>& booleans,
                                  std::unordered_set<const STPIF::Instance*>& kept);
  // Pass 1: builds and records the item's shape by the row of the item's type.
  void CreateOccShapes(STPIF::Instance* item);
  // Pass 2: the shape of a boolean result.
  void CreateOccShapes_Boolean(STPIF::Instance* item);
  // Meshing pass 1 step: the item's mesh, solid and volume.
  void OccMeshItem(STPIF::Instance* item);
  // Meshing pass 2 step: the product's body cut by its openings.
  void OccMeshProductWithVoid(STPIF::Instance* product);
  // The instance records of a product.
  void CreateMeshInstances_Product(STPIF::Instance* product);
  // Calls visit(item, matrix) for every item other than a mapped item that the mapped item places, through
  // nested mapped items, each placed by placement x (target x origin of each level). A mapping that cannot place a
  // copy, leads back into itself or nests more than 100 deep throws the mesher's error naming it.
  void ForEachMappedItem(STPIF::Instance* mapped, const GE3D::Matrix3d& placement,
                         const std::function<void(STPIF::Instance*, const GE3D::Matrix3d&)>& visit);
  // The product's IfcRelVoidsElement relations in model order.
  const std::vector<STPIF::Instance*>& GetRelVoidsElements(const STPIF::Instance* element) const;
  // Whether the run's progress sink asks to cancel.
  bool IsCancelled() const;
  // Throws the mesher's error "The run was cancelled." for the item when the run's progress sink asks to cancel.
  void ThrowIfCancelled(const STPIF::Instance* item) const;
  // ThrowIfCancelled for the item, as the poll of the converter's long reads (IfcGe3dInterop::Poll).
  std::function<void()> CancelPoll(const STPIF::Instance* item) const;
  // The progress of one long OpenCASCADE operation (a boolean, a triangulation): it breaks off once the run is
  // cancelled. Its Start() goes to the operation; the caller asks IsCancelled() afterwards.
  Handle(Message_ProgressIndicator) CancelProgress() const;
  // The number of distinct threads that built or meshed items in the last run.
  std::size_t GetItemThreadCount() const;

  // ---- Swept area solids (MesherSweeps.cpp) ----

  // The wires of a profile definition or a profile curve, in outline order.
  std::vector<TopoDS_Wire> CreateOccWires(STPIF::Instance* profile);
  std::vector<TopoDS_Wire> CreateOccWires_IfcCenterLineProfileDef(STPIF::Instance* profile);
  std::vector<TopoDS_Wire> CreateOccWires_IfcDerivedProfileDef(STPIF::Instance* profile);
  // One face per wire of CreateOccWires, same order.
  std::vector<TopoDS_Face> CreateOccFaces(STPIF::Instance* profile);
  // The guarded conversions: a failure is logged against the instance and gives no curve. Their reads heed a Cancel,
  // which throws as ThrowIfCancelled does.
  std::vector<GE3D::Curve2d*> GetGeometory2d(STPIF::Instance* inst);
  GE3D::Curve3d* GetGeometory3d(STPIF::Instance* inst);
  void CreateOccShape_IfcExtrudedAreaSolid(STPIF::Instance* item);
  void CreateOccShape_IfcRevolvedAreaSolid(STPIF::Instance* item);

  // The outer face with the others cut out of it as holes (faces of one plane; any way round).
  static TopoDS_Shape CutFaceVoids(const std::vector<TopoDS_Face>& faces);
  // One shape of several: the shape itself when there is one, else a compound of all.
  static TopoDS_Shape OneShape(const std::vector<TopoDS_Shape>& shapes);
  // Throws the mesher's error for the instance unless the value is a finite number.
  static void RequireFinite(double value, const wchar_t* what, const STPIF::Instance* inst);

  // ---- Grid curve and tag outlines (MesherGridOutlines.cpp) ----

  // The curve's points at the vectorize interval times scale (the model units of the interval's one unit),
  // appended to points. The step is the calling thread's default step length for the call only (also when the
  // curve throws); other threads keep theirs.
  void VectorizeCurve(const GE3D::Curve2d& curve, std::vector<GE3D::Point2d>& points, double scale = 1.0) const;
  // The outlines of a grid axis's tag: the text at that height (fontconfig's default face) scaled by scale,
  // centred on the position and turned by angle (radians, counter-clockwise) about it, one closed polygon per glyph
  // contour. The text is made at the height itself, the scale applied to its outlines: a height of a fraction of
  // one (a size in millimetres given in metres) makes no usable glyphs. An empty text or a height that is not
  // positive fails the text outline's assertions.
  static std::vector<std::vector<GE3D::Point2d>> CreateTagOutlines(const CString& text, const GE3D::Point2d& position,
                                                                   double angle, double height, double scale = 1.0);

  // ---- Grid meshes (MesherGrids.cpp) ----

  // All records of one grid, in order: per U axis, then per V axis, its polyline mesh and instance; then the
  // grid's planar solid bounded by the axis curves (in the grid's own coordinates), the area over them as two
  // triangles and the area's translucent instance. Meshes are in model coordinates, so every instance carries
  // the identity. An axis that is no IfcGridAxis, whose curve does not give exactly one curve or whose ends
  // coincide, and axes that span no area fail the grid; what it recorded before stays.
  void CreateMeshInstances_IfcGrid(STPIF::Instance* grid);
  // The records of one list of axes: d0 the direction the list's tags are upright for, placement the grid's,
  // millimetre one millimetre in model units (the tag circle's radius and the vectorize interval are millimetres).
  void CreateMeshInstances_IfcGrid(STPIF::Instance* grid, const GE3D::UnitVector2d& d0,
                                   const std::vector<STPIF::Instance*>& axes, const GE3D::Matrix3d& placement,
                                   double millimetre);
  // The curves of the axis's AxisCurve through the guarded conversion (none when it is unset or fails).
  std::vector<std::unique_ptr<GE3D::Curve2d>> GetGridAxisCurves(STPIF::Instance* axis);

  // ---- Swept disks and sectioned spines (MesherSweptDisks.cpp) ----

  // The bar or tube swept along the directrix from the start of its domain; its sweep length.
  void CreateOccShape_Ifcsweptdisksolid(STPIF::Instance* item);
  // One loft through the placed sections per outline, together one shape.
  void CreateOccShape_IfcSectionedSpine(STPIF::Instance* item);

  // ---- Surface models and B-reps (MesherBreps.cpp) ----

  // One bound of a face: its loop's points in the bound's orientation, the closing point not repeated.
  struct FaceBound {
    std::vector<gp_Pnt> points;
    bool outer = false;
  };
  // The compound of a face set's faces.
  TopoDS_Shape CreateOccShape_IfcConnectedFaceSet(STPIF::Instance* faceSet);
  // Appends a face set's faces: a face with an outer bound gets its other bounds as holes; otherwise, and when
  // that face cannot be made, every bound is a face of its own. Bounds without a plane or an area are skipped.
  void AppendFacesOfFaceSet(STPIF::Instance* faceSet, std::vector<TopoDS_Face>& faces);
  // The outer bound's face with the other bounds cut out; null when it cannot be made as it should be.
  static TopoDS_Face FaceWithHoles(const FaceBound& outer, const std::vector<FaceBound>& bounds);
  static TopoDS_Shape CompoundOfFaces(const std::vector<TopoDS_Face>& faces);
  void CreateOccShape_IfcFacetedBrep(STPIF::Instance* item);
  // Every face set (every shell) of the model in one compound.
  void CreateOccShape_IfcFaceBasedSurfaceModel(STPIF::Instance* item);
  void CreateOccShape_IfcShellBasedSurfaceModel(STPIF::Instance* item);
  void CreateOccShape_IfcCurveBoundedPlane(STPIF::Instance* item);
  void CreateOccShape_IfcConnectionSurfaceGeometry(STPIF::Instance* item);
  // The plane of a closed polygon wire (Newell's normal through the mean of its vertices); false for fewer
  // than three vertices or vertices on one line.
  static bool GetPlaneFromWire(const TopoDS_Wire& wire, gp_Pln& plane);

  // ---- Half-spaces, booleans and openings (MesherBooleans.cpp) ----

  void CreateOccShape_IfcHalfSpaceSolid(STPIF::Instance* item);
  // Throws the mesher's error for a boolean result met again on the path of those entered (a tree that leads
  // back into itself) or entered deeper than 1,000 levels.
  static void CheckBooleanPath(const std::vector<const STPIF::Instance*>& path, const STPIF::Instance* node);
  // The shape of a boolean tree; a tree that leads back into itself, a missing operand (but the second of a
  // difference) and a failed operation throw.
  TopoDS_Shape CreateOccShape_IfcBooleanResult(STPIF::Instance* item);
  // A nested boolean evaluated, any other operand's shape from the first pass; null when there is none.
  TopoDS_Shape GetOperandShape(STPIF::Instance* operand);
  // A body item's shape placed: the item the body lists, the item the shape was built for (a mapped item's
  // source item) and the placed shape (sharing its geometry with the map's).
  struct PlacedShape {
    STPIF::Instance* item;
    STPIF::Instance* sourceItem;
    TopoDS_Shape shape;
    GE3D::Matrix3d matrix;  // the placement of the source item's shape
  };
  // The shapes of the body items of a product or opening, placed by the matrix (mapped items by the matrix x
  // their mapping).
  std::vector<PlacedShape> GetPlacedOccShapes(STPIF::Instance* product, const GE3D::Matrix3d& matrix);
  // The product's body shapes with its openings cut out, meshed under its first IfcRelVoidsElement and
  // measured per body item. A cut that fails leaves the body uncut, with a line for the product.
  void CreateOccShapes_IfcProductWithVoid(STPIF::Instance* product);

  // ---- Prisms over polygons and their through-openings (MesherPrisms.cpp) ----

  // What an extrusion over polygons keeps beside its shape for the openings cut from it later.
  struct ItemPrism;
  // The solid of an extruded area whose profile is bounded by straight edges only (rectangles, polylines, the
  // polygonal parametric profiles, with voids or without), built face by face from the corners, recorded with
  // its area and edge-length quantities; false, with nothing recorded, for any other profile.
  bool CreateDirectPrism(STPIF::Instance* item, STPIF::Instance* profile, const gp_Vec& sweep,
                         const GE3D::Matrix3d& placement);
  std::shared_ptr<const ItemPrism> FindItemPrism(const STPIF::Instance* item);
  // The volume of an item built by CreateDirectPrism, from its base's area and its sweep: false for any other item.
  bool DirectPrismVolume(const STPIF::Instance* item, double& volume);
  // Throws the mesher's error for an arbitrary profile (with voids or without) of straight edges one of whose
  // outlines crosses itself (a bow-tie): its area is not defined, and the solid built from it would be invalid.
  void RefuseCrossingOutline(STPIF::Instance* profile);
  // The body (an extrusion over polygons) less the openings, as prisms again, when every opening is such an
  // extrusion running through the whole body along a direction the body is a prism along; false otherwise,
  // for the general cut.
  bool CutPrismOpenings(const PlacedShape& body, const std::vector<const PlacedShape*>& openings, TopoDS_Shape& result);

  // Guards the results, the pending meshes, the error lines, the item-to-shape map, the prisms and the threads
  // seen; mutable so that the const queries may take it.
  mutable UTIL::CriticalSection m_lock;
  Config m_config;
  MesherIfcStepcode* m_owner;
  STPIF::STPHelper* m_stpHelper;                     // not owned
  std::vector<STPIF::Instance*> m_relVoidsElements;  // the live IfcRelVoidsElement instances of the run
  LIBIFCCommon* m_common;                            // owned
  IfcGe3dInterop* m_interop;                         // owned, over m_common
  // The shape of every item that got one in the run; a shape no later pass reads is let go once meshed (the
  // item stays, with a null shape), and the map is emptied at the end of the run.
  std::unordered_map<STPIF::Instance*, TopoDS_Shape> m_mapIfcGeometricRepresentationItem_OccShapes;
  // The extrusions built as prisms over polygons, by item; guarded by the lock; cleared after the openings.
  std::unordered_map<const STPIF::Instance*, std::shared_ptr<const ItemPrism>> m_itemPrisms;
  // The items and products the run left out for a number beyond any building (LeaveOutOfRange); read only during the
  // passes.
  std::unordered_set<const STPIF::Instance*> m_outOfRange;
  bool m_prismRoads = true;                          // false: every extrusion and cut takes the general builders
  std::atomic<std::size_t> m_prismCuts{0};           // bodies cut as prisms in the last run
  std::vector<MesherIfcStepcodeResultA*> m_results;  // owned until handed to the caller
  std::vector<PendingMesh> m_pendingMeshes;
  std::vector<CString> m_errorLines;
  std::unordered_set<CString> m_errorLineSet;  // the lines above: a failure met by two walks is said once
  std::vector<CString> m_hollowProfileTypes;   // the profile types with voids
  std::vector<CString> m_skipItemTypes;        // item types that need no shape

  // The relations of m_relVoidsElements by building element.
  std::unordered_map<const STPIF::Instance*, std::vector<STPIF::Instance*>> m_relVoidsByElement;
  // The dispatcher's row by entity type, filled before the passes of a run (read only during them).
  std::unordered_map<const STPIF::Entity*, int> m_dispatchRows;
  // The type colour of products by entity type, filled before the instance records (read only meanwhile).
  std::unordered_map<const STPIF::Entity*, std::vector<float>> m_typeColors;
  std::unordered_set<std::thread::id> m_itemThreads;  // guarded by the lock
  std::size_t m_runItemCount = 0;                     // the items collected by the last run
  std::size_t m_runShapeCount = 0;                    // the items that got a shape in the last run

 private:
  // The dispatcher's row of the item's type: 0 for a skipped type, 1 to 16 as CreateOccShapes tells.
  int DispatchRow(const STPIF::Instance* item) const;
  static int ComputeDispatchRow(const STPIF::Entity* entity);
  void NoteItemThread();
  void SetMessage(const CString& text);
  // The area of a profile as one shape: the faces of its outlines with the voids cut out of the outer one; a
  // composite profile's members each so, together as one compound. With single, any other profile must
  // give exactly one face (else the mesher's error "The profile gives n separate outlines ...").
  TopoDS_Shape CreateOccProfileArea(STPIF::Instance* profile, bool single, std::vector<const STPIF::Instance*>& path);
  // The outline of a surface's profile: one wire, or a compound of the wires of a composite profile or a
  // profile with voids.
  TopoDS_Shape CreateOccProfileCurve(STPIF::Instance* profile, std::vector<const STPIF::Instance*>& path);
  // The members of a composite profile, each made by member, as one shape. A composite that contains itself
  // (path holds the composites entered), nests too deeply or has no members throws.
  TopoDS_Shape CompositeProfileShape(STPIF::Instance* profile, std::vector<const STPIF::Instance*>& path,
                                     const std::function<TopoDS_Shape(STPIF::Instance*)>& member);
  bool IsHollowProfile(const STPIF::Instance* profile) const;
  TopoDS_Shape BooleanShape(STPIF::Instance* inst, std::vector<const STPIF::Instance*>& path,
                            std::unordered_map<const STPIF::Instance*, TopoDS_Shape>& evaluated);
  void AddResult(MesherIfcStepcodeResultA* record);
  // Deletes the records not handed out, with their solids.
  void DeleteResults();

 public:
  void AddResultProp(std::int32_t kind, STPIF::Instance* key, double value);
};

}  // namespace LIBIFC
