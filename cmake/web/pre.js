// Runs inside the module before main: the page's arguments, the persistent folder on the
// page's storage, ICU's data, the exit report and the first-frame report.
(function () {
  var query = new URLSearchParams(location.search);
  var args = query.getAll('arg');
  var script = query.get('script');
  if (script !== null) args.push('--script', '/tmp/page.script');
  Module['arguments'] = args;
  // The game finds its content as an installed copy does, ../share/combyx beside its binary.
  Module['thisProgram'] = '/bin/combyx';

  var syncing = false, again = false, onSynced = [];
  // Copies the persistent folder to IndexedDB; a call while a copy runs makes one more after it.
  function sync(done) {
    if (done) onSynced.push(done);
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('combyx: the saved data could not be stored: ' + err);
      syncing = false;
      if (again) { again = false; sync(); return; }
      var waiting = onSynced; onSynced = [];
      waiting.forEach(function (f) { f(); });
    });
  }
  Module['combyxSync'] = function () { sync(); };

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    FS.mkdir('/bin');
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    ENV['XDG_DATA_HOME'] = '/persist';
    ENV['ICU_DATA'] = '/icu';
    // SDL would pause the module in every present (and in SDL_Delay); only the driver's frames
    // may pause it (see ASYNCIFY_ONLY in web.cmake).
    ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
    // Frame times (update, draw and build ms a stepped frame) on the console, for benchmarks.
    if (query.has('frame-times')) ENV['COMBYX_FRAME_TIMES'] = '/dev/stdout';
    if (script !== null) FS.writeFile('/tmp/page.script', script);
    addRunDependency('combyx-persist');
    FS.syncfs(true, function (err) {
      if (err) console.error('combyx: the saved data could not be read: ' + err);
      removeRunDependency('combyx-persist');
    });
  }]);

  Module['print'] = function (line) { console.log(line); };
  Module['printErr'] = function (line) { console.error(line); };

  function report(code) {
    console.log('combyx-exit ' + code);
    document.title = 'combyx-exit ' + code;
  }
  // The saved data is stored before the exit is reported, so a reload right after finds it.
  Module['onExit'] = function (code) { sync(function () { report(code); }); };
  Module['onAbort'] = function () { report(134); };

  // The first frame that is not one flat colour, looked at in a small copy of the canvas.
  Module['preRun'] = Module['preRun'].concat([function () {
    var probe = document.createElement('canvas');
    probe.width = 32; probe.height = 32;
    var ctx = probe.getContext('2d', { willReadFrequently: true });
    function look() {
      var canvas = Module['canvas'];
      if (canvas && canvas.width > 0 && canvas.height > 0) {
        ctx.drawImage(canvas, 0, 0, 32, 32);
        var px = ctx.getImageData(0, 0, 32, 32).data;
        for (var i = 4; i < px.length; i += 4) {
          if (px[i] !== px[0] || px[i + 1] !== px[1] || px[i + 2] !== px[2]) {
            console.log('combyx-first-frame');
            return;
          }
        }
      }
      requestAnimationFrame(look);
    }
    requestAnimationFrame(look);
  }]);
})();
