// The show as the saver draws it, at a chosen screen size: one item's composed frame, or a
// transition between two items played at its real speed. The server renders with the saver's own
// code; the page only shows the frames it sends.
import { h, uniqueId } from '../dom.js';

const sizes = ['1920x1080', '1280x720', '1366x768', '1600x900', '2560x1440', '3840x2160', '1024x768', '1280x1024'];

export function previewView(root, ctx) {
  let sized = false;
  const sizeId = uniqueId('size');
  const size = h('select', { id: sizeId }, sizes.map((s) => h('option', { value: s }, s.replace('x', ' × '))));
  const itemSelect = h('select', { id: 'preview-item' });
  const fromSelect = h('select', { id: 'preview-from' });
  const toSelect = h('select', { id: 'preview-to' });
  const effectSelect = h('select', { id: 'preview-effect' });
  const canvas = h('canvas', { id: 'preview-canvas', width: 1920, height: 1080, 'aria-label': 'Preview' });
  const stage = h('div', { class: 'stage', id: 'preview-stage' }, canvas);
  const status = h('p', { id: 'preview-status', role: 'status', class: 'hint' });
  let playing = null;

  const labelled = (id, text, control) => h('div', { class: 'field' }, h('label', { for: id }, text), control);
  root.append(
    h('h2', {}, 'Preview'),
    h('div', { class: 'preview-controls' },
      labelled(sizeId, 'Screen size', size),
      labelled('preview-item', 'Item', itemSelect),
      h('button', { type: 'button', id: 'show-frame', onclick: showFrame }, 'Show the frame')),
    h('div', { class: 'preview-controls' },
      labelled('preview-from', 'From', fromSelect),
      labelled('preview-to', 'To', toSelect),
      labelled('preview-effect', 'Effect', effectSelect),
      h('button', { type: 'button', id: 'play-transition', class: 'primary', onclick: playTransition }, 'Play the transition')),
    stage, status);

  function dims() {
    const [w, hgt] = size.value.split('x').map(Number);
    return { width: w, height: hgt };
  }

  function draw(bitmap) {
    if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
    }
    canvas.getContext('2d').drawImage(bitmap, 0, 0);
  }

  async function showFrame() {
    stop();
    ++shown;
    const { width, height } = dims();
    status.textContent = 'Composing…';
    try {
      const bitmap = await ctx.api.frame(Number(itemSelect.value), width, height);
      draw(bitmap);
      status.textContent = `Item ${Number(itemSelect.value) + 1} at ${width} × ${height}`;
    } catch (e) {
      status.textContent = e.message;
    }
  }

  function stop() {
    if (playing) playing.abort();
    playing = null;
  }

  // Choosing the items of a transition shows where it starts and has the server make both frames
  // already: the transition then starts from frames it has. A frame that arrives once something
  // else is on the stage is not drawn over it.
  let shown = 0;
  async function prepare(select, draw_) {
    const { width, height } = dims();
    const mine = draw_ ? ++shown : shown;
    try {
      const bitmap = await ctx.api.frame(Number(select.value), width, height);
      if (draw_ && mine === shown && !playing) draw(bitmap);
    } catch (e) {
      // The transition's own request says what is wrong, where the user looks for it.
    }
  }
  fromSelect.addEventListener('change', () => prepare(fromSelect, true));
  toSelect.addEventListener('change', () => prepare(toSelect, false));

  async function playTransition() {
    stop();
    ++shown;
    const controller = new AbortController();
    playing = controller;
    const { width, height } = dims();
    const requested = performance.now();
    delete stage.dataset.startedMs;
    delete stage.dataset.finishedMs;
    status.textContent = 'Preparing the transition…';
    let frames = 0;
    try {
      await ctx.api.transition({
        from: Number(fromSelect.value), to: Number(toSelect.value), effect: Number(effectSelect.value), width, height,
        signal: controller.signal,
        onFrame: (bitmap) => {
          draw(bitmap);
          if (frames++ === 0) {
            // The moment the first frame is on the screen: what the user waits for.
            stage.dataset.startedMs = String(Math.round(performance.now() - requested));
            status.textContent = `Playing (started after ${stage.dataset.startedMs} ms)`;
          }
        },
      });
      if (controller.signal.aborted) return;
      stage.dataset.finishedMs = String(Math.round(performance.now() - requested));
      status.textContent = `${frames} frames; started after ${stage.dataset.startedMs ?? '?'} ms, ended after ${stage.dataset.finishedMs} ms`;
    } catch (e) {
      if (!controller.signal.aborted) status.textContent = e.message;
    } finally {
      if (playing === controller) playing = null;
    }
  }

  function fill(select, names, keep) {
    if (select.options.length === names.length && [...select.options].every((o, i) => o.text === names[i])) return;
    const old = select.value;
    select.replaceChildren(...names.map((n, i) => h('option', { value: i }, n)));
    if (old !== '' && Number(old) < names.length) select.value = old;
    else select.value = String(Math.min(keep, names.length - 1));
  }

  return {
    update() {
      const items = ctx.store.m?.items ?? [];
      const names = items.map((s, i) => `${i + 1}. ${s.file.split(/[\\/]/).pop()}`);
      if (!sized && ctx.session?.screen) {
        sized = true;
        const wanted = `${ctx.session.screen.width}x${ctx.session.screen.height}`;
        if (!sizes.includes(wanted)) size.prepend(h('option', { value: wanted }, wanted.replace('x', ' × ')));
        size.value = wanted;
      }
      fill(itemSelect, names, 0);
      fill(fromSelect, names, 0);
      fill(toSelect, names, 1);
      if (!effectSelect.options.length) {
        effectSelect.replaceChildren(...ctx.effects.map((e) => h('option', { value: e.number }, `${e.number} ${e.name}`)));
      }
    },
    stop,
  };
}
