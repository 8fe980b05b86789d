// The page against tavix-cli on the same machine in the same run: the texts
// of a corpus profiled against the starter lists in headless Chromium (from
// the click on Process Files to the results shown) and by tavix-cli (the
// process from start to end), taking turns; and the bytes the page's first
// visit transfers (the page, the engine, the starter lists and the files the
// service worker keeps). Prints a Markdown table.
//
//   node web/tests/bench.mjs CORPUS_DIR [RUNS]     (web/dist/ built; $TAVIX_CLI)
import { spawnSync } from 'node:child_process';
import { cpSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';

import { chromiumcontext, serve } from './browser.mjs';
import { cli, file, removefolder, root, tempfolder } from './support.mjs';

const corpus = process.argv[2];
const runs = Number(process.argv[3] ?? 3);
const names = readdirSync(corpus).filter((n) => n.endsWith('.txt')).sort().slice(0, 64);
const texts = names.map((n) => file(join(corpus, n)));
const megabytes = texts.reduce((n, t) => n + t.bytes.length, 0) / 1e6;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function timecli() {
  const folder = tempfolder();
  try {
    for (const n of ['BASEWRD1.txt', 'BASEWRD2.txt', 'BASEWRD3.txt']) cpSync(join(root, 'data', n), join(folder, n));
    for (const t of texts) writeFileSync(join(folder, t.name), t.bytes);
    const start = process.hrtime.bigint();
    // The options the page gives it: its exports make the tables it shows.
    const r = spawnSync(cli, ['profile', '-q', '--yes', '--results=results', '--lists=3',
      '--sort=alpha', '--beyond=2', '--export=results.json', '--export=results.csv', '--', ...names],
    { cwd: folder });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (r.status !== 0) throw new Error(`tavix-cli: ${r.stderr}`);
    return seconds;
  } finally {
    removefolder(folder);
  }
}

const server = await serve();
const chrome = await chromiumcontext({ bypassCSP: true });
const page = await chrome.context.newPage();
await page.goto(server.url);
await page.waitForFunction(() => document.getElementById('version').textContent !== '');
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForTimeout(1000);
const firstvisit = server.bytes();
await page.setInputFiles('#pick-texts', texts.map((t) => ({ name: t.name, mimeType: 'text/plain',
                                                           buffer: Buffer.from(t.bytes) })), { timeout: 300000 });
await page.evaluate(() => {
  window.longtasks = [];
  new PerformanceObserver((l) => window.longtasks.push(...l.getEntries().map((e) => e.duration)))
    .observe({ type: 'longtask' });
});
async function timepage() {
  const start = Date.now();
  await page.click('#run');
  await page.waitForFunction(() => !document.getElementById('results').hidden &&
                                   !document.getElementById('run').disabled, null, { timeout: 600000 });
  return (Date.now() - start) / 1000;
}
const pagetimes = [];
const clitimes = [];
for (let i = 0; i < runs; ++i) {
  pagetimes.push(await timepage());
  clitimes.push(timecli());
}
const longest = Math.max(0, ...await page.evaluate(() => window.longtasks));
await chrome.close();
await server.close();

const p = median(pagetimes);
const c = median(clitimes);
console.log(`Machine: ${cpus().length} x ${cpus()[0].model}; ${names.length} texts, ${megabytes.toFixed(1)} MB; median of ${runs} runs each\n`);
console.log('| case | seconds | ratio (target at most 2x) |');
console.log('|---|---|---|');
console.log(`| tavix-cli profile | ${c.toFixed(2)} | 1.00 |`);
console.log(`| the page in headless Chromium | ${p.toFixed(2)} | ${(p / c).toFixed(2)} |`);
console.log(`\nLongest task on the page's thread during the runs: ${longest.toFixed(0)} ms (target at most 200)`);
console.log(`First visit: ${(firstvisit / 1e6).toFixed(2)} MB transferred (target at most 3 MB, lists included)`);
