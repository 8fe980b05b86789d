// The pictures of the page that the user guide shows: the page with the
// sample texts profiled against the starter lists, at 1366x768, 800x600, on
// a 390x844 phone screen and in dark mode, saved as PNG files.
//
//   node web/tests/screenshots.mjs [DIR]     (default docs/images/; web/dist/ built)
import { readdirSync } from 'node:fs';
import { join } from 'node:path';

import { chromiumcontext, serve } from './browser.mjs';
import { file, root } from './support.mjs';

const out = process.argv[2] ?? join(root, 'docs', 'images');
const samples = join(root, 'data', 'samples');
const texts = readdirSync(samples).filter((n) => n.endsWith('.txt')).sort()
  .map((n) => file(join(samples, n)));

// name, screen, colour scheme, the view shown (none: the top of the page).
const shots = [
  ['web-1366x768', { width: 1366, height: 768 }, 'light', null],
  ['web-800x600', { width: 800, height: 600 }, 'light', 'tab-coverage'],
  ['web-phone', { width: 390, height: 844 }, 'light', 'tab-words'],
  ['web-dark', { width: 1366, height: 768 }, 'dark', 'tab-profile'],
];

const server = await serve();
const chrome = await chromiumcontext({ bypassCSP: true });
try {
  for (const [name, viewport, scheme, tab] of shots) {
    const page = await chrome.context.newPage();
    await page.setViewportSize(viewport);
    await page.emulateMedia({ colorScheme: scheme });
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('version').textContent !== '');
    await page.setInputFiles('#pick-texts', texts.map((f) => ({ name: f.name, mimeType: 'text/plain',
                                                                 buffer: Buffer.from(f.bytes) })));
    await page.click('#run');
    await page.waitForFunction(() => !document.getElementById('results').hidden, null, { timeout: 120000 });
    if (tab) {
      await page.click(`#${tab}`);
      await page.evaluate(() => document.getElementById('results').scrollIntoView());
    } else {
      await page.evaluate(() => window.scrollTo(0, 0));
    }
    await page.screenshot({ path: join(out, `${name}.png`) });
    await page.close();
  }
} finally {
  await chrome.close();
  await server.close();
}
