// The page served from web/dist/ on 127.0.0.1 and Debian's Chromium driven
// by playwright-core, for the page's tests, the screenshots and the bench.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

import { chromium } from 'playwright-core';

import { dist } from './support.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.txt': 'text/plain; charset=windows-1252',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves folder; resolves to {url, bytes(), close()}, bytes() the bytes sent so far.
export function serve(folder = dist) {
  let sent = 0;
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(folder, path));
    if (!file.startsWith(folder)) { res.writeHead(403).end(); return; }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      sent += body.length;
      res.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream',
                           'cache-control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, bytes: () => sent,
                close: () => new Promise((ok) => server.close(ok)) });
    });
  });
}

export const kChromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync'];

// Debian's Chromium with a new empty profile: {browser, context, close()}.
export async function chromiumcontext(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tavix-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.TAVIX_CHROMIUM ?? '/usr/bin/chromium',
    args: kChromiumArgs, acceptDownloads: true, viewport: { width: 1366, height: 768 },
    ...options,
  });
  return {
    context,
    close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); },
  };
}
