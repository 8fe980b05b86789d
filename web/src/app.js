// The page: gathers the texts, lists and options as the window's controls
// do, hands them to the engine (tavix.js, in a Web Worker) and shows what
// the run wrote. Nothing is counted here.
import { load } from './tavix.js';

const $ = (id) => document.getElementById(id);

const state = {
  texts: [],       // [{name, bytes}] in the order of the run
  lists: [],       // the user's own base lists
  classes: null,   // tavix.txt, or null
  stoplist: null,
  known: null,
  folder: null,    // the work folder's handle (File System Access), or null
  result: null,    // the last run's result
  exportstem: '',  // the name of the last run's exports, without extension
  running: null,   // the AbortController of the run going on
};

let engine = null;
const engineready = load().then((e) => { engine = e; $('version').textContent = e.version; });

// --- Messages ---

function problem(text) {
  const box = $('problem');
  box.textContent = text;
  box.hidden = !text;
}

function status(text) {
  $('status').textContent = text;
}

// --- Inputs ---

async function readfile(file, name = file.name) {
  return { name, bytes: new Uint8Array(await file.arrayBuffer()) };
}

// A name for a text that no other input has yet ("a.txt", "a (2).txt" ...).
// The names of the run's folder that are not texts' are never given to one.
function freename(name) {
  const taken = new Set(state.texts.map((t) => t.name.toLowerCase()));
  const free = (n) => !taken.has(n.toLowerCase()) && !/^(basewrd\d+|tavix)\.txt$|^tavix\.lock$/i.test(n);
  if (free(name)) return name;
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  const ext = dot > 0 ? name.slice(dot) : '';
  for (let n = 2; ; ++n) if (free(`${stem} (${n})${ext}`)) return `${stem} (${n})${ext}`;
}

// Texts still being read: a run waits for them, so that a Run pressed
// right after a pick or a drop counts every text picked.
let reading = Promise.resolve();

function addtexts(files) {
  const done = reading.then(async () => {
    for (const f of files) {
      const t = await readfile(f, freename(f.name.replaceAll('/', '_')));
      state.texts.push(t);
    }
    showtexts();
  });
  reading = done.catch(() => {});
  return done;
}

function showtexts() {
  const ul = $('text-list');
  ul.replaceChildren();
  state.texts.forEach((t, i) => {
    const li = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = `${t.name} (${sizetext(t.bytes.length)})`;
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Remove';
    remove.setAttribute('aria-label', `Remove ${t.name}`);
    remove.addEventListener('click', () => { state.texts.splice(i, 1); showtexts(); });
    li.append(name, remove);
    ul.append(li);
  });
  $('run').setAttribute('aria-describedby', 'text-list');
  status(state.texts.length ? `${state.texts.length} text(s) to process` : 'Add texts to process');
}

function sizetext(n) {
  if (n < 1024) return `${n} bytes`;
  if (n < 1024 * 1024) return `${(n / 1024).toFixed(1)} KB`;
  return `${(n / 1024 / 1024).toFixed(1)} MB`;
}

function showlists() {
  const ul = $('list-files');
  ul.replaceChildren();
  const own = $('lists-own').checked;
  const names = own ? state.lists.map((l) => l.name) : ['BASEWRD1.txt', 'BASEWRD2.txt', 'BASEWRD3.txt (starter lists)'];
  if (own && state.classes) names.push('tavix.txt');
  for (const n of names) {
    const li = document.createElement('li');
    li.textContent = n;
    ul.append(li);
  }
  $('own-lists').hidden = !own;
}

// The files of a dropped folder, read through its entries.
async function entryfiles(entry, out) {
  if (entry.isFile) {
    out.push(await new Promise((ok, fail) => entry.file(ok, fail)));
  } else if (entry.isDirectory) {
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
      if (batch.length === 0) break;
      for (const e of batch) await entryfiles(e, out);
    }
  }
  return out;
}

// Texts of a folder: its .txt files, in name order.
const folderTexts = (files) => files.filter((f) => /\.txt$/i.test(f.name))
  .sort((a, b) => (a.webkitRelativePath || a.name).localeCompare(b.webkitRelativePath || b.name));

async function ondrop(event) {
  event.preventDefault();
  $('drop').classList.remove('over');
  const items = [...event.dataTransfer.items].filter((i) => i.kind === 'file');
  const entries = items.map((i) => i.webkitGetAsEntry?.()).filter(Boolean);
  const files = [];
  if (entries.length) {
    for (const e of entries) {
      const got = await entryfiles(e, []);
      files.push(...(e.isDirectory ? folderTexts(got) : got));
    }
  } else {
    files.push(...event.dataTransfer.files);
  }
  await addtexts(files);
}

// --- The work folder (File System Access) ---

async function openfolder() {
  try {
    const dir = await window.showDirectoryPicker({ mode: 'readwrite' });
    state.folder = dir;
    const lists = [];
    state.classes = null;
    for await (const [name, handle] of dir.entries()) {
      if (handle.kind !== 'file') continue;
      if (/^basewrd\d+\.txt$/i.test(name)) lists.push(await readfile(await handle.getFile(), name));
      if (name.toLowerCase() === 'tavix.txt') state.classes = await readfile(await handle.getFile(), name);
    }
    lists.sort((a, b) => parseInt(a.name.slice(7), 10) - parseInt(b.name.slice(7), 10));
    state.lists = lists;
    $('lists-own').checked = lists.length > 0;
    $('lists-starter').checked = lists.length === 0;
    showlists();
    const note = $('folder-note');
    note.hidden = false;
    note.textContent = `Work folder: ${dir.name} (${lists.length} base list(s) read). ` +
      'The results can be saved back to it after a run.';
  } catch (e) {
    if (e.name !== 'AbortError') problem(`The folder could not be opened: ${e.message}`);
  }
}

// Writes the run's files into the work folder, keeping the lists it
// replaces as NAME.bak there.
async function savetofolder() {
  const r = state.result;
  if (!state.folder || !r) return;
  // The run's own files; the exports stay downloads.
  const names = [...r.files.keys()].filter((n) => !n.includes('/') && !isexport(n));
  if (!window.confirm(`Write ${names.length} file(s) into the folder ${state.folder.name}?\n` +
                      `${names.join('\n')}\nBase lists that change are kept as NAME.bak first.`)) return;
  try {
    for (const name of names) {
      if (/^basewrd\d+\.txt$/i.test(name)) {
        const old = state.lists.find((l) => l.name.toLowerCase() === name.toLowerCase());
        if (old) await writefolderfile(`${old.name}.bak`, old.bytes);
      }
      await writefolderfile(name, r.files.get(name));
    }
    status(`Saved ${names.length} file(s) to ${state.folder.name}`);
  } catch (e) {
    problem(`Saving to the folder failed: ${e.message}`);
  }
}

async function writefolderfile(name, bytes) {
  const handle = await state.folder.getFileHandle(name, { create: true });
  const w = await handle.createWritable();
  await w.write(bytes);
  await w.close();
}

// --- The run ---

function options() {
  const o = {};
  const results = $('results-name').value.trim();
  const batch = $('batch').checked;
  if (!batch) o.results = results;
  o.lists = $('numlists').value;
  for (const [id, option] of [['list1', 'no-list1'], ['list2', 'no-list2'], ['list3', 'no-list3'],
    ['forms', 'no-forms'], ['numbers', 'no-numbers'], ['others', 'no-others']]) {
    if (!$(id).checked) o[option] = true;
  }
  o.sort = document.querySelector('input[name=sort]:checked').value;
  for (const id of ['batch', 'ignore-angle', 'update', 'zero', 'mark', 'overwrite']) {
    if ($(id).checked && !$(id).disabled) o[id] = true;
  }
  if ($('encoding').value !== 'auto') o.encoding = $('encoding').value;
  if ($('output-encoding').value !== 'windows-1252') o['output-encoding'] = $('output-encoding').value;
  const coverage = $('coverage').value.trim();
  if (coverage && coverage !== '95,98') o.coverage = coverage;
  o.beyond = $('beyond').value;
  state.exportstem = batch || !results ? 'tavix-export' : results;
  o.export = [`${state.exportstem}.json`, `${state.exportstem}.csv`];
  return o;
}

async function run() {
  problem('');
  await reading;
  if (state.texts.length === 0) {
    problem('No files selected for processing: add texts first.');
    return;
  }
  if ($('use-stop').checked && !state.stoplist) {
    problem('Use Stop List is ticked but no stop list file is chosen.');
    return;
  }
  const own = $('lists-own').checked;
  if (own && state.lists.length === 0) {
    problem('"My own lists" is chosen but no base list file is given.');
    return;
  }
  const request = {
    texts: state.texts,
    options: options(),
    ...(own ? { lists: state.lists, classes: state.classes ?? undefined } : {}),
    ...($('use-stop').checked ? { stoplist: state.stoplist } : {}),
    ...(state.known ? { known: state.known } : {}),
  };
  const controller = new AbortController();
  state.running = controller;
  $('run').disabled = true;
  $('cancel').disabled = false;
  $('results').hidden = true;
  const bar = $('progress');
  bar.value = 0;
  const total = state.texts.length;
  let done = 0;
  const log = [];
  status('Starting the engine…');
  try {
    await engineready;
    const r = await engine.profile(request, {
      signal: controller.signal,
      tables: ['profile', 'coverage', 'texts', 'words', 'beyond'],
      perfile: false,
      onprogress(p) {
        if (p.line !== undefined) {
          log.push(p.line);
          const m = p.line.match(/^ Processing file: (.*)$/);
          if (m) {
            status(`Reading ${m[1]} (${done + 1} of ${total})`);
            bar.value = done++ / total;
          }
        } else if (p.size) {
          bar.value = (done - 1 + p.done / p.size) / total;
        }
      },
    });
    bar.value = 1;
    await showresult(r);
  } catch (e) {
    bar.value = 0;
    if (e.name === 'AbortError') status('Cancelled: nothing was written.');
    else problem(`The run failed: ${e.message}`);
  } finally {
    state.running = null;
    $('run').disabled = false;
    $('cancel').disabled = true;
  }
}

const kStatus = {
  0: 'Finished.',
  1: 'The run could not run.',
  2: 'The options were not accepted.',
  3: 'The run ran out of room for its words.',
  4: 'Finished, but an input was left out.',
};

async function showresult(r) {
  state.result = r;
  status(kStatus[r.exitStatus] ?? `Ended with status ${r.exitStatus}.`);
  const errors = r.messages.filter((l) => l.trim() !== '');
  // The log's ERROR lines say what was wrong in an input that the run
  // skipped (a bad line of a list, a text that could not be read).
  const logged = r.log.filter((l) => l.startsWith('ERROR') || l.startsWith('SKIPPING'));
  if (r.exitStatus !== 0) problem(errors.join('\n') || kStatus[r.exitStatus]);
  else if (logged.length) problem(`The run went on past these problems:\n${logged.join('\n')}`);
  $('log').textContent = [...r.log, ...r.messages].join('\n');
  if (r.exitStatus !== 0 && r.exitStatus !== 4) {
    $('results').hidden = true;
    return;
  }
  showdownloads(r);
  await showtables(r.tables);
  $('save-folder').hidden = !state.folder;
  $('results').hidden = false;
  $('results-head').focus?.();
}

// --- Downloads ---

function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name.split('/').pop();
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const isexport = (name) => name.startsWith(`${state.exportstem}.`) || name.startsWith(`${state.exportstem}-`);

function showdownloads(r) {
  const box = $('downloads');
  box.replaceChildren();
  const names = [...r.files.keys()].filter((n) => !isexport(n));
  for (const name of names) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = `Download ${name}`;
    b.addEventListener('click', () => download(name, r.files.get(name)));
    box.append(b);
  }
  if (names.length > 1) {
    const all = document.createElement('button');
    all.type = 'button';
    all.id = 'download-all';
    all.textContent = 'Download all (zip)';
    all.addEventListener('click', async () => {
      const { zipSync } = await import('./vendor/fflate.js');
      const entries = Object.fromEntries(names.map((n) => [n, r.files.get(n)]));
      download('tavix-results.zip', zipSync(entries), 'application/zip');
    });
    box.append(all);
  }
}

// The CSV export is a file per table: one zip of them.
async function exportcsv() {
  const { zipSync } = await import('./vendor/fflate.js');
  const entries = {};
  for (const [name, bytes] of state.result.files) {
    if (name.startsWith(`${state.exportstem}-`) && name.endsWith('.csv')) entries[name] = bytes;
  }
  download(`${state.exportstem}-csv.zip`, zipSync(entries), 'application/zip');
}

// The columns of the export's tables that hold text even where it looks
// like a number (a list is "1" ... or "none"), by table; and those of every table.
const kTextColumns = {
  profile: ['list'], words: ['list'], families: ['list'], beyond: ['list'], methods: ['value'],
};
const kAlwaysText = ['item', 'name', 'word', 'family', 'headword', 'text', 'kind', 'context', 'sha256', 'row'];

// A CSV file of the export as rows of cells; numbers become numbers but in
// the columns textcolumns names.
function parsecsv(text, textcolumns = []) {
  const rows = [];
  let row = [];
  let cell = '';
  let quoted = false;
  let wasquoted = false;
  let header = null;
  const push = () => {
    const astext = header && textcolumns.includes(header[row.length]);
    row.push(!astext && !wasquoted && cell !== '' && /^-?\d+(\.\d+)?$/.test(cell) ? Number(cell) : cell);
    cell = '';
    wasquoted = false;
  };
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { cell += '"'; ++i; }
      else if (c === '"') quoted = false;
      else cell += c;
    } else if (c === '"') { quoted = true; wasquoted = true; }
    else if (c === ',') push();
    else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') ++i;
      push();
      rows.push(row);
      header ??= row;
      row = [];
    } else cell += c;
  }
  if (cell !== '' || row.length) { push(); rows.push(row); }
  return rows;
}

// The workbook: a sheet per table of the CSV export, as the desktop's.
async function exportxlsx() {
  const r = state.result;
  if (!globalThis.writeXlsxFile) {
    await new Promise((ok, fail) => {
      const s = document.createElement('script');
      s.src = 'vendor/write-excel-file.min.js';
      s.onload = ok;
      s.onerror = () => fail(new Error('the XLSX writer could not be loaded'));
      document.head.append(s);
    });
  }
  const sheets = [];
  const data = [];
  for (const [name, bytes] of r.files) {
    const m = name.match(new RegExp(`^${state.exportstem.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}-(\\w+)\\.csv$`));
    // The long table of counts is for programs reading CSV; a workbook, as
    // the desktop writes it, has the counts per text in its words sheet.
    if (!m || m[1] === 'counts') continue;
    const rows = parsecsv(new TextDecoder().decode(bytes), [...kAlwaysText, ...(kTextColumns[m[1]] ?? [])]);
    sheets.push(m[1]);
    // The counts per text (columns F1, F2, ...) are mostly zeros: a zero
    // there is an empty cell, as in the desktop's workbooks.
    const blankzero = (rows[0] ?? []).map((c) => /^F[0-9]+$/.test(c));
    data.push(rows.map((cells, i) => cells.map((v, c) => (v === '' || (i > 0 && v === 0 && blankzero[c]) ? null : {
      // The CSV marks a text a spreadsheet would run ("=...", "-...") with a
      // leading quote; a workbook's text cell needs no mark.
      value: typeof v === 'string' && /^'[=+\-@\t\r]/.test(v) ? v.slice(1) : v, ...(i === 0 ? { fontWeight: 'bold' } : {}),
      ...(typeof v === 'number' && !Number.isInteger(v) ? { format: '0.00' } : {}),
    }))));
  }
  // The header row stays in view, as in the desktop's workbooks.
  const blob = await globalThis.writeXlsxFile(
    data.map((rows, i) => ({ data: rows, sheet: sheets[i], stickyRowsCount: 1 }))).toBlob();
  download(`${state.exportstem}.xlsx`, new Uint8Array(await blob.arrayBuffer()));
}

// --- The tables ---

function table(columns, rows, caption) {
  const t = document.createElement('table');
  if (caption) {
    const c = document.createElement('caption');
    c.textContent = caption;
    t.append(c);
  }
  const head = t.createTHead().insertRow();
  for (const col of columns) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = col.label;
    head.append(th);
  }
  const body = t.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const col of columns) {
      const td = tr.insertCell();
      const v = col.value(row);
      td.textContent = v === null || v === undefined ? '' : col.percent ? v.toFixed(2) : String(v);
      if (typeof v === 'number') td.className = 'num';
      if (col.wrap) td.className = 'wrap';
    }
  }
  return t;
}

const listname = (l) => (l === 'none' ? 'not in the lists' : l === 'total' ? 'Total' : l);
const kMaxRows = 500;

// Lets the page answer between the steps of showing the results.
const breather = () => new Promise((ok) => setTimeout(ok, 0));

async function showtables(tables) {
  if (!tables) return;
  $('view-profile').replaceChildren(table([
    { label: 'Word list', value: (r) => listname(r.list) },
    { label: 'Tokens', value: (r) => r.tokens },
    { label: 'Tokens %', percent: true, value: (r) => r.tokens_percent },
    { label: 'Types', value: (r) => r.types },
    { label: 'Types %', percent: true, value: (r) => r.types_percent },
    { label: 'Families', value: (r) => r.families },
  ], tables.profile, 'The profile'));
  showcoverage(tables.coverage);
  await breather();
  const texts = tables.texts.rows;
  const lists = tables.coverage.steps.map((s) => s.list);
  $('view-texts').replaceChildren(table([
    { label: 'Text', value: (r) => r.text ?? r.kind },
    { label: 'Tokens', value: (r) => r.tokens },
    { label: 'Types', value: (r) => r.types },
    ...lists.map((n) => ({ label: `List ${n} %`, percent: true, value: (r) => r[`list_${n}_percent`] })),
    { label: 'Not in the lists %', percent: true, value: (r) => r.none_percent },
    ...tables.coverage.thresholds.map((t) => ({ label: `${t.percent}% at list`, value: (r) => r[`reach_${t.percent}`] })),
  ], texts, 'Every text'));
  await breather();
  showwords();
  await breather();
  const beyond = tables.beyond;
  $('beyond-table').replaceChildren(table([
    { label: 'Word', value: (r) => r.word },
    { label: 'List', value: (r) => listname(r.list) },
    { label: 'Frequency', value: (r) => r.frequency },
    { label: 'Range', value: (r) => r.range },
    { label: 'Text', value: (r) => r.text },
    { label: 'Line', value: (r) => r.line },
    { label: 'Context', wrap: true, value: (r) => r.context },
  ], beyond.words.slice(0, kMaxRows),
  `Words beyond list ${beyond.level}` + (beyond.words.length > kMaxRows ? ` (the first ${kMaxRows} of ${beyond.words.length})` : '')));
}

function showwords() {
  const tables = state.result?.tables;
  if (!tables) return;
  const filter = $('word-filter').value.trim().toUpperCase();
  const key = $('word-sort').value;
  let words = tables.words.filter((w) => !filter || w.word.includes(filter));
  if (key !== 'word') {
    const num = (v) => (v === 'none' ? 1e9 : Number(v));
    words = [...words].sort((a, b) => (key === 'list' ? num(a.list) - num(b.list) : b[key] - a[key]));
  }
  $('words-table').replaceChildren(table([
    { label: 'Word', value: (r) => r.word },
    { label: 'List', value: (r) => listname(r.list) },
    { label: 'Family', value: (r) => r.family },
    { label: 'Frequency', value: (r) => r.frequency },
    { label: 'Range', value: (r) => r.range },
  ], words.slice(0, kMaxRows),
  `${words.length} word(s)` + (words.length > kMaxRows ? `, the first ${kMaxRows} shown` : '')));
}

// The coverage chart: cumulative per cent of tokens list by list, with the
// lines of the coverage levels.
function showcoverage(coverage) {
  const ns = 'http://www.w3.org/2000/svg';
  const steps = coverage.steps;
  const w = 600;
  const h = 300;
  const pad = 40;
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', `0 0 ${w} ${h}`);
  svg.setAttribute('role', 'img');
  svg.setAttribute('class', 'chart');
  const reached = coverage.thresholds.map((t) => `${t.percent}%: ${t.list ? `list ${t.list}` : 'not reached'}`);
  svg.setAttribute('aria-label', `Coverage by list: ${steps.map((s) => `list ${s.list} ${s.cumulative_percent}%`).join(', ')}. ${reached.join(', ')}`);
  // The per cent axis starts at the tens below the lowest point.
  const low = Math.max(0, Math.min(...steps.map((s) => s.cumulative_percent), 100) - 10);
  const floor = Math.floor(low / 10) * 10;
  const x = (i) => pad + 20 + (steps.length <= 1 ? 0 : (i * (w - 2 * pad - 20)) / (steps.length - 1));
  const y = (p) => h - pad - ((p - floor) * (h - 2 * pad)) / (100 - floor);
  const add = (tag, attrs, text) => {
    const e = document.createElementNS(ns, tag);
    for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    svg.append(e);
    return e;
  };
  add('line', { x1: pad + 20, y1: y(floor), x2: w - pad, y2: y(floor), class: 'axis' });
  add('line', { x1: pad + 20, y1: y(floor), x2: pad + 20, y2: y(100), class: 'axis' });
  coverage.thresholds.forEach((t, i) => {
    add('line', { x1: pad + 20, y1: y(t.percent), x2: w - pad, y2: y(t.percent), class: 'level' });
    // Close levels: one label above its line, the next below.
    add('text', { x: w - pad, y: y(t.percent) + (i % 2 ? -4 : 14), 'text-anchor': 'end', class: 'label' }, `${t.percent}%`);
  });
  add('polyline', { points: steps.map((s, i) => `${x(i)},${y(s.cumulative_percent)}`).join(' '), class: 'curve' });
  steps.forEach((s, i) => {
    add('circle', { cx: x(i), cy: y(s.cumulative_percent), r: 4, class: 'point' });
    add('text', { x: x(i), y: h - pad + 16, 'text-anchor': 'middle', class: 'label' }, `${s.list}`);
  });
  add('text', { x: pad + 14, y: y(100) + 4, 'text-anchor': 'end', class: 'label' }, '100%');
  add('text', { x: pad + 14, y: y(floor) + 4, 'text-anchor': 'end', class: 'label' }, `${floor}%`);
  add('text', { x: w / 2, y: h - 6, 'text-anchor': 'middle', class: 'label' }, 'Base lists, one after another');
  add('text', { x: 12, y: h / 2, 'text-anchor': 'middle', class: 'label', transform: `rotate(-90 12 ${h / 2})` }, 'Tokens covered');
  const p = document.createElement('p');
  p.textContent = `Coverage: ${reached.join(', ')}`;
  $('view-coverage').replaceChildren(svg, p);
}

function beyondhandout() {
  const t = $('beyond-table').innerHTML;
  const html = `<!doctype html><html lang="en"><meta charset="utf-8"><title>Words beyond the level</title>
<style>body{font-family:sans-serif}table{border-collapse:collapse}td,th{border:1px solid #888;padding:.2em .4em;text-align:left}</style>
<body>${t}</body></html>`;
  download('tavix-beyond.html', new TextEncoder().encode(html), 'text/html');
}

// --- Tabs ---

function selecttab(tab) {
  for (const t of document.querySelectorAll('[role=tab]')) {
    const on = t === tab;
    t.setAttribute('aria-selected', String(on));
    t.tabIndex = on ? 0 : -1;
    $(t.getAttribute('aria-controls')).hidden = !on;
  }
  tab.focus();
}

function tabkeys(event) {
  const tabs = [...document.querySelectorAll('[role=tab]')];
  const i = tabs.indexOf(document.activeElement);
  if (i < 0) return;
  const go = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1 }[event.key];
  if (go === undefined) return;
  event.preventDefault();
  selecttab(tabs[(go + tabs.length) % tabs.length]);
}

// --- Wiring ---

function wire() {
  $('pick-texts').addEventListener('change', async (e) => { await addtexts([...e.target.files]); e.target.value = ''; });
  $('pick-folder').addEventListener('change', async (e) => { await addtexts(folderTexts([...e.target.files])); e.target.value = ''; });
  $('clear-texts').addEventListener('click', () => { state.texts = []; showtexts(); });
  // Texts may be dropped anywhere on the page.
  const drop = $('drop');
  document.body.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  document.body.addEventListener('dragleave', () => drop.classList.remove('over'));
  document.body.addEventListener('drop', ondrop);
  $('paste-add').addEventListener('click', () => {
    const text = $('paste-text').value;
    if (!text) { problem('The pasted text is empty.'); return; }
    const name = freename(($('paste-name').value.trim() || 'pasted.txt').replaceAll('/', '_'));
    state.texts.push({ name, bytes: new TextEncoder().encode(text) });
    $('paste-text').value = '';
    problem('');
    showtexts();
  });
  for (const id of ['lists-starter', 'lists-own']) $(id).addEventListener('change', showlists);
  $('pick-lists').addEventListener('change', async (e) => {
    state.lists = await Promise.all([...e.target.files].map((f) => readfile(f)));
    showlists();
  });
  $('pick-classes').addEventListener('change', async (e) => {
    state.classes = e.target.files[0] ? await readfile(e.target.files[0], 'tavix.txt') : null;
    showlists();
  });
  $('pick-stop').addEventListener('change', async (e) => {
    state.stoplist = e.target.files[0] ? await readfile(e.target.files[0]) : null;
    if (state.stoplist) $('use-stop').checked = true;
  });
  $('pick-known').addEventListener('change', async (e) => {
    state.known = e.target.files[0] ? await readfile(e.target.files[0]) : null;
  });
  $('update').addEventListener('change', () => {
    $('zero').disabled = !$('update').checked;
    if (!$('update').checked) $('zero').checked = false;
  });
  $('run').addEventListener('click', run);
  $('cancel').addEventListener('click', () => state.running?.abort());
  $('export-json').addEventListener('click', () => {
    const name = `${state.exportstem}.json`;
    download(name, state.result.files.get(name), 'application/json');
  });
  $('export-csv').addEventListener('click', exportcsv);
  $('export-xlsx').addEventListener('click', () => exportxlsx().catch((e) => problem(`XLSX export failed: ${e.message}`)));
  $('word-filter').addEventListener('input', showwords);
  $('word-sort').addEventListener('change', showwords);
  $('beyond-print').addEventListener('click', () => window.print());
  $('beyond-handout').addEventListener('click', beyondhandout);
  for (const t of document.querySelectorAll('[role=tab]')) t.addEventListener('click', () => selecttab(t));
  $('tabs').addEventListener('keydown', tabkeys);
  if ('showDirectoryPicker' in window) {
    $('open-folder').hidden = false;
    $('open-folder').addEventListener('click', openfolder);
    $('save-folder').addEventListener('click', savetofolder);
  }
  $('results-head').tabIndex = -1;
  showtexts();
  showlists();
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

wire();
engineready.catch((e) => problem(`The engine could not be loaded: ${e.message}`));
