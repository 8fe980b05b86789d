// tavix.js: Tavix's engine for scripts, in a page or in node 18 or later.
//
//   import { load } from './tavix.js';
//   const tx = await load();
//   const r = await tx.profile({
//     texts: [{ name: 'story.txt', bytes }],   // Uint8Array each
//     options: { results: 'res', sort: 'freq' },
//   });
//   r.exitStatus;                  // tavix-cli's exit status for the same run
//   r.files.get('res_tavix.txt');  // the results file's bytes
//
// The run is tavix-cli profile itself, compiled to WebAssembly: the inputs
// are put in a folder of a fresh engine, the command runs there with
// --yes, and every file it wrote or changed comes back. Nothing leaves the
// computer.
//
// In a worker, profile's second argument may also hold tables, the names of
// the tables wanted in r.tables (default all), and perfile: false to leave
// out the counts per text of the words and families: a page that shows a
// few tables of a large run receives them sooner.
//
// load(settings) takes, all optional:
//   worker   run in a Web Worker (default: true in a page's main thread,
//            false in a worker and in node); profile then accepts
//            {onprogress, signal} and a signal's abort ends the run at once
//   base     the URL of the folder holding tavix-engine.wasm and the
//            starter lists (default: this file's folder)
//
// profile(request, {onprogress, signal}) takes:
//   texts     [{name, bytes}]: the texts, in the order of the run
//   lists     [{name, bytes}]: the base lists (BASEWRD1.txt ...); left out,
//             the starter lists shipped with the page; [] for none
//   stoplist  {name, bytes} or none: the stop list (--stop-list)
//   classes   {name, bytes} or none: the character classes (tavix.txt)
//   known     {name, bytes} or none: the known-words list (--known)
//   folder    the absolute name of the run's folder in the engine, which the
//             results file names (default '/tavix')
//   options   the options of tavix-cli profile by their long names:
//             {results: 'res', lists: 3, sort: 'freq', update: true,
//              'no-forms': true, export: ['t.json', 't.csv'], ...}
// and resolves to
//   files       Map from name to bytes: every file the run wrote or changed
//               (results files, marked texts, updated lists, exports)
//   exitStatus  0 done, 1 could not run, 2 bad options, 3 the store's
//               fatal error, 4 results written but an input left out
//   log         the progress log and summary, a line each (standard output)
//   messages    the messages of the run, a line each (standard error)
//   tables      the tables of the reports as the JSON export has them
//               (profile, texts, words, families, coverage, beyond,
//               methods), or null when the run wrote no report
// onprogress gets {line} for every log line as it is written, and
// {done, size} (bytes) as the text being read is passed over.

const here = new URL('.', import.meta.url);
const isnode = typeof process === 'object' && !!process.versions?.node &&
               typeof window === 'undefined';
const inpage = typeof window === 'object' && typeof document === 'object';

// Where the engine's own table of the run is written, outside the run's folder.
const kTablesName = '/tavix-tables/tables.json';
const kRunFolder = '/tavix';
// The starter lists shipped beside the page.
const kStarterLists = ['BASEWRD1.txt', 'BASEWRD2.txt', 'BASEWRD3.txt'];

// Options that take a value; every other option is a switch (true to give it).
const kValueOptions = new Set([
  'results', 'lists', 'sort', 'stop-list', 'encoding', 'output-encoding', 'export',
  'coverage', 'known', 'beyond',
]);
// Options the page sets itself from the request, or that make no sense here.
const kRefusedOptions = new Set(['stop-list', 'known', 'directory', 'help', 'yes', 'no', 'wait']);

export class TavixError extends Error {
  constructor(message) {
    super(message);
    this.name = 'TavixError';
  }
}

async function readurl(url) {
  if (isnode && url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return new Uint8Array(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new TavixError(`cannot load ${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

// A name a run may use for one of its files: a plain file name.
function checkname(name, what) {
  if (typeof name !== 'string' || name === '' || name === '.' || name === '..' ||
      /[\/\0]/.test(name) || name.startsWith('-')) {
    throw new TavixError(`${what}: '${name}' is not a usable file name`);
  }
}

function checkfile(file, what) {
  if (!file || typeof file !== 'object') throw new TavixError(`${what}: not a {name, bytes} file`);
  checkname(file.name, what);
  if (!(file.bytes instanceof Uint8Array)) {
    throw new TavixError(`${what} '${file.name}': bytes must be a Uint8Array`);
  }
}

// The command line of tavix-cli for a request, after "profile": the
// options, the stop list and known-words list by their names, the texts.
export function profileargs(request) {
  const args = ['--yes'];
  for (const [name, value] of Object.entries(request.options ?? {})) {
    if (kRefusedOptions.has(name)) {
      throw new TavixError(`option '${name}' is not taken here` +
                           (name === 'stop-list' || name === 'known'
                              ? ` (give the file as ${name === 'known' ? 'known' : 'stoplist'})` : ''));
    }
    if (value === undefined || value === null || value === false) continue;
    if (kValueOptions.has(name)) {
      for (const v of [value].flat()) args.push(`--${name}=${v}`);
    } else if (value === true) {
      args.push(`--${name}`);
    } else {
      throw new TavixError(`option '${name}' is a switch: give true or false`);
    }
  }
  if (request.stoplist) args.push(`--stop-list=${request.stoplist.name}`);
  if (request.known) args.push(`--known=${request.known.name}`);
  args.push('--', ...(request.texts ?? []).map((t) => t.name));
  return args;
}

// The files of a request as they lie in the run's folder, checked.
export function inputfiles(request) {
  const texts = request.texts ?? [];
  if (!Array.isArray(texts)) throw new TavixError('texts: not an array of {name, bytes}');
  texts.forEach((t) => checkfile(t, 'text'));
  const lists = request.lists ?? [];
  if (!Array.isArray(lists)) throw new TavixError('lists: not an array of {name, bytes}');
  lists.forEach((l) => checkfile(l, 'list'));
  const singles = [['stoplist', 'stop list'], ['classes', 'classes file'], ['known', 'known-words list']];
  for (const [key, what] of singles) if (request[key]) checkfile(request[key], what);
  const inputs = [...lists, ...texts];
  if (request.classes) inputs.push({ name: 'tavix.txt', bytes: request.classes.bytes });
  if (request.stoplist) inputs.push(request.stoplist);
  if (request.known) inputs.push(request.known);
  const seen = new Set();
  for (const f of inputs) {
    if (seen.has(f.name)) throw new TavixError(`two inputs are named '${f.name}'`);
    seen.add(f.name);
  }
  return inputs;
}

// The files a run wrote or changed: those of after (name to bytes) that
// are not among inputs with the same bytes. The run's lock is left out.
export function changedfiles(inputs, after) {
  const given = new Map(inputs.map((f) => [f.name, f.bytes]));
  const files = new Map();
  for (const [name, bytes] of after) {
    if (name === 'tavix.lock') continue;
    const before = given.get(name);
    if (!before || !equalbytes(before, bytes)) files.set(name, bytes);
  }
  return files;
}

function equalbytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// Every file under folder in the engine's file system, by name relative to it.
function listfiles(FS, folder, prefix = '', out = new Map()) {
  for (const name of FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const path = `${folder}/${name}`;
    const st = FS.stat(path);
    if (FS.isDir(st.mode)) listfiles(FS, path, `${prefix}${name}/`, out);
    else if (FS.isFile(st.mode)) out.set(prefix + name, FS.readFile(path));
  }
  return out;
}

// Splits the engine's output into lines as it comes.
class LineSink {
  constructor(online) {
    this.lines = [];
    this.online = online;
  }
  add(text) {
    this.lines.push(text);
    this.online?.(text);
  }
}

// The engine in this thread: one compiled module, a fresh instance per run.
class DirectEngine {
  constructor(create, wasm, base, version) {
    this.create = create;
    this.wasm = wasm;
    this.base = base;
    this.version = version;
    this.starter = null;
  }

  async starterlists() {
    if (!this.starter) {
      this.starter = await Promise.all(kStarterLists.map(async (name) => (
        { name, bytes: await readurl(new URL(name, this.base)) })));
    }
    return this.starter;
  }

  async instance(log, errors) {
    const wasm = this.wasm;
    return this.create({
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(wasm, imports).then((instance) => done(instance));
        return {};
      },
      print: (line) => log.add(line),
      printErr: (line) => errors.add(line),
    });
  }

  async profile(request = {}, { onprogress } = {}) {
    if (request.lists === undefined) request = { ...request, lists: await this.starterlists() };
    const inputs = inputfiles(request);
    const folder = request.folder ?? kRunFolder;
    if (typeof folder !== 'string' || !folder.startsWith('/') || folder.includes('//')) {
      throw new TavixError(`folder: '${folder}' is not an absolute folder name`);
    }
    // The engine's own JSON export gives the tables, unless one is asked for.
    const options = { ...(request.options ?? {}) };
    const exports = [options.export ?? []].flat();
    const ownjson = exports.find((e) => /\.json$/i.test(e));
    if (!ownjson) options.export = [...exports, kTablesName];
    const args = ['profile', ...profileargs({ ...request, options })];

    const log = new LineSink((line) => onprogress?.({ line }));
    const errors = new LineSink((line) => onprogress?.({ line, error: true }));
    const engine = await this.instance(log, errors);
    const FS = engine.FS;
    growbydoubling(FS);
    FS.mkdirTree(folder);
    FS.mkdirTree(kTablesName.slice(0, kTablesName.lastIndexOf('/')));
    for (const f of inputs) FS.writeFile(`${folder}/${f.name}`, f.bytes);
    FS.chdir(folder);
    if (onprogress) {
      // Every thousand lines of a text: passed on at most ten times a second.
      let last = 0;
      engine.tavixprogress = (done, size) => {
        const now = Date.now();
        if (now - last < 100 && done < size) return;
        last = now;
        onprogress({ done, size });
      };
    }

    const status = callcli(engine, args);

    const files = changedfiles(inputs, listfiles(FS, folder.replace(/\/$/, '')));
    let tables = null;
    const tablesname = ownjson ? ownjson : kTablesName;
    if (FS.analyzePath(tablesname).exists) {
      tables = JSON.parse(new TextDecoder().decode(FS.readFile(tablesname)));
    }
    return { files, exitStatus: status, log: log.lines, messages: errors.lines, tables };
  }

  close() {}
}

// The engine's files in memory grow by an eighth once past a megabyte, each
// time copied whole: a results file or scratch file of many megabytes
// written a line at a time is copied over and over. Doubling instead keeps
// the copies to twice the final size.
function growbydoubling(FS) {
  const MEMFS = FS.filesystems.MEMFS;
  const grow = MEMFS.expandFileStorage;
  MEMFS.expandFileStorage = function (node, wanted) {
    const had = node.contents ? node.contents.length : 0;
    if (had >= wanted) return;
    grow.call(this, node, Math.max(wanted, had * 2));
  };
}

// Runs tavix-cli with args (without the program's name) in engine.
function callcli(engine, args) {
  const argv = ['tavix-cli', ...args];
  const encoder = new TextEncoder();
  const pointers = argv.map((a) => {
    const bytes = encoder.encode(a);
    const p = engine._malloc(bytes.length + 1);
    engine.HEAPU8.set(bytes, p);
    engine.HEAPU8[p + bytes.length] = 0;
    return p;
  });
  const table = engine._malloc(4 * (pointers.length + 1));
  pointers.forEach((p, i) => { engine.HEAP32[(table >> 2) + i] = p; });
  engine.HEAP32[(table >> 2) + pointers.length] = 0;
  return engine._tavix_cli(argv.length, table);
}

// The engine in a Web Worker: the page stays free while a run goes on, and
// a run is ended at once by ending the worker.
class WorkerEngine {
  constructor(base, version) {
    this.base = base;
    this.version = version;
    this.worker = null;
    this.next = 1;
  }

  start() {
    if (!this.worker) {
      this.worker = new Worker(new URL('tavix-worker.js', import.meta.url), { type: 'module' });
    }
    return this.worker;
  }

  async ready() {
    await this.call('load', { base: this.base.href });
  }

  call(kind, request, { onprogress, signal, tables, perfile } = {}) {
    const kept = { tables, perfile };
    const worker = this.start();
    const id = this.next++;
    return new Promise((resolve, reject) => {
      const stop = () => {
        // The run cannot be interrupted inside the engine: the worker goes.
        this.worker?.terminate();
        this.worker = null;
        cleanup();
        reject(new DOMException('The run was cancelled', 'AbortError'));
      };
      const listen = (event) => {
        const m = event.data;
        if (m.id !== id) return;
        if (m.progress) {
          onprogress?.(m.progress);
        } else {
          cleanup();
          if (m.error) reject(new TavixError(m.error));
          else resolve(m.result);
        }
      };
      const broken = (event) => {
        cleanup();
        this.worker = null;
        reject(new TavixError(`the engine stopped: ${event.message ?? 'out of memory?'}`));
      };
      const cleanup = () => {
        worker.removeEventListener('message', listen);
        worker.removeEventListener('error', broken);
        signal?.removeEventListener('abort', stop);
      };
      if (signal?.aborted) {
        reject(new DOMException('The run was cancelled', 'AbortError'));
        return;
      }
      worker.addEventListener('message', listen);
      worker.addEventListener('error', broken);
      signal?.addEventListener('abort', stop);
      const transfer = [];
      worker.postMessage({ id, kind, request, progress: !!onprogress, settings: kept }, transfer);
    });
  }

  async profile(request = {}, settings = {}) {
    if (!this.worker) await this.ready();
    const r = await this.call('profile', request, settings);
    r.files = new Map(r.files);
    if (r.tables) r.tables = JSON.parse(new TextDecoder().decode(r.tables));
    return r;
  }

  close() {
    this.worker?.terminate();
    this.worker = null;
  }
}

export async function load(settings = {}) {
  const base = new URL(settings.base ?? here, here);
  const worker = settings.worker ?? inpage;
  const version = (await import('./tavix-version.js')).version;
  if (worker) {
    const engine = new WorkerEngine(base, version);
    await engine.ready();
    return engine;
  }
  const { default: create } = await import('./tavix-engine.mjs');
  const bytes = await readurl(new URL('tavix-engine.wasm', base));
  const wasm = await WebAssembly.compile(bytes);
  return new DirectEngine(create, wasm, base, version);
}
