// Meshes the four-stroke test glyph with two general-purpose JavaScript stroke libraries and
// prints their rates as JSON: extrude-polyline (a ribbon with joins, no caps or texture
// coordinates) and perfect-freehand (an outline) triangulated with earcut.
'use strict';
const fs = require('fs');
const path = require('path');

const [fontPath, glyphId, step, weight, seconds] = [
  process.argv[2], process.argv[3], Number(process.argv[4]), Number(process.argv[5]),
  Number(process.argv[6] || 1)];

// The glyph's paths in glyph units: 100.5 font units to one, origin (512, 571), y upwards.
function glyphPaths(svg, id) {
  const group = svg.match(new RegExp(`<g id="${id}">([\\s\\S]*?)</g>`));
  if (!group) throw new Error(`${fontPath}: no glyph "${id}"`);
  return [...group[1].matchAll(/d="([^"]*)"/g)].map((m) => m[1]);
}
const toGlyph = (x, y) => [(x - 512) / 100.5, (571 - y) / 100.5];

// The path's segments as point functions on t in [0, 1]; only M, L, H, V and C occur.
function segments(d) {
  const tokens = d.match(/[MLHVCZ]|-?[\d.]+/g);
  const out = [];
  let i = 0, pen = [0, 0], cmd = '';
  const num = () => Number(tokens[i++]);
  while (i < tokens.length) {
    if (/[A-Z]/.test(tokens[i])) cmd = tokens[i++];
    const p0 = pen;
    if (cmd === 'M') pen = [num(), num()];
    else if (cmd === 'L') pen = [num(), num()];
    else if (cmd === 'H') pen = [num(), pen[1]];
    else if (cmd === 'V') pen = [pen[0], num()];
    else if (cmd === 'C') {
      const c1 = [num(), num()], c2 = [num(), num()], p3 = [num(), num()];
      out.push((t) => {
        const u = 1 - t;
        const b = [u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t];
        return toGlyph(b[0] * p0[0] + b[1] * c1[0] + b[2] * c2[0] + b[3] * p3[0],
                       b[0] * p0[1] + b[1] * c1[1] + b[2] * c2[1] + b[3] * p3[1]);
      });
      pen = p3;
      continue;
    } else if (cmd === 'Z') continue;
    if (cmd !== 'M') {
      const a = p0, b = pen;
      out.push((t) => toGlyph(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t));
    }
  }
  return out;
}

// Points about `step` apart along the path, by chords through fine samples.
function polyline(d) {
  const pts = [];
  for (const seg of segments(d)) {
    let prev = seg(0), walked = 0;
    if (!pts.length) pts.push(prev);
    for (let k = 1; k <= 256; ++k) {
      const p = seg(k / 256);
      walked += Math.hypot(p[0] - prev[0], p[1] - prev[1]);
      if (walked >= step || k === 256) {
        pts.push(p);
        walked = 0;
      }
      prev = p;
    }
  }
  return pts;
}

function rate(name, buildAll) {
  let vertices = buildAll();
  for (let i = 0; i < 200; ++i) buildAll();  // warm the JIT
  const start = process.hrtime.bigint();
  let runs = 0;
  let elapsed = 0;
  while (elapsed < seconds) {
    for (let i = 0; i < 100; ++i) vertices = buildAll();
    runs += 100;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  }
  return {name, vertices, usPerRebuild: (elapsed / runs) * 1e6, verticesPerSecond: (vertices * runs) / elapsed};
}

const peers = path.join(process.cwd(), 'node_modules');
const extrude = require(path.join(peers, 'extrude-polyline'));
const pf = require(path.join(peers, 'perfect-freehand'));
const getStroke = pf.getStroke || pf.default || pf;
const earcutModule = require(path.join(peers, 'earcut'));
const earcut = earcutModule.default || earcutModule;

const strokes = glyphPaths(fs.readFileSync(fontPath, 'utf8'), glyphId).map(polyline);
const results = [
  rate('extrude-polyline', () => {
    let n = 0;
    for (const pts of strokes) {
      const mesh = extrude({thickness: weight, cap: 'square', join: 'miter', miterLimit: 10}).build(pts);
      n += mesh.positions.length;
    }
    return n;
  }),
  rate('perfect-freehand+earcut', () => {
    let n = 0;
    for (const pts of strokes) {
      const outline = getStroke(pts, {size: weight, thinning: 0, smoothing: 0, streamline: 0, simulatePressure: false});
      const flat = outline.flat();
      const tris = earcut(flat);
      n += outline.length + 0 * tris.length;
    }
    return n;
  }),
];
process.stdout.write(JSON.stringify({points: strokes.map((s) => s.length), results}) + '\n');
