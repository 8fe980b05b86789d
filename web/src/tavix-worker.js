// The Web Worker of tavix.js: runs the engine off the page's thread, posting
// the progress of a run and its result back.
import { load } from './tavix.js';

let engine = null;

self.addEventListener('message', async (event) => {
  const { id, kind, request, progress } = event.data;
  try {
    if (kind === 'load') {
      engine ??= await load({ worker: false, base: request.base });
      self.postMessage({ id, result: true });
      return;
    }
    const onprogress = progress ? (p) => self.postMessage({ id, progress: p }) : undefined;
    const r = await engine.profile(request, { onprogress });
    const files = [...r.files];
    self.postMessage({ id, result: { ...r, files } }, files.map(([, bytes]) => bytes.buffer));
  } catch (e) {
    self.postMessage({ id, error: e?.message ?? String(e) });
  }
});
