// The number-format tests under node: ICU's data is embedded at /icu.
Module['preRun'] = (Module['preRun'] || []).concat([function () { ENV['ICU_DATA'] = '/icu'; }]);
