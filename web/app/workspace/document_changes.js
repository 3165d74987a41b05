// The changes made to some documents since a moment, as the observer's records. Undo, the models and
// the safety check each keep one and take the records when they need them.
export class DocumentChanges {
  constructor(options) {
    this.options = options;
    this.observer = null;
    this.documents = [];
    this.pending = [];
  }

  // Watches these documents from now on (absent ones are skipped); what was noted so far is dropped.
  watch(...documents) {
    this.observer ??= new MutationObserver((records) => {
      for (const record of records) this.pending.push(record);
    });
    this.observer.disconnect();
    this.pending = [];
    this.documents = documents;
    for (const doc of documents) if (doc) this.observer.observe(doc, this.options);
  }

  // Whether exactly these documents are watched.
  watching(...documents) {
    return this.observer !== null && documents.length === this.documents.length && documents.every((doc, i) => doc === this.documents[i]);
  }

  // The records since the last take, left to be taken.
  peek() {
    this.pending.push(...(this.observer?.takeRecords() ?? []));
    return this.pending;
  }

  // The records since the last take.
  take() {
    const records = this.pending.concat(this.observer?.takeRecords() ?? []);
    this.pending = [];
    return records;
  }

  stop() {
    this.observer?.disconnect();
    this.pending = [];
    this.documents = [];
  }
}
