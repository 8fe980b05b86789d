// The page in Debian's Chromium, through its own controls: what it lets
// the user download is byte for byte what tavix-cli writes for the same
// inputs and options (the clock and heap lines aside).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { unzipSync } from 'fflate';

import { chromiumcontext, serve } from './browser.mjs';
import { books, file, filesdiffer, fixture, fixturelists, removefolder, root, runcli,
         tempfolder } from './support.mjs';

// The page's run folder, named in the results file.
const kPageFolder = '/tavix/';

let server;
let chrome;
const outside = [];  // requests the page made to anywhere but its server

before(async () => {
  server = await serve();
  // The page's own policy forbids the evaluated scripts of the test driver.
  chrome = await chromiumcontext({ bypassCSP: true });
  chrome.context.on('request', (r) => {
    if (!r.url().startsWith(server.url) && !r.url().startsWith('blob:') &&
        !r.url().startsWith('data:')) outside.push(r.url());
  });
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

async function openpage() {
  const page = await chrome.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('version').textContent !== '');
  page.errors = errors;
  return page;
}

const upload = (files) => files.map((f) => ({ name: f.name, mimeType: 'text/plain',
                                              buffer: Buffer.from(f.bytes) }));

// Runs what the page holds; resolves once it shows results or a problem.
async function runpage(page) {
  await page.click('#run');
  await page.waitForFunction(() => !document.getElementById('run').disabled &&
    (!document.getElementById('results').hidden || !document.getElementById('problem').hidden),
  null, { timeout: 120000 });
}

async function take(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return { name: download.suggestedFilename(),
           bytes: new Uint8Array(readFileSync(await download.path())) };
}

// Every file the page offers: the run's files, the JSON and CSV exports.
async function downloads(page) {
  const files = new Map();
  const buttons = await page.locator('#downloads button:not(#download-all)').all();
  for (const b of buttons) {
    const f = await take(page, () => b.click());
    files.set(f.name, f.bytes);
  }
  const json = await take(page, () => page.click('#export-json'));
  files.set(json.name, json.bytes);
  const csv = await take(page, () => page.click('#export-csv'));
  for (const [name, bytes] of Object.entries(unzipSync(csv.bytes))) files.set(name, bytes);
  return files;
}

// tavix-cli's files for request, with its folder named as the page's.
function clifiles(request) {
  const folder = tempfolder();
  try {
    const r = runcli(request, folder);
    const files = new Map();
    for (const [name, bytes] of r.files) {
      const text = Buffer.from(bytes).toString('latin1').replaceAll(folder, kPageFolder);
      files.set(name, new Uint8Array(Buffer.from(text, 'latin1')));
    }
    return { ...r, files };
  } finally {
    removefolder(folder);
  }
}

const starterlists = () => ['BASEWRD1.txt', 'BASEWRD2.txt', 'BASEWRD3.txt']
  .map((n) => file(join(root, 'data', n)));

// The options the page gives tavix-cli when its controls are left alone.
const kPageOptions = { results: 'results', lists: '3', sort: 'alpha', beyond: '2',
                       export: ['results.json', 'results.csv'] };

test('the run fixtures through the page give tavix-cli\'s files', async () => {
  const page = await openpage();
  await page.setInputFiles('#pick-texts', upload(['text1.txt', 'text2.txt'].map(fixture)));
  await page.check('#lists-own');
  await page.setInputFiles('#pick-lists', upload(fixturelists()));
  await page.check('#mark');
  await page.check('#update');
  await page.check('input[name=sort][value=freq]');
  await runpage(page);
  assert.equal(await page.locator('#problem').isHidden(), true, await page.textContent('#problem'));
  const got = await downloads(page);
  const cli = clifiles({ texts: ['text1.txt', 'text2.txt'].map(fixture), lists: fixturelists(),
                         options: { ...kPageOptions, sort: 'freq', update: true, mark: true } });
  assert.equal(cli.exitStatus, 0);
  assert.deepEqual([...got.keys()].sort(), [...cli.files.keys()].sort());
  assert.equal(filesdiffer(cli.files, got), '');
  assert.ok(got.has('text1.mrk') && got.has('BASEWRD1.txt'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('six books with the starter lists give tavix-cli\'s files, with the tables shown', async () => {
  const page = await openpage();
  const texts = books(6);
  await page.setInputFiles('#pick-texts', upload(texts));
  await runpage(page);
  const got = await downloads(page);
  const cli = clifiles({ texts, lists: starterlists(), options: kPageOptions });
  assert.equal(filesdiffer(cli.files, got), '');
  // The workbook holds the values of tavix-cli's, cell for cell.
  const book = await take(page, () => page.click('#export-xlsx'));
  const folder = tempfolder();
  try {
    runcli({ texts, lists: starterlists(), options: { ...kPageOptions, export: 'cli.xlsx' } }, folder);
    writeFileSync(join(folder, 'page.xlsx'), book.bytes);
    const same = spawnSync('/usr/bin/python3', [join(root, 'web', 'tests', 'samebook.py'),
      join(folder, 'cli.xlsx'), join(folder, 'page.xlsx'), folder], { encoding: 'utf8' });
    assert.equal(same.status, 0, same.stdout + same.stderr);
  } finally {
    removefolder(folder);
  }
  const rows = await page.locator('#view-profile tbody tr').count();
  assert.ok(rows >= 5, `${rows} profile rows`);
  await page.click('#tab-words');
  await page.fill('#word-filter', 'THE');
  assert.match(await page.textContent('#words-table caption'), /word\(s\)/);
  await page.close();
});

test('a pasted text and a folder of texts are profiled as files', async () => {
  const page = await openpage();
  const pasted = 'The cat sat on the mat.\nCafé au lait, naïve.\n';
  await page.click('#paste-box summary');
  await page.fill('#paste-name', 'pasted.txt');
  await page.fill('#paste-text', pasted);
  await page.click('#paste-add');
  const folder = join(root, 'data', 'samples');
  await page.setInputFiles('#pick-folder', folder);
  await page.waitForFunction(() => document.querySelectorAll('#text-list li').length > 1);
  const folderfiles = readdirSync(folder).filter((n) => n.endsWith('.txt')).sort()
    .map((n) => file(join(folder, n)));
  const names = (await page.locator('#text-list li span').allTextContents())
    .map((n) => n.split(' (')[0]);
  assert.deepEqual(names, ['pasted.txt', ...folderfiles.map((f) => f.name)]);
  await runpage(page);
  const got = await downloads(page);
  const texts = [{ name: 'pasted.txt', bytes: new TextEncoder().encode(pasted) }, ...folderfiles];
  const cli = clifiles({ texts, lists: starterlists(), options: kPageOptions });
  assert.equal(filesdiffer(cli.files, got), '');
  await page.close();
});

test('dropped files are added as texts', async () => {
  const page = await openpage();
  await page.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(['one two three\n'], 'dropped.txt', { type: 'text/plain' }));
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true }));
  });
  await page.waitForFunction(() => document.querySelectorAll('#text-list li').length === 1);
  assert.match(await page.textContent('#text-list'), /dropped\.txt/);
  await page.close();
});

test('bad input gets tavix-cli\'s message in the page', async (t) => {
  const many = Array.from({ length: 65 }, (_, i) => ({ name: `t${i}.txt`,
                                                      bytes: new TextEncoder().encode('a cat\n') }));
  await t.test('more than 64 texts without BatchFiles: the run\'s message, nothing to download', async () => {
    const page = await openpage();
    await page.setInputFiles('#pick-texts', upload(many));
    await runpage(page);
    const cli = clifiles({ texts: many, lists: starterlists(), options: kPageOptions });
    assert.equal(cli.exitStatus, 1);
    assert.ok((await page.textContent('#problem')).includes(cli.stderr.split('\n')[0]), cli.stderr);
    assert.equal(await page.locator('#results').isHidden(), true);
    await page.close();
  });
  await t.test('a base list with bad lines: they are named, the rest is tavix-cli\'s', async () => {
    const page = await openpage();
    const texts = [fixture('text1.txt')];
    const lists = [...fixturelists().slice(0, 2), { name: 'BASEWRD3.txt',
      bytes: new Uint8Array(Buffer.from('ABLE 12 13\n\tABLY x\n*\n(3)\nC@T\n\xff\xfe\x00\x01\n', 'latin1')) }];
    await page.setInputFiles('#pick-texts', upload(texts));
    await page.check('#lists-own');
    await page.setInputFiles('#pick-lists', upload(lists));
    await runpage(page);
    assert.match(await page.textContent('#problem'), /Invalid Headword in basewrd file! Skipping line: 4/);
    const cli = clifiles({ texts, lists, options: kPageOptions });
    assert.equal(filesdiffer(cli.files, await downloads(page)), '');
    await page.close();
  });
  await t.test('no texts', async () => {
    const page = await openpage();
    await page.click('#run');
    assert.match(await page.textContent('#problem'), /No files selected/);
    await page.close();
  });
});

test('Cancel stops a long run in the middle of a text and the page runs again', async () => {
  const page = await openpage();
  const big = books(6);
  const texts = [];
  for (let i = 0; i < 4; ++i) texts.push(...big.map((b) => ({ ...b, name: `${i}-${b.name}` })));
  await page.setInputFiles('#pick-texts', upload(texts));
  await page.check('#batch');
  await page.click('#run');
  await page.waitForFunction(() => /Reading/.test(document.getElementById('status').textContent));
  // The worker is ended at once: the run stops in the middle of a text.
  await page.click('#cancel');
  await page.waitForFunction(() => /Cancelled/.test(document.getElementById('status').textContent));
  assert.equal(await page.locator('#results').isHidden(), true);
  await page.click('#clear-texts');
  await page.setInputFiles('#pick-texts', upload([fixture('text1.txt')]));
  await page.uncheck('#batch');
  await runpage(page);
  assert.equal(await page.locator('#results').isVisible(), true);
  await page.close();
});

test('the keyboard alone adds a text, runs and reaches every view', async () => {
  const page = await openpage();
  // Tab to the first control: the text picker.
  await page.keyboard.press('Tab');  // the skip link
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'pick-texts');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Space')]);
  await chooser.setFiles(upload([fixture('text1.txt')]));
  await page.waitForFunction(() => document.querySelectorAll('#text-list li').length === 1);
  await page.focus('#pick-texts');
  // To Process Files by Tab alone.
  for (let i = 0; i < 80 && await page.evaluate(() => document.activeElement.id) !== 'run'; ++i) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'run');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('results').hidden, null, { timeout: 60000 });
  await page.focus('#tab-profile');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-coverage');
  assert.equal(await page.locator('#view-coverage svg').isVisible(), true);
  await page.keyboard.press('End');
  assert.equal(await page.locator('#view-log').isVisible(), true);
  await page.close();
});

test('the script API in a page gives tavix-cli\'s files', async () => {
  const page = await openpage();
  const texts = ['text1.txt', 'text2.txt'].map(fixture);
  const request = { texts, lists: fixturelists(), options: { results: 'out', mark: true } };
  const files = await page.evaluate(async (req) => {
    const { load } = await import('./tavix.js');
    const tx = await load();
    const bytes = (f) => ({ name: f.name, bytes: new Uint8Array(f.bytes) });
    const r = await tx.profile({ texts: req.texts.map(bytes), lists: req.lists.map(bytes),
                                 options: req.options, folder: '/tavix/' });
    tx.close();
    return { status: r.exitStatus, files: [...r.files].map(([n, b]) => [n, [...b]]) };
  }, { ...request, texts: texts.map((f) => ({ name: f.name, bytes: [...f.bytes] })),
       lists: fixturelists().map((f) => ({ name: f.name, bytes: [...f.bytes] })) });
  const cli = clifiles(request);
  assert.equal(files.status, cli.exitStatus);
  assert.equal(filesdiffer(cli.files, new Map(files.files.map(([n, b]) => [n, new Uint8Array(b)]))), '');
  await page.close();
});

test('axe-core finds no serious violation with results shown, light and dark', async () => {
  const page = await openpage();
  await page.setInputFiles('#pick-texts', upload(['text1.txt', 'text2.txt'].map(fixture)));
  await runpage(page);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.addScriptTag({ path: join(root, 'web', 'node_modules', 'axe-core', 'axe.min.js') });
    const violations = await page.evaluate(async () => {
      const r = await window.axe.run(document);
      return r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    assert.deepEqual(violations, [], scheme);
  }
  await page.close();
});

test('a work folder: its lists are read, the run\'s files written back, the old lists kept', async () => {
  const page = await openpage();
  const lists = fixturelists();
  // The browser's private folder stands in for the one the user would pick.
  await page.evaluate(async (files) => {
    const root = await navigator.storage.getDirectory();
    const dir = await root.getDirectoryHandle('work', { create: true });
    for (const f of files) {
      const w = await (await dir.getFileHandle(f.name, { create: true })).createWritable();
      await w.write(new Uint8Array(f.bytes));
      await w.close();
    }
    window.showDirectoryPicker = async () => dir;
  }, lists.map((f) => ({ name: f.name, bytes: [...f.bytes] })));
  await page.click('#open-folder');
  await page.waitForFunction(() => /3 base list/.test(document.getElementById('folder-note').textContent));
  const texts = ['text1.txt', 'text2.txt'].map(fixture);
  await page.setInputFiles('#pick-texts', upload(texts));
  await page.check('#update');
  await runpage(page);
  page.once('dialog', (d) => d.accept());
  await page.click('#save-folder');
  await page.waitForFunction(() => /Saved/.test(document.getElementById('status').textContent));
  const folder = new Map((await page.evaluate(async () => {
    const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('work');
    const out = [];
    for await (const [name, h] of dir.entries()) out.push([name, [...new Uint8Array(await (await h.getFile()).arrayBuffer())]]);
    return out;
  })).map(([n, b]) => [n, new Uint8Array(b)]));
  const cli = clifiles({ texts, lists, options: { ...kPageOptions, update: true } });
  const written = new Map([...folder].filter(([n]) => cli.files.has(n)));
  assert.equal(filesdiffer(new Map([...cli.files].filter(([n]) => !n.startsWith('results.') && !n.startsWith('results-'))), written), '');
  for (const l of lists) assert.deepEqual(folder.get(`${l.name}.bak`), l.bytes);
  await page.close();
});

test('once visited, the page opens and runs offline', async () => {
  const page = await openpage();
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok));
    }
  });
  await chrome.context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => document.getElementById('version').textContent !== '');
    await page.setInputFiles('#pick-texts', upload([fixture('text1.txt')]));
    await runpage(page);
    assert.equal(await page.locator('#results').isVisible(), true);
  } finally {
    await chrome.context.setOffline(false);
    await page.close();
  }
});

test('the page asked nothing of any other address', () => {
  assert.deepEqual(outside, []);
});
