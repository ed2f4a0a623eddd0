// Prints every element quantity a peer reader (web-ifc) finds in an IFC file, one JSON line each: the STEP id of
// the element, the quantity set's name, the quantity's name and its value in the file's units. For each space whose
// body is one extrusion of a rectangle or a polyline it adds the area of that profile as the peer reads it (set
// "(geometry)", name "ProfileArea"). Run by bench/compare-takeoff.sh from the folder web-ifc is installed in.
//   node takeoff_peer.mjs FILE.ifc
import * as WebIFC from 'web-ifc';
import fs from 'fs';

const api = new WebIFC.IfcAPI();
await api.Init();
const model = api.OpenModel(new Uint8Array(fs.readFileSync(process.argv[2])), { COORDINATE_TO_ORIGIN: false });
const valueKeys = ['LengthValue', 'AreaValue', 'VolumeValue', 'CountValue', 'WeightValue', 'TimeValue'];
const rels = api.GetLineIDsWithType(model, WebIFC.IFCRELDEFINESBYPROPERTIES);
for (let i = 0; i < rels.size(); i++) {
  const rel = api.GetLine(model, rels.get(i));
  const definition = rel.RelatingPropertyDefinition && rel.RelatingPropertyDefinition.value;
  if (!definition || api.GetLineType(model, definition) !== WebIFC.IFCELEMENTQUANTITY) continue;
  const set = api.GetLine(model, definition);
  for (const ref of set.Quantities || []) {
    const quantity = api.GetLine(model, ref.value);
    const key = valueKeys.find((k) => quantity[k] && typeof quantity[k].value === 'number');
    if (!key) continue;
    for (const object of rel.RelatedObjects || []) {
      console.log(JSON.stringify({ id: object.value, set: set.Name ? set.Name.value : '',
                                   name: quantity.Name ? quantity.Name.value : '', value: quantity[key].value }));
    }
  }
}

// The area of a rectangle or of a closed polyline profile (shoelace), or undefined.
function profileArea(profileId) {
  const type = api.GetLineType(model, profileId);
  const profile = api.GetLine(model, profileId);
  if (type === WebIFC.IFCRECTANGLEPROFILEDEF) return profile.XDim.value * profile.YDim.value;
  if (type !== WebIFC.IFCARBITRARYCLOSEDPROFILEDEF) return undefined;
  if (api.GetLineType(model, profile.OuterCurve.value) !== WebIFC.IFCPOLYLINE) return undefined;
  const points = api.GetLine(model, profile.OuterCurve.value).Points.map((p) =>
    api.GetLine(model, p.value).Coordinates.map((c) => c.value));
  let twice = 0;
  for (let i = 0; i + 1 < points.length; i++) twice += points[i][0] * points[i + 1][1] - points[i + 1][0] * points[i][1];
  return Math.abs(twice) / 2;
}

const spaces = api.GetLineIDsWithType(model, WebIFC.IFCSPACE);
for (let i = 0; i < spaces.size(); i++) {
  const space = api.GetLine(model, spaces.get(i));
  if (!space.Representation) continue;
  const items = [];
  for (const rep of api.GetLine(model, space.Representation.value).Representations || []) {
    const representation = api.GetLine(model, rep.value);
    if (representation.RepresentationIdentifier && representation.RepresentationIdentifier.value !== 'Body') continue;
    for (const item of representation.Items || []) items.push(item.value);
  }
  if (items.length !== 1 || api.GetLineType(model, items[0]) !== WebIFC.IFCEXTRUDEDAREASOLID) continue;
  const area = profileArea(api.GetLine(model, items[0]).SweptArea.value);
  if (area !== undefined) console.log(JSON.stringify({ id: spaces.get(i), set: '(geometry)', name: 'ProfileArea', value: area }));
}
api.CloseModel(model);
