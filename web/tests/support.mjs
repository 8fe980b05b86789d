// What the page's tests share: tavix-cli run on the same request as the
// engine, and the comparison of the files both wrote.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const dist = join(root, 'web', 'dist');
export const cli = process.env.TAVIX_CLI ?? join(root, 'build', 'cli', 'tavix-cli');
export const fixtures = join(root, 'tests', 'fixtures', 'run');

const tavix = await import(join(dist, 'tavix.js'));
export const { load, profileargs, inputfiles, changedfiles } = tavix;

// {name, bytes} of a file on disk.
export function file(path, name = path.split('/').pop()) {
  return { name, bytes: new Uint8Array(readFileSync(path)) };
}

export const fixture = (name) => file(join(fixtures, name));
export const fixturelists = () => ['BASEWRD1.txt', 'BASEWRD2.txt', 'BASEWRD3.txt'].map(fixture);

// Up to n books: the corpus beside the main checkout when there is one,
// else the sample texts of data/.
export function books(n) {
  const corpus = [join(root, '..', 'shared', 'data', 'corpus'), '/work/shared/data/corpus']
    .find((d) => { try { return statSync(d).isDirectory(); } catch { return false; } });
  const folder = corpus ?? join(root, 'data', 'samples');
  return readdirSync(folder).filter((f) => f.endsWith('.txt')).sort().slice(0, n)
    .map((f) => file(join(folder, f)));
}

function listfiles(folder, prefix = '', out = new Map()) {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) listfiles(path, `${prefix}${name}/`, out);
    else out.set(prefix + name, new Uint8Array(readFileSync(path)));
  }
  return out;
}

// A fresh folder for a run; its name ends with '/'.
export function tempfolder() {
  return mkdtempSync(join(tmpdir(), 'tavix-web-')) + '/';
}

// tavix-cli profile on request in folder (made if need be): {files, exitStatus, stdout, stderr}.
export function runcli(request, folder) {
  mkdirSync(folder, { recursive: true });
  const inputs = inputfiles(request);
  for (const f of inputs) writeFileSync(join(folder, f.name), f.bytes);
  const r = spawnSync(cli, ['profile', ...profileargs(request)], {
    cwd: folder, env: { ...process.env, HOME: folder + '.home', XDG_STATE_HOME: '' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const after = listfiles(folder);
  for (const name of [...after.keys()]) if (name.startsWith('.home/')) after.delete(name);
  return { files: changedfiles(inputs, after), exitStatus: r.status, stdout: r.stdout.toString(),
           stderr: r.stderr.toString() };
}

export function removefolder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

// The lines whose figures depend on the clock or the machine: the time
// taken, the rates per second, the heap used, and the date of an export
// (its CSV methods row; in JSON the "date" member).
const kMachineLines = [' time taken was : ', 'Number of nodes per second, ',
  'Number of words per second, ', 'Number of unique words per second, ', 'Memory used, ',
  'date,,'];

export function maskedlines(bytes) {
  const text = new TextDecoder('latin1').decode(bytes);
  return text.split(/(?<=\n)/).map((line) => {
    const label = kMachineLines.find((l) => line.startsWith(l));
    return label ? `${label}*` : line.replace(/"date": ?"[^"]*"/, '"date":*');
  });
}

// Why the two maps of files differ ('' when they do not): the same names,
// and the same bytes but on the machine's lines.
export function filesdiffer(expected, actual) {
  const a = [...expected.keys()].sort().join(', ');
  const b = [...actual.keys()].sort().join(', ');
  if (a !== b) return `files [${b}], expected [${a}]`;
  for (const [name, bytes] of expected) {
    const e = maskedlines(bytes);
    const g = maskedlines(actual.get(name));
    for (let i = 0; i < Math.max(e.length, g.length); ++i) {
      if (e[i] !== g[i]) {
        return `${name} line ${i + 1}:\n  expected ${JSON.stringify(e[i])}\n  actual   ${JSON.stringify(g[i])}`;
      }
    }
  }
  return '';
}
