// The 120 effects by family, each with a small preview played on two of the show's own pictures;
// the checks are the show's effect set ([saver] effects).
import { h } from '../dom.js';
import { effectNumber } from '../fields.js';

function chosenSet(tables, effects) {
  const value = tables.saver?.effects ?? 'all';
  if (value === 'all') return new Set(effects.map((e) => e.number));
  if (value === 'none') return new Set();
  const list = Array.isArray(value) ? value : [value];
  return new Set(list.map((v) => effectNumber(v, effects)).filter((n) => n > 0));
}

const slug = (name) => name.toLowerCase().replace(/[^a-z0-9]+/g, '-');

export function effectsView(root, ctx) {
  let built = false;
  const boxes = new Map();
  const familyBoxes = [];

  function write(chosen) {
    const all = ctx.effects.length;
    const value = chosen.size === all ? 'all' : chosen.size === 0 ? 'none' : [...chosen].sort((a, b) => a - b);
    ctx.store.edit([{ op: 'set', table: 'saver', key: 'effects', value }]);
  }

  function build() {
    const families = [];
    for (const e of ctx.effects) {
      let family = families.find((f) => f.name === e.family);
      if (!family) {
        family = { name: e.family, members: [] };
        families.push(family);
      }
      family.members.push(e);
    }
    const current = () => chosenSet(ctx.store.tables, ctx.effects);
    root.replaceChildren(
      h('h2', {}, 'Effects'),
      h('div', { class: 'toolbar' },
        h('button', { type: 'button', onclick: () => write(new Set(ctx.effects.map((e) => e.number))) }, 'Choose all'),
        h('button', { type: 'button', onclick: () => write(new Set()) }, 'Choose none'),
        h('span', { class: 'hint', id: 'effects-count', role: 'status' })),
      ...families.map((family) => {
        const all = h('input', {
          type: 'checkbox', id: `family-${slug(family.name)}`, 'aria-label': `All ${family.members.length} effects of the ${family.name} family`,
          onchange: (e) => {
            const chosen = current();
            for (const m of family.members) {
              if (e.target.checked) chosen.add(m.number); else chosen.delete(m.number);
            }
            write(chosen);
          },
        });
        familyBoxes.push({ box: all, family });
        return h('section', { class: 'family', 'aria-labelledby': `family-${slug(family.name)}-title` },
          h('header', {}, h('h3', { id: `family-${slug(family.name)}-title` }, family.name), all,
            h('label', { for: `family-${slug(family.name)}` }, `all ${family.members.length}`)),
          h('ul', { class: 'effects' }, family.members.map((e) => {
            const box = h('input', {
              type: 'checkbox', id: `effect-${e.number}`, value: e.number,
              onchange: (ev) => {
                const chosen = current();
                if (ev.target.checked) chosen.add(e.number); else chosen.delete(e.number);
                write(chosen);
              },
            });
            boxes.set(e.number, box);
            return h('li', { class: 'effect' },
              h('label', { for: `effect-${e.number}` }, box, `${e.number} ${e.name}`),
              h('img', { src: ctx.api.effectPreviewUrl(e.number), alt: `Preview of ${e.name}`, loading: 'lazy', decoding: 'async' }));
          })));
      }));
    built = true;
  }

  return {
    update() {
      if (!built && ctx.effects.length) build();
      const chosen = chosenSet(ctx.store.tables, ctx.effects);
      for (const [n, box] of boxes) box.checked = chosen.has(n);
      for (const { box, family } of familyBoxes) {
        const on = family.members.filter((m) => chosen.has(m.number)).length;
        box.checked = on === family.members.length;
        box.indeterminate = on > 0 && on < family.members.length;
      }
      const count = root.querySelector('#effects-count');
      if (count) count.textContent = `${chosen.size} of ${ctx.effects.length} chosen`;
    },
  };
}
