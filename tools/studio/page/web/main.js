// The studio page: one module per view; this one wires them to the server and to each other.
import { Api } from './api.js';
import { h } from './dom.js';
import { showProblem } from './fields.js';
import { makePicker } from './picker.js';
import { Store } from './store.js';
import { setUpTabs } from './tabs.js';
import { buildView } from './views/build.js';
import { effectsView } from './views/effects.js';
import { itemsView } from './views/items.js';
import { previewView } from './views/preview.js';
import { showView, installerView } from './views/settings.js';

const api = new Api();
const notices = document.getElementById('notices');
const saveState = document.getElementById('save-state');
const undoButton = document.getElementById('undo');

// The token has done its work once the page is loaded (the cookie carries it from now on); out of
// the address bar it is not copied into a bookmark or a shared screenshot.
if (new URLSearchParams(location.search).has('token')) history.replaceState(null, '', '/');

function notify(text, kind = 'error', actions = [], id = undefined) {
  if (id) document.getElementById(id)?.remove();
  const box = h('div', { class: `notice ${kind}`, id, role: kind === 'error' ? 'alert' : 'status' }, h('p', {}, text),
    ...actions.map(([label, act]) => h('button', { type: 'button', onclick: () => { box.remove(); act(); } }, label)),
    h('button', { type: 'button', class: 'small', 'aria-label': 'Close this notice', onclick: () => box.remove() }, '✕'));
  notices.append(box);
  return box;
}

const saveTexts = {
  saving: 'Saving…',
  saved: 'All changes saved',
  invalid: 'Saved; the manifest does not build yet',
  refused: 'Not saved: the change would not build',
  conflict: 'Not saved: the file changed on disk',
  failed: 'Not saved',
};

const store = new Store(api, {
  onChange: () => drawViews(),
  onSaveState: (state, problem) => {
    saveState.dataset.state = state;
    saveState.textContent = problem?.error && state !== 'saved' ? `${saveTexts[state]}: ${problem.error}` : saveTexts[state];
    undoButton.disabled = store.undoable === 0;
    if (state !== 'saving') ctx.showProblem(problem);
  },
  onChangedOnDisk: (edits) => {
    const text = edits
      ? 'The manifest was changed on disk by another program. The studio now shows the file as it is; your last change was not made.'
      : 'The manifest was changed on disk by another program. The studio now shows the file as it is.';
    notify(text, 'error', edits ? [['Make my change again', () => store.edit(edits)]] : [], 'changed-on-disk');
  },
  onProblem: (problem) => ctx.showProblem(problem),
});

const ctx = {
  api, store, notify, effects: [], session: null,
  choose: makePicker(document.getElementById('picker'), api),
  // A file inside the manifest's folder is named relative to it, as scrpack init names files.
  relative: (path) => {
    const folder = ctx.session?.folder;
    if (!folder) return path;
    const norm = (p) => p.replace(/\\/g, '/');
    const base = norm(folder).replace(/\/$/, '') + '/';
    return norm(path).startsWith(base) ? norm(path).slice(base.length) : path;
  },
  showProblem: (problem) => showProblem(document, problem),
};

const views = {
  items: itemsView(document.getElementById('view-items'), ctx),
  show: showView(document.getElementById('view-show'), ctx),
  effects: effectsView(document.getElementById('view-effects'), ctx),
  preview: previewView(document.getElementById('view-preview'), ctx),
  installer: installerView(document.getElementById('view-installer'), ctx),
  build: buildView(document.getElementById('view-build'), ctx),
};
let current = 'items';

// A re-drawn view keeps the keyboard focus on the same control, so saving never moves the user.
function keepingFocus(draw) {
  const active = document.activeElement;
  const key = active?.closest?.('[data-key]')?.dataset.key;
  const id = active?.id && !/^f-\d+$/.test(active.id) ? active.id : null;
  const label = active?.getAttribute?.('aria-label');
  draw();
  if (!active || active === document.body || active.isConnected) return;
  const again = (id && document.getElementById(id))
    || (key && document.querySelector(`[data-key="${CSS.escape(key)}"] :is(input, select, textarea)`))
    || (label && document.querySelector(`[aria-label="${CSS.escape(label)}"]`));
  again?.focus();
}

function drawViews() {
  const title = store.tables.saver?.title;
  document.getElementById('show-title').textContent = title ? `${title} · Saver Studio` : 'Saver Studio';
  document.title = title ? `${title} · Saver Studio` : 'Saver Studio';
  undoButton.disabled = store.undoable === 0;
  keepingFocus(() => {
    for (const name of new Set([current, 'items', 'preview'])) views[name].update();
  });
  if (store.m?.problem) ctx.showProblem(store.m.problem);
  document.body.dataset.ready = 'true';
}

setUpTabs((name) => {
  if (current === 'preview' && name !== 'preview') views.preview.stop();
  current = name;
  if (store.m) keepingFocus(() => views[name].update());
});

undoButton.addEventListener('click', () => store.undo());
document.getElementById('build-now').addEventListener('click', () => {
  document.getElementById('tab-build').click();
  views.build.run();
});
document.addEventListener('keydown', (e) => {
  const editing = e.target.closest?.('input[type=text], input[type=number], textarea');
  if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z' && !e.shiftKey && !editing) {
    e.preventDefault();
    store.undo();
  }
});

// The studio runs while a page shows it: the page says so every few seconds and says goodbye
// when it goes (docs/studio-api.md).
async function alive() {
  try {
    await api.alive();
    if (saveState.dataset.state === 'gone') saveState.dataset.state = '';
  } catch (e) {
    saveState.dataset.state = 'gone';
    saveState.textContent = `The studio does not answer (${e.message}).`;
  }
}

async function start() {
  setInterval(alive, api.aliveSeconds * 1000);
  alive();
  window.addEventListener('pagehide', () => api.bye());
  // Coming back from an editor: the file may have changed meanwhile.
  window.addEventListener('focus', () => store.check());
  document.addEventListener('visibilitychange', () => { if (!document.hidden) store.check(); });
  try {
    [ctx.session, ctx.effects] = await Promise.all([api.session(), api.effects()]);
    await store.load();
    saveState.dataset.state = store.m.problem ? 'invalid' : 'saved';
    saveState.textContent = store.m.problem ? `${saveTexts.invalid}: ${store.m.problem.error}` : saveTexts.saved;
  } catch (e) {
    notify(`The studio could not read the show: ${e.message}`);
  }
}

start();
