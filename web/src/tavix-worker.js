// The Web Worker of tavix.js: runs the engine off the page's thread, posting
// the progress of a run and its result back.
import { load } from './tavix.js';

let engine = null;

self.addEventListener('message', async (event) => {
  const { id, kind, request, progress, settings = {} } = event.data;
  try {
    if (kind === 'load') {
      engine ??= await load({ worker: false, base: request.base });
      self.postMessage({ id, result: true });
      return;
    }
    const onprogress = progress ? (p) => self.postMessage({ id, progress: p }) : undefined;
    const r = await engine.profile(request, { onprogress });
    const files = [...r.files];
    // The tables go as the bytes of their JSON: a large graph of objects
    // takes the page's thread far longer to receive than to parse.
    // Tables a page does not show may be left out (settings.tables names
    // those wanted), and the counts per text of the words and families
    // with them (settings.perfile false).
    let kept = r.tables;
    if (kept && (settings.tables || settings.perfile === false)) {
      kept = Object.fromEntries(Object.entries(kept)
        .filter(([name]) => !settings.tables || settings.tables.includes(name))
        .map(([name, t]) => [name, settings.perfile === false && Array.isArray(t)
          ? t.map(({ per_file: _, ...row }) => row) : t]));
    }
    const tables = kept ? new TextEncoder().encode(JSON.stringify(kept)) : null;
    self.postMessage({ id, result: { ...r, files, tables } },
                     [...files.map(([, bytes]) => bytes.buffer), ...(tables ? [tables.buffer] : [])]);
  } catch (e) {
    self.postMessage({ id, error: e?.message ?? String(e) });
  }
});
