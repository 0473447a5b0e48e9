// The what-if panel's fields kept in the browser (localStorage), one set per source of
// the figures (the typed answers, each answer file replayed, each tract file loaded), so
// that a reload, or the same file loaded again, brings back what was typed, until the
// fields are cleared. Where the browser keeps nothing (storage turned off, full), the
// fields work as before, kept by nobody.
'use strict';
(function (exports) {
  const prefix = 'acrewise.fields.';

  class FieldStore {
    // `fields` are the form's inputs (text fields and checkboxes) by name; `storage`
    // a Storage (window.localStorage), or null where there is none.
    constructor(fields, storage) {
      this.fields = fields;
      this.storage = storage;
      this.key = null;
    }

    // The fields as they stand: the texts, and the checkboxes as true or false.
    values() {
      const values = {};
      for (const [name, field] of Object.entries(this.fields)) {
        values[name] = field.type === 'checkbox' ? field.checked : field.value;
      }
      return values;
    }

    set(values) {
      for (const [name, field] of Object.entries(this.fields)) {
        const value = values[name];
        if (field.type === 'checkbox') field.checked = value === true;
        else field.value = typeof value === 'string' ? value : field.defaultValue;
      }
    }

    // The figures come from `source` now (a name such as "tract:north.toml"): its
    // fields, where some are kept, take the place of those shown; where none are, the
    // fields shown stay, and are kept for it. Returns true where fields came back.
    use(source) {
      this.key = prefix + source;
      const kept = this.read();
      if (kept === null) {
        this.save();
        return false;
      }
      this.set(kept);
      return true;
    }

    read() {
      try {
        const text = this.storage && this.storage.getItem(this.key);
        const values = text ? JSON.parse(text) : null;
        return values !== null && typeof values === 'object' && !Array.isArray(values) ? values : null;
      } catch {
        return null;  // unreadable, or storage refused: as if nothing were kept
      }
    }

    // Keeps the fields as they stand for the current source.
    save() {
      if (this.key === null || !this.storage) return;
      try {
        this.storage.setItem(this.key, JSON.stringify(this.values()));
      } catch {
        // storage full or refused: the fields still work, kept by nobody
      }
    }

    // The fields back to the page's own (their default values) and nothing kept.
    clear() {
      this.set({});
      if (this.key === null || !this.storage) return;
      try {
        this.storage.removeItem(this.key);
      } catch {
        // nothing to do: nothing was kept
      }
    }
  }

  // The browser's localStorage, or null where reaching it throws (a file:// address in
  // some browsers, storage turned off).
  function browserStorage() {
    try {
      const storage = globalThis.localStorage;
      storage.getItem(prefix);
      return storage;
    } catch {
      return null;
    }
  }

  exports.FieldStore = FieldStore;
  exports.browserStorage = browserStorage;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseFields = {}));
