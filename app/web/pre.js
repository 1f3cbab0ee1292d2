// Runs before main(): the player's store lives on IndexedDB, mounted at the data folder and read in
// before the game starts. A store that cannot be read stops the start with the reason on the page (the
// game would otherwise play on an empty store and overwrite the saved progress).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The page's files, for the browser tests and the figures to read what the game wrote (--dump-targets).
  Module.FS = FS;
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('mahjong-store');
  FS.syncfs(true, function (err) {
    if (err) {
      var why = 'cannot open the saved progress in the browser storage: ' + err;
      console.error('mahjong: ' + why);
      if (Module.showFatal) Module.showFatal(why);
      return;
    }
    removeRunDependency('mahjong-store');
  });
});
