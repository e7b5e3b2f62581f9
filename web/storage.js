// The app's data folder in the browser: /data, kept in IndexedDB (IDBFS). It is read back
// before the app starts; a save writes a temporary file and renames it over the old one, and
// once that rename has landed the folder goes to IndexedDB in one transaction, so the stored
// copy is always a whole save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  ENV['TRACELING_DATA'] = folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  addRunDependency('traceling-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Traceling: the saved data could not be read (' + err + ')');
    removeRunDependency('traceling-data');
  });

  // One sync at a time; saves during a sync are carried by one more after it.
  var syncing = false, again = false, waiting = [];
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Traceling: the data could not be stored (' + err + ')');
      if (again) {
        again = false;
        persist();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }
  Module['tracelingStorageIdle'] = function () {
    return new Promise(function (resolve) {
      if (!syncing) resolve();
      else waiting.push(resolve);
    });
  };

  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    rename(oldPath, newPath);
    if (String(newPath).indexOf(folder + '/') === 0) persist();
  };
});
