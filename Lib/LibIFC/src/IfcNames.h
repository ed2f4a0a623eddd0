// The names of the IFC entity types, attributes and enumeration items the mesher reads, each spelt once as the
// schema spells it. Lookups by these names ignore case; one spelling keeps them greppable and alike.
#pragma once

namespace LIBIFC::names {

// Entity types.
inline constexpr const wchar_t* kIfcExtrudedAreaSolid = L"IfcExtrudedAreaSolid";
inline constexpr const wchar_t* kIfcSurfaceOfLinearExtrusion = L"IfcSurfaceOfLinearExtrusion";
inline constexpr const wchar_t* kIfcRevolvedAreaSolid = L"IfcRevolvedAreaSolid";
inline constexpr const wchar_t* kIfcSectionedSpine = L"IfcSectionedSpine";
inline constexpr const wchar_t* kIfcFaceBasedSurfaceModel = L"IfcFaceBasedSurfaceModel";
inline constexpr const wchar_t* kIfcConnectedFaceSet = L"IfcConnectedFaceSet";
// A closed shell is also an IfcConnectedFaceSet, so a test by derivation for that base name
// accepts shells too; code that treats the two differently has to ask for this name first.
inline constexpr const wchar_t* kIfcClosedShell = L"IfcClosedShell";
inline constexpr const wchar_t* kIfcFacetedBrep = L"IfcFacetedBrep";
inline constexpr const wchar_t* kIfcShellBasedSurfaceModel = L"IfcShellBasedSurfaceModel";
inline constexpr const wchar_t* kIfcHalfSpaceSolid = L"IfcHalfSpaceSolid";
inline constexpr const wchar_t* kIfcSweptDiskSolid = L"IfcSweptDiskSolid";
inline constexpr const wchar_t* kIfcConnectionSurfaceGeometry = L"IfcConnectionSurfaceGeometry";
inline constexpr const wchar_t* kIfcCurveBoundedPlane = L"IfcCurveBoundedPlane";
inline constexpr const wchar_t* kIfcBooleanResult = L"IfcBooleanResult";
inline constexpr const wchar_t* kIfcGeometricCurveSet = L"IfcGeometricCurveSet";
inline constexpr const wchar_t* kIfcGeometricSet = L"IfcGeometricSet";
inline constexpr const wchar_t* kIfcTextLiteralWithExtent = L"IfcTextLiteralWithExtent";
inline constexpr const wchar_t* kIfcPlanarExtent = L"IfcPlanarExtent";
// DeleteInstances follows this relationship from a deleted element to its opening, but through a
// literal of its own, so a change to this constant does not reach it.
inline constexpr const wchar_t* kIfcRelVoidsElement = L"IfcRelVoidsElement";
inline constexpr const wchar_t* kIfcElement = L"IfcElement";
inline constexpr const wchar_t* kIfcSite = L"IfcSite";
inline constexpr const wchar_t* kIfcSpace = L"IfcSpace";
// IfcMappedItem is not derived from this type: both stem from the representation item above them,
// so a test for this name does not catch mapped items.
inline constexpr const wchar_t* kIfcGeometricRepresentationItem = L"IfcGeometricRepresentationItem";
// Openings are elements as well in the schema, so a test by derivation for IfcElement also matches
// them; this name tells them apart.
inline constexpr const wchar_t* kIfcFeatureElementSubtraction = L"IfcFeatureElementSubtraction";
inline constexpr const wchar_t* kIfcMappedItem = L"IfcMappedItem";
inline constexpr const wchar_t* kIfcRepresentation = L"IfcRepresentation";
inline constexpr const wchar_t* kIfcRepresentationContext = L"IfcRepresentationContext";
inline constexpr const wchar_t* kIfcGrid = L"IfcGrid";
inline constexpr const wchar_t* kIfcGridAxis = L"IfcGridAxis";
inline constexpr const wchar_t* kIfcPlane = L"IfcPlane";
inline constexpr const wchar_t* kIfcPolyLoop = L"IfcPolyLoop";
inline constexpr const wchar_t* kIfcFaceOuterBound = L"IfcFaceOuterBound";
inline constexpr const wchar_t* kIfcCenterLineProfileDef = L"IfcCenterLineProfileDef";
inline constexpr const wchar_t* kIfcDerivedProfileDef = L"IfcDerivedProfileDef";
inline constexpr const wchar_t* kIfcCompositeProfileDef = L"IfcCompositeProfileDef";
inline constexpr const wchar_t* kIfcArbitraryClosedProfileDef = L"IfcArbitraryClosedProfileDef";
inline constexpr const wchar_t* kIfcPolyline = L"IfcPolyline";
// Derived from IfcArbitraryClosedProfileDef: if the base is tested first by derivation, this
// profile is taken for a plain one and its inner boundaries are lost.
inline constexpr const wchar_t* kIfcArbitraryProfileDefWithVoids = L"IfcArbitraryProfileDefWithVoids";
inline constexpr const wchar_t* kIfcCircleHollowProfileDef = L"IfcCircleHollowProfileDef";
inline constexpr const wchar_t* kIfcRectangleHollowProfileDef = L"IfcRectangleHollowProfileDef";
inline constexpr const wchar_t* kIfcCartesianPoint = L"IfcCartesianPoint";
inline constexpr const wchar_t* kIfcDirection = L"IfcDirection";
inline constexpr const wchar_t* kIfcAxis2Placement3D = L"IfcAxis2Placement3D";
inline constexpr const wchar_t* kIfcAxis2Placement2D = L"IfcAxis2Placement2D";
inline constexpr const wchar_t* kIfcCompositeCurve = L"IfcCompositeCurve";
inline constexpr const wchar_t* kIfcCompositeCurveSegment = L"IfcCompositeCurveSegment";
inline constexpr const wchar_t* kIfcCircle = L"IfcCircle";
inline constexpr const wchar_t* kIfcTrimmedCurve = L"IfcTrimmedCurve";
inline constexpr const wchar_t* kIfcAxis1Placement = L"IfcAxis1Placement";
inline constexpr const wchar_t* kIfcVector = L"IfcVector";
inline constexpr const wchar_t* kIfcLine = L"IfcLine";
inline constexpr const wchar_t* kIfcBoundingBox = L"IfcBoundingBox";
inline constexpr const wchar_t* kIfcCartesianTransformationOperator3D = L"IfcCartesianTransformationOperator3D";
// A kind of IfcCompositeCurve, so a derivation test for that name matches it too, while an exact
// comparison of names does not.
inline constexpr const wchar_t* kIfc2DCompositeCurve = L"Ifc2DCompositeCurve";
inline constexpr const wchar_t* kIfcCartesianTransformationOperator2D = L"IfcCartesianTransformationOperator2D";
// Derived from the uniform operator, with separate scales for the second and third axes; handled
// as its base, it would scale all three axes alike.
inline constexpr const wchar_t* kIfcCartesianTransformationOperator3DnonUniform =
    L"IfcCartesianTransformationOperator3DnonUniform";
inline constexpr const wchar_t* kIfcCartesianTransformationOperator2DnonUniform =
    L"IfcCartesianTransformationOperator2DnonUniform";
inline constexpr const wchar_t* kIfcFillAreaStyleHatching = L"IfcFillAreaStyleHatching";

// Attributes.
inline constexpr const wchar_t* kRelatingBuildingElement = L"RelatingBuildingElement";
inline constexpr const wchar_t* kRelatedOpeningElement = L"RelatedOpeningElement";
inline constexpr const wchar_t* kFirstOperand = L"FirstOperand";
inline constexpr const wchar_t* kSecondOperand = L"SecondOperand";
inline constexpr const wchar_t* kMappingSource = L"MappingSource";
inline constexpr const wchar_t* kMappingTarget = L"MappingTarget";
inline constexpr const wchar_t* kMappingOrigin = L"MappingOrigin";
inline constexpr const wchar_t* kMappedRepresentation = L"MappedRepresentation";
inline constexpr const wchar_t* kItems = L"Items";
inline constexpr const wchar_t* kElements = L"Elements";
inline constexpr const wchar_t* kObjectPlacement = L"ObjectPlacement";
// True puts the material on the side the plane's normal points away from: for the plane z = 0 with
// normal +z, true keeps z < 0 and false keeps z > 0.
inline constexpr const wchar_t* kAgreementFlag = L"AgreementFlag";
inline constexpr const wchar_t* kBaseSurface = L"BaseSurface";
// Solids place their swept area in space by it and parameterized profiles place themselves in
// their own plane, so the value may be a 3D or a 2D placement.
inline constexpr const wchar_t* kPosition = L"Position";
inline constexpr const wchar_t* kOperator = L"Operator";
inline constexpr const wchar_t* kCfsFaces = L"CfsFaces";
inline constexpr const wchar_t* kBounds = L"Bounds";
// One letter from the attribute above: a face lists its bounds in Bounds, and each bound holds its
// single loop here.
inline constexpr const wchar_t* kBound = L"Bound";
inline constexpr const wchar_t* kPolygon = L"Polygon";
// On a face bound, false means that the loop's points are to be taken in reverse order.
inline constexpr const wchar_t* kOrientation = L"Orientation";
inline constexpr const wchar_t* kOuter = L"Outer";
inline constexpr const wchar_t* kFbsmFaces = L"FbsmFaces";
inline constexpr const wchar_t* kSbsmBoundary = L"SbsmBoundary";
inline constexpr const wchar_t* kOuterBoundary = L"OuterBoundary";
inline constexpr const wchar_t* kInnerBoundaries = L"InnerBoundaries";
inline constexpr const wchar_t* kAxisCurve = L"AxisCurve";
inline constexpr const wchar_t* kUAxes = L"UAxes";
// DeleteInstances takes the axes listed here along with a deleted grid, as it does those of UAxes
// and WAxes, reading them by literals of its own.
inline constexpr const wchar_t* kVAxes = L"VAxes";
inline constexpr const wchar_t* kAxisTag = L"AxisTag";
inline constexpr const wchar_t* kOuterCurve = L"OuterCurve";
// The full width across the centre line, half to each side: 0.2 puts the outlines 0.1 from the
// curve.
inline constexpr const wchar_t* kThickness = L"Thickness";
inline constexpr const wchar_t* kCurve = L"Curve";
inline constexpr const wchar_t* kParentProfile = L"ParentProfile";
inline constexpr const wchar_t* kProfiles = L"Profiles";
// Measured along ExtrudedDirection, which may lean: depth 2 along (0, 1, 1) ends about 1.414 above
// the profile, not 2.
inline constexpr const wchar_t* kDepth = L"Depth";
inline constexpr const wchar_t* kExtrudedDirection = L"ExtrudedDirection";
inline constexpr const wchar_t* kSweptArea = L"SweptArea";
inline constexpr const wchar_t* kSweptCurve = L"SweptCurve";
// Its type depends on the owner: an axis placement on a revolved solid, a plain direction on the
// placements themselves.
inline constexpr const wchar_t* kAxis = L"Axis";
inline constexpr const wchar_t* kLocation = L"Location";
// Given in the model's plane angle unit, so a quarter turn may read 90 or about 1.5708.
inline constexpr const wchar_t* kAngle = L"Angle";
inline constexpr const wchar_t* kRadius = L"Radius";
// Optional on a swept disk: without it the disk is full and the result is a rod, not a pipe.
inline constexpr const wchar_t* kInnerRadius = L"InnerRadius";
inline constexpr const wchar_t* kDirectrix = L"Directrix";
inline constexpr const wchar_t* kCrossSectionPositions = L"CrossSectionPositions";
// Pairs by index with CrossSectionPositions, so the two lists must keep the same length and order.
inline constexpr const wchar_t* kCrossSections = L"CrossSections";

// The operators of IfcBooleanResult.
inline constexpr const wchar_t* kOperatorUnion = L"UNION";
inline constexpr const wchar_t* kOperatorIntersection = L"INTERSECTION";
// The one operator here for which the order of operands matters: the second is cut from the first.
inline constexpr const wchar_t* kOperatorDifference = L"DIFFERENCE";

}  // namespace LIBIFC::names
