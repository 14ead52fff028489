#pragma once

namespace rt {

class Engine;

// Keeps the current settings store on disk while the program runs: what changed in a frame is
// written at the end of that frame (one transaction however many keys changed), everything is
// written when the application is paused or loses focus, and once more when the keeper goes at
// the end of the run. The program's main loop holds one for its engine; it also turns SIGTERM
// into an ordinary end of the loop so that last write happens.
class SettingsKeeper {
public:
    // `quitOnSignals`: also make SIGTERM, SIGINT and SIGHUP end the main loop (the program does;
    // a test in its own process does not).
    explicit SettingsKeeper(Engine& engine, bool quitOnSignals = true);
    ~SettingsKeeper();
    SettingsKeeper(const SettingsKeeper&) = delete;
    SettingsKeeper& operator=(const SettingsKeeper&) = delete;

    // Writes what is unsaved now (also what the destructor does); false when the write failed.
    static bool Flush();

private:
    Engine& m_engine;
    int m_frameHook = 0;
    int m_backgroundHook = 0;
};

}  // namespace rt
