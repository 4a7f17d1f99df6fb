// The manifest as the server reads it. Every change goes to the server at once as an edit of the
// version the page shows; the server writes the file. When the file changed on disk meanwhile the
// server refuses the edit and the page shows the file as it is now, with a notice.
export class Store {
  constructor(api, { onChange, onSaveState, onChangedOnDisk, onProblem }) {
    this.api = api;
    this.m = null;             // GET /api/manifest's answer
    this.undoable = 0;         // edits of this page the server can still undo
    this.queue = Promise.resolve();
    this.busy = 0;
    this.onChange = onChange;
    this.onSaveState = onSaveState;
    this.onChangedOnDisk = onChangedOnDisk;
    this.onProblem = onProblem;
  }

  get tables() { return this.m?.tables ?? {}; }

  async load() {
    this.accept(await this.api.manifest(), 'load');
  }

  accept(manifest, why) {
    this.m = manifest;
    this.onChange(why);
  }

  // Requests run one after another, each on the version the previous one left.
  run(task) {
    ++this.busy;
    this.onSaveState('saving');
    const fresh = () => { this.lastState = null; this.lastProblem = null; return task(); };
    this.queue = this.queue.then(fresh).catch((e) => this.failed(e)).finally(() => {
      if (--this.busy > 0) return;
      const state = this.lastState ?? (this.m?.problem ? 'invalid' : 'saved');
      this.onSaveState(state, this.lastProblem ?? this.m?.problem);
    });
    return this.queue;
  }

  failed(e, edits) {
    if (e.status === 409 && e.body?.manifest) {
      this.lastState = 'conflict';
      this.accept(e.body.manifest, 'disk');
      this.onChangedOnDisk(edits);
      return;
    }
    if (e.status === 422) {
      this.lastState = 'refused';
      this.lastProblem = { error: e.message, key: e.key };
      this.onProblem(this.lastProblem);
      return;
    }
    this.lastState = 'failed';
    this.lastProblem = { error: e.message };
  }

  edit(edits) {
    return this.run(async () => {
      try {
        const answer = await this.api.edit(this.m.version, edits);
        ++this.undoable;
        this.saved(answer, 'edit');
      } catch (e) {
        this.failed(e, edits);
      }
    });
  }

  undo() {
    if (!this.undoable) return Promise.resolve();
    return this.run(async () => {
      try {
        const answer = await this.api.undo(this.m.version);
        --this.undoable;
        this.saved(answer, 'undo');
      } catch (e) {
        if (e.status === 400) this.undoable = 0;
        this.failed(e);
      }
    });
  }

  saved(answer, why) {
    this.lastState = answer.problem ? 'invalid' : 'saved';
    this.lastProblem = answer.problem;
    this.accept(answer, why);
  }

  // Looks at the file again (the user may come back from an editor); a new version is news.
  check() {
    if (this.busy || !this.m) return Promise.resolve();
    return this.run(async () => {
      const now = await this.api.manifest();
      if (now.version === this.m.version) return;
      this.undoable = 0;
      this.lastState = now.problem ? 'invalid' : 'saved';
      this.lastProblem = now.problem;
      this.accept(now, 'disk');
      this.onChangedOnDisk(null);
    });
  }
}
