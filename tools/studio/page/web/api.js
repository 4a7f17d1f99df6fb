// The studio server's HTTP API (docs/studio-api.md). The opened address carries the token once;
// the server answers it with a cookie that every later request carries by itself.

export class ApiError extends Error {
  constructor(status, body) {
    super(body?.error ?? `${status}`);
    this.status = status;
    this.key = body?.key ?? null;
    this.body = body;
  }
}

export class Api {
  constructor() {
    this.page = crypto.randomUUID ? crypto.randomUUID() : String(Math.random()).slice(2);
    this.aliveSeconds = 2;
  }

  async request(method, path, body, signal) {
    const init = { method, signal, credentials: 'same-origin' };
    if (body !== undefined) {
      init.headers = { 'Content-Type': 'application/json' };
      init.body = JSON.stringify(body);
    }
    return fetch(path, init);
  }

  async json(method, path, body) {
    const answer = await this.request(method, path, body);
    const text = await answer.text();
    let value = null;
    try { value = text ? JSON.parse(text) : null; } catch { value = { error: text || answer.statusText }; }
    if (!answer.ok) throw new ApiError(answer.status, value);
    return value;
  }

  session() { return this.json('GET', '/api/session'); }
  manifest() { return this.json('GET', '/api/manifest'); }
  edit(version, edits) { return this.json('POST', '/api/edit', { version, edits }); }
  undo(version) { return this.json('POST', '/api/undo', { version }); }
  async effects() { return (await this.json('GET', '/api/effects')).effects; }
  browse(path) { return this.json('GET', `/api/browse${path ? `?path=${encodeURIComponent(path)}` : ''}`); }
  alive() { return this.json('POST', '/api/alive', { page: this.page }); }
  bye() { navigator.sendBeacon('/api/bye', JSON.stringify({ page: this.page })); }

  thumbUrl(item) { return `/api/thumb?item=${item}`; }
  effectPreviewUrl(number) { return `/api/effect-preview?effect=${number}`; }

  async frame(item, width, height) {
    const answer = await this.request('GET', `/api/frame?item=${item}&width=${width}&height=${height}`);
    if (!answer.ok) throw new ApiError(answer.status, await answer.json().catch(() => null));
    return createImageBitmap(await answer.blob());
  }

  // The frames come as the server renders them, at the saver's pace; each is drawn on arrival.
  async transition({ from, to, effect, width, height, signal, onFrame }) {
    const query = `from=${from}&to=${to}&width=${width}&height=${height}${effect ? `&effect=${effect}` : ''}`;
    const answer = await this.request('GET', `/api/transition?${query}`, undefined, signal);
    if (!answer.ok) throw new ApiError(answer.status, await answer.json().catch(() => null));
    const boundary = /boundary="?([^";]+)"?/.exec(answer.headers.get('Content-Type') ?? '')?.[1] ?? 'frame';
    await readParts(answer.body, boundary, async (bytes) => onFrame(await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }))));
  }

  // Server-sent events read from a POST: onEvent(name, data) for each.
  async build(setup, onEvent) {
    const answer = await this.request('POST', '/api/build', { setup });
    if (!answer.ok) throw new ApiError(answer.status, await answer.json().catch(() => null));
    const reader = answer.body.pipeThrough(new TextDecoderStream()).getReader();
    let rest = '';
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      rest += value.replace(/\r\n/g, '\n');
      let cut;
      while ((cut = rest.indexOf('\n\n')) >= 0) {
        const block = rest.slice(0, cut);
        rest = rest.slice(cut + 2);
        let name = 'message';
        const data = [];
        for (const line of block.split('\n')) {
          if (line.startsWith('event:')) name = line.slice(6).trim();
          else if (line.startsWith('data:')) data.push(line.slice(5).trimStart());
        }
        if (data.length) onEvent(name, JSON.parse(data.join('\n')));
      }
    }
  }
}

// The parts of a multipart/x-mixed-replace stream, each handed over as bytes when complete.
async function readParts(stream, boundary, onPart) {
  const reader = stream.getReader();
  const marker = new TextEncoder().encode(`--${boundary}`);
  let buffer = new Uint8Array(0);
  const find = (needle, from) => {
    outer: for (let i = from; i <= buffer.length - needle.length; ++i) {
      for (let j = 0; j < needle.length; ++j) if (buffer[i + j] !== needle[j]) continue outer;
      return i;
    }
    return -1;
  };
  const headEnd = new TextEncoder().encode('\r\n\r\n');
  let searchFrom = 0;
  for (;;) {
    // A part: boundary line, headers, blank line, body up to the next boundary (or a length).
    const start = find(marker, 0);
    if (start >= 0) {
      const headers = find(headEnd, start);
      if (headers >= 0) {
        const head = new TextDecoder().decode(buffer.subarray(start, headers));
        const length = Number(/content-length:\s*(\d+)/i.exec(head)?.[1] ?? NaN);
        const bodyStart = headers + 4;
        let bodyEnd = -1;
        if (Number.isFinite(length)) {
          if (buffer.length >= bodyStart + length) bodyEnd = bodyStart + length;
        } else {
          const next = find(marker, Math.max(bodyStart, searchFrom));
          if (next >= 0) bodyEnd = next - 2;  // the CRLF before the boundary belongs to it
          else searchFrom = Math.max(bodyStart, buffer.length - marker.length);
        }
        if (bodyEnd >= 0) {
          const body = buffer.slice(bodyStart, bodyEnd);
          buffer = buffer.slice(bodyEnd);
          searchFrom = 0;
          if (body.length) await onPart(body);
          continue;
        }
      }
    }
    const { value, done } = await reader.read();
    if (done) {
      // The last part may end with the stream instead of a boundary.
      const start = find(marker, 0);
      const headers = start >= 0 ? find(headEnd, start) : -1;
      if (headers >= 0) {
        let body = buffer.slice(headers + 4);
        const closing = find(marker, headers + 4);
        if (closing >= 0) body = buffer.slice(headers + 4, Math.max(headers + 4, closing - 2));
        if (body.length) await onPart(body);
      }
      break;
    }
    const joined = new Uint8Array(buffer.length + value.length);
    joined.set(buffer);
    joined.set(value, buffer.length);
    buffer = joined;
  }
}
