// Choosing files or folders on the server's own disk: the studio never uploads, it names files
// where they are. Paths are the server's, absolute.
import { h } from './dom.js';

export function makePicker(dialog, api) {
  return async function choose({ title, folders = false, multiple = false, itemsOnly = false } = {}) {
    let listing;
    try {
      listing = await api.browse('');
    } catch (e) {
      alert(e.message);
      return null;
    }
    return new Promise((resolve) => {
      const chosen = new Set();
      const list = h('ul', { class: 'picker-list', role: 'list' });
      const place = h('p', { id: 'picker-place' });
      const places = h('div', { class: 'toolbar' });
      const ok = h('button', { type: 'button', class: 'primary', id: 'picker-ok' }, folders ? 'Add this folder' : 'Add');
      const cancel = h('button', { type: 'button' }, 'Cancel');

      const show = () => {
        place.textContent = listing.path;
        places.replaceChildren(...(listing.places ?? []).map((p) => h('button', { type: 'button', class: 'small', onclick: () => go(p.path) }, p.name)));
        list.replaceChildren(
          ...(listing.parent ? [h('li', {}, h('button', { type: 'button', class: 'entry', onclick: () => go(listing.parent) }, '⬆ ..'))] : []),
          ...listing.folders.map((f) => h('li', {}, h('button', { type: 'button', class: 'entry', onclick: () => go(f.path) }, `📁 ${f.name}`))),
          ...listing.files.map((f) => {
            if (folders || (itemsOnly && !f.item)) return h('li', { class: 'hint' }, f.name);
            const box = h('input', {
              type: multiple ? 'checkbox' : 'radio', name: 'picker-file', id: `pick-${f.path}`, checked: chosen.has(f.path),
              onchange: (ev) => {
                if (!multiple) chosen.clear();
                if (ev.target.checked) chosen.add(f.path); else chosen.delete(f.path);
              },
            });
            return h('li', {}, box, h('label', { for: `pick-${f.path}` }, f.name));
          }));
        (list.querySelector('input, button') ?? ok).focus();
      };
      const go = async (path) => {
        try { listing = await api.browse(path); show(); } catch (e) { place.textContent = e.message; }
      };
      const close = (value) => { dialog.close(); resolve(value); };
      ok.onclick = () => close(folders ? [listing.path] : [...chosen]);
      cancel.onclick = () => close(null);
      dialog.oncancel = () => resolve(null);
      dialog.replaceChildren(h('h2', { id: 'picker-title' }, title), places, place, list, h('div', { class: 'dialog-actions' }, cancel, ok));
      show();
      dialog.showModal();
    });
  };
}
