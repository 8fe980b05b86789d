// tavix.js in node against tavix-cli: the same request, the same files
// byte for byte (the clock and heap lines aside), the same exit status.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { books, filesdiffer, fixture, fixturelists, load, removefolder, runcli,
         tempfolder } from './support.mjs';

const tx = await load();

// Runs request through both and compares; returns the engine's result.
async function same(request) {
  const folder = tempfolder();
  try {
    const native = runcli(request, folder);
    const r = await tx.profile({ ...request, folder });
    assert.equal(r.exitStatus, native.exitStatus, native.stderr);
    assert.equal(filesdiffer(native.files, r.files), '');
    return r;
  } finally {
    removefolder(folder);
  }
}

const two = () => ['text1.txt', 'text2.txt'].map(fixture);

// The run fixtures, with the options of the CLI's own scenarios.
const scenarios = [
  ['plain', { results: 'out' }],
  ['sort freq', { results: 'out', sort: 'freq' }],
  ['sort range', { results: 'out', sort: 'range' }],
  ['sort none', { results: 'out', sort: 'none' }],
  ['no numbers', { results: 'out', 'no-numbers': true }],
  ['no forms', { results: 'out', 'no-forms': true }],
  ['no others', { results: 'out', 'no-others': true }],
  ['batch', { batch: true }, ['text1.txt', 'text2.txt', 'text3.txt']],
  ['ignore angle', { results: 'out', 'ignore-angle': true }, ['text3.txt', 'text1.txt']],
  ['mark', { results: 'out', mark: true }],
  ['update', { results: 'out', update: true }],
  ['update zero', { results: 'out', update: true, zero: true }],
  ['two lists, utf-8 results', { results: 'out', lists: 2, 'output-encoding': 'utf-8' }],
  ['exports', { results: 'out', export: ['t.json', 't.csv'], coverage: '90,95', beyond: 2 }],
];

test('the run fixtures give tavix-cli\'s files', async (t) => {
  for (const [name, options, texts] of scenarios) {
    await t.test(name, async () => {
      const r = await same({ texts: (texts ?? ['text1.txt', 'text2.txt']).map(fixture),
                             lists: fixturelists(), options });
      assert.equal(r.exitStatus, 0, r.messages.join('\n'));
      assert.ok(r.tables?.profile, 'the tables of the run');
    });
  }
  await t.test('stop list', async () => {
    await same({ texts: two(), lists: fixturelists(), stoplist: fixture('stop.txt'),
                 options: { results: 'out' } });
  });
});

test('six books with marking, update and exports give tavix-cli\'s files', async () => {
  const r = await same({ texts: books(6), lists: fixturelists(), options: {
    results: 'books', mark: true, update: true, sort: 'freq', export: ['b.json', 'b.csv'] } });
  assert.equal(r.exitStatus, 0);
  assert.ok(r.files.has('books_tavix.txt'));
});

test('bad input ends as in tavix-cli', async (t) => {
  const cases = [
    ['no texts', { texts: [], lists: fixturelists(), options: { results: 'out' } }],
    ['no results file', { texts: two(), lists: fixturelists(), options: {} }],
    ['a missing base list', { texts: two(), lists: fixturelists().slice(0, 2),
                              options: { results: 'out' } }],
    ['an empty text', { texts: [{ name: 'empty.txt', bytes: new Uint8Array() }],
                        lists: fixturelists(), options: { results: 'out' } }],
    ['a binary text', { texts: [{ name: 'x.bin', bytes: new Uint8Array([0, 1, 2, 255, 0, 7]) }],
                        lists: fixturelists(), options: { results: 'out' } }],
    ['a list that does not parse', { texts: two(), options: { results: 'out' }, lists: [
      ...fixturelists().slice(0, 2),
      { name: 'BASEWRD3.txt', bytes: new TextEncoder().encode('\tno head\n\x00\x01\n') }] }],
    ['a bad option value', { texts: two(), lists: fixturelists(), options: { sort: 'size' } }],
  ];
  for (const [name, request] of cases) await t.test(name, () => same(request));
});

test('a request the engine cannot take is refused before it runs', async () => {
  const bad = [
    { texts: [{ name: '../x.txt', bytes: new Uint8Array(1) }] },
    { texts: [{ name: 'x.txt', bytes: 'text' }] },
    { texts: [fixture('text1.txt'), fixture('text1.txt')] },
    { texts: two(), options: { 'stop-list': 'stop.txt' } },
    { texts: two(), options: { mark: 'yes' } },
  ];
  for (const request of bad) {
    await assert.rejects(tx.profile(request), { name: 'TavixError' });
  }
});

test('without lists the starter lists are used', async () => {
  const r = await tx.profile({ texts: books(1), options: { results: 'r' } });
  assert.equal(r.exitStatus, 0, r.messages.join('\n'));
  assert.deepEqual([...r.files.keys()], ['r_tavix.txt']);
  assert.ok(r.log.some((l) => l.includes('BASEWRD3.txt')));
});

test('progress comes line by line and within a long text', async () => {
  const lines = [];
  const within = [];
  const book = books(1)[0];
  const r = await tx.profile({ texts: [book], options: { results: 'r' } }, {
    onprogress: (p) => (p.size ? within.push(p) : lines.push(p.line)),
  });
  assert.equal(r.exitStatus, 0);
  assert.deepEqual(lines, r.log);
  assert.ok(within.length > 0 && within.every((p) => p.done > 0 && p.done <= p.size &&
                                                     p.size === book.bytes.length), JSON.stringify(within));
});
