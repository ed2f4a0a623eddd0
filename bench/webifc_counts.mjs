// Prints the lines of an IFC file grouped by type as web-ifc reads them: one "<TYPE NAME> <count>" line per type.
import * as WebIFC from 'web-ifc';
import fs from 'fs';
const api = new WebIFC.IfcAPI();
await api.Init();
const id = api.OpenModel(new Uint8Array(fs.readFileSync(process.argv[2])), { COORDINATE_TO_ORIGIN: false });
// Type codes to names from the module's own constants (IFCWALL = 2391406946 ...).
const names = new Map();
for (const [key, value] of Object.entries(WebIFC)) {
  if (typeof value === 'number' && key.startsWith('IFC')) names.set(value, key);
}
const counts = new Map();
const lines = api.GetAllLines(id);
for (let i = 0; i < lines.size(); i++) {
  const type = api.GetLineType(id, lines.get(i));
  const name = names.get(type) ?? `#${type}`;
  counts.set(name, (counts.get(name) ?? 0) + 1);
}
for (const [name, count] of [...counts].sort()) console.log(`${name} ${count}`);
api.CloseModel(id);
