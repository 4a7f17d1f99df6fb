// The items: thumbnails in show order, dragged (or moved with the buttons) to a new place, with the
// chosen item's own settings beside them and the files the show passes over below. Pattern groups
// ([[items]] tables) are framed; the server turns a group into single items when one of its
// pictures moves on its own.
import { h } from '../dom.js';
import { field } from '../fields.js';
import { itemFields } from '../settings_tables.js';

export function itemsView(root, ctx) {
  let selected = 0;
  const grid = h('div', { class: 'item-groups' });
  const panel = h('aside', { class: 'panel', 'aria-label': 'The chosen item' });
  const passed = h('section', { class: 'passed', 'aria-label': 'Files passed over' });
  root.append(
    h('h2', {}, 'Items'),
    h('div', { class: 'toolbar' },
      h('button', { type: 'button', id: 'add-files', onclick: () => add(false) }, 'Add pictures…'),
      h('button', { type: 'button', id: 'add-folder', onclick: () => add(true) }, 'Add a folder…'),
      h('span', { class: 'hint' }, 'Drag a picture to its new place, or use ◀ ▶.')),
    h('div', { class: 'items-layout' }, grid, panel),
    passed);

  const m = () => ctx.store.m ?? { items: [], entries: [], tables: {} };
  const entryTable = (entry) => ctx.store.tables[entry.table]?.[entry.index] ?? {};

  async function add(folders) {
    const picked = await ctx.choose({ title: folders ? 'Add a folder' : 'Add pictures', folders, multiple: !folders, itemsOnly: true });
    if (!picked?.length) return;
    ctx.store.edit(folders ? picked.map((path) => ({ op: 'add-folder', path })) : [{ op: 'add-files', paths: picked }]);
  }

  // `before`: the item that will follow the moved one; the number of items for the end.
  function move(from, before) {
    if (before === from || before === from + 1) return;
    selected = before > from ? before - 1 : before;
    ctx.store.edit([{ op: 'move', item: from, before }]);
  }

  function card(item, index, count) {
    const li = h('li', {
      class: 'card', draggable: 'true', 'aria-selected': String(index === selected),
      dataset: { index: String(index), file: item.file },
      ondragstart: (e) => {
        e.dataTransfer.setData('text/x-studio-item', String(index));
        e.dataTransfer.effectAllowed = 'move';
        li.classList.add('dragging');
      },
      ondragend: () => li.classList.remove('dragging'),
      ondragover: (e) => {
        if (!e.dataTransfer.types.includes('text/x-studio-item')) return;
        e.preventDefault();
        li.classList.add('drop-before');
      },
      ondragleave: () => li.classList.remove('drop-before'),
      ondrop: (e) => {
        e.preventDefault();
        e.stopPropagation();
        li.classList.remove('drop-before');
        const from = Number(e.dataTransfer.getData('text/x-studio-item'));
        if (Number.isInteger(from)) move(from, index);
      },
    });
    const name = item.file.split(/[\\/]/).pop();
    const entry = m().entries[item.entry];
    const table = entry?.table === 'item' ? entryTable(entry) : {};
    const badges = [`${item.seconds} s`];
    if (table.effects !== undefined) badges.push(effectBadge(table.effects));
    li.append(
      h('button', {
        type: 'button', class: 'select', 'aria-label': `Item ${index + 1}: ${name}`, 'aria-pressed': String(index === selected),
        onclick: () => { selected = index; render(); panel.querySelector('input, select')?.focus(); },
      }, h('img', { src: ctx.api.thumbUrl(item.item), alt: '', loading: 'lazy', decoding: 'async', draggable: 'false' }),
      h('span', { class: 'name', title: item.file }, `${index + 1}. ${name}`)),
      h('span', { class: 'badge' }, badges.join(' · ')),
      h('div', { class: 'row' },
        h('button', { type: 'button', class: 'small move-up', 'aria-label': `Move ${name} earlier`, disabled: index === 0, onclick: () => move(index, index - 1) }, '◀'),
        h('button', { type: 'button', class: 'small move-down', 'aria-label': `Move ${name} later`, disabled: index === count - 1,
          onclick: () => move(index, index + 2) }, '▶'),
        h('button', { type: 'button', class: 'small', 'aria-label': `Remove ${name}`, onclick: () => ctx.store.edit([{ op: 'remove-item', item: index }]) }, '✕')));
    return li;
  }

  function effectBadge(effects) {
    const list = Array.isArray(effects) ? effects : [effects];
    if (list.length !== 1) return `${list.length} effects`;
    const e = ctx.effects.find((x) => x.number === list[0] || x.name.toLowerCase() === String(list[0]).toLowerCase());
    return e ? e.name : String(list[0]);
  }

  function renderGrid() {
    const { items, entries } = m();
    grid.replaceChildren();
    let run = null;
    items.forEach((item, index) => {
      const entry = entries[item.entry];
      const isGroup = entry?.table === 'items';
      // Single items side by side share one grid; each pattern group has its own frame.
      const runKey = isGroup ? `g${item.entry}` : 'singles';
      if (!run || run.key !== runKey) {
        const list = h('ul', { class: 'grid', role: 'list' });
        const group = isGroup ? entryTable(entry) : null;
        grid.append(isGroup
          ? h('section', { class: 'group', 'aria-label': `Pattern group ${patternText(group)}` },
            h('header', {}, h('strong', {}, patternText(group)), h('span', { class: 'hint' }, `order: ${group.order ?? 'name'} · ${entry.count} files`),
              h('button', { type: 'button', class: 'small', onclick: () => ctx.store.edit([{ op: 'split', entry: item.entry }]) }, 'Split into single items')),
            list)
          : h('div', { class: 'singles' }, list));
        run = { key: runKey, list };
      }
      run.list.append(card(item, index, items.length));
    });
    grid.ondragover = (e) => { if (e.dataTransfer.types.includes('text/x-studio-item')) e.preventDefault(); };
    grid.ondrop = (e) => {
      e.preventDefault();
      const from = Number(e.dataTransfer.getData('text/x-studio-item'));
      if (Number.isInteger(from)) move(from, items.length);
    };
    if (!items.length) grid.append(h('p', {}, m().problem ? `The manifest does not build: ${m().problem.error}` : 'No items yet: add pictures or a folder.'));
  }

  function renderPanel() {
    panel.replaceChildren();
    const item = m().items[selected];
    if (!item) { panel.append(h('p', { class: 'hint' }, 'Choose an item to set its own seconds, effect and caption.')); return; }
    const entry = m().entries[item.entry];
    if (!entry) return;
    const inGroup = entry.table === 'items';
    const binding = { target: { entry: item.entry }, prefix: `${entry.table}[${entry.index}]`, read: () => entryTable(entry) };
    panel.append(...[
      h('h3', { id: 'item-settings-title' }, `Item ${selected + 1}: ${item.file.split(/[\\/]/).pop()}`),
      inGroup ? h('p', { class: 'hint' }, `From the pattern group ${patternText(entryTable(entry))}: these settings apply to all ${entry.count} of its files. `,
        h('button', { type: 'button', class: 'small', onclick: () => ctx.store.edit([{ op: 'split', entry: item.entry }]) }, 'Give each its own settings')) : null,
      h('div', { class: 'fields item-fields', role: 'group', 'aria-labelledby': 'item-settings-title' },
        itemFields.map((row) => field(row, binding, ctx))),
    ].filter(Boolean));
  }

  function renderPassed() {
    const notes = m().notes ?? [];
    passed.replaceChildren();
    if (!notes.length) return;
    passed.append(h('h3', {}, `Passed over (${notes.length})`), h('ul', {}, notes.map((n) => h('li', {}, n))));
  }

  function render() {
    if (selected >= m().items.length) selected = Math.max(0, m().items.length - 1);
    renderGrid();
    renderPanel();
    renderPassed();
  }

  return { update: render };
}

function patternText(table) {
  const files = Array.isArray(table.files) ? table.files : [table.files];
  return files.join(', ');
}
