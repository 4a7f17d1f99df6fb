// Build: the screen saver and its installer, with the progress the server streams, an error
// beside the setting it belongs to, and the files' place at the end.
import { h, formatBytes, formatSeconds } from '../dom.js';

export function buildView(root, ctx) {
  const bar = h('progress', { id: 'build-progress', max: 1, value: 0, 'aria-label': 'Build progress' });
  const figures = h('p', { id: 'build-figures', role: 'status', 'aria-live': 'polite' });
  const messages = h('ul', { id: 'build-messages' });
  const result = h('div', { id: 'build-result' });
  const setupBox = h('input', { type: 'checkbox', id: 'build-setup', checked: true });
  const start = h('button', { type: 'button', id: 'build-start', class: 'primary', onclick: () => run() }, 'Build');
  root.append(h('h2', {}, 'Build'),
    h('div', { class: 'toolbar' }, start, setupBox, h('label', { for: 'build-setup' }, 'with its installer')),
    bar, figures, messages, result);
  let running = false;

  const progress = (p) => {
    bar.max = p.totalBytes || p.total || 1;
    bar.value = p.totalBytes ? p.bytes : p.done;
    const parts = [`${p.done} of ${p.total} items`];
    if (p.totalBytes) parts.push(`${formatBytes(p.bytes)} of ${formatBytes(p.totalBytes)}`);
    if (p.secondsLeft !== undefined && p.secondsLeft !== null) parts.push(`${formatSeconds(p.secondsLeft)} left`);
    figures.textContent = parts.join(' · ');
  };

  async function run() {
    if (running) return;
    running = true;
    start.disabled = true;
    messages.replaceChildren();
    result.replaceChildren();
    figures.textContent = 'Starting…';
    bar.removeAttribute('value');
    root.dataset.state = 'running';
    let outcome = null;
    try {
      await ctx.api.build(setupBox.checked, (name, data) => {
        if (name === 'progress') progress(data);
        else if (name === 'note') messages.append(h('li', { class: 'hint' }, data.message));
        else if (name === 'error') outcome = { error: data };
        else if (name === 'done') outcome = { done: data };
      });
    } catch (e) {
      outcome = { error: { error: e.message, key: e.key } };
    }
    if (outcome?.done) {
      const d = outcome.done;
      bar.max = 1;
      bar.value = 1;
      figures.textContent = `Done: ${formatBytes(d.bytes ?? 0)} in ${formatSeconds(d.seconds ?? 0)}.`;
      result.append(h('p', {}, 'Written:'), h('ul', {}, [d.scr, d.setup].filter(Boolean).map((o) => h('li', {}, h('code', { class: 'output-path' }, o)))));
      root.dataset.state = 'done';
    } else {
      const error = outcome?.error ?? { error: 'the build ended without a result' };
      bar.value = 0;
      figures.textContent = 'The build stopped.';
      const placed = ctx.showProblem(error);
      messages.append(h('li', { class: 'error-text' }, error.key ? `${error.key}: ${error.error}` : error.error,
        placed ? ' (shown beside the setting)' : ''));
      root.dataset.state = 'failed';
    }
    running = false;
    start.disabled = false;
  }

  return { update() {}, run };
}
