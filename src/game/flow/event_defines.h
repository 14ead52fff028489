/*
 * Gives both ends of a broadcast the same constant, so a misspelt event name fails to compile
 * instead of silently reaching nobody. The level editor sends the previous, next and replay
 * events, and a field sub-scene listens for RESET_PIECES while it is active.
 */
#pragma once

namespace Combyx {

// The game's event names for the named-event broadcaster.
struct EventDefines {
    static constexpr const char* GAME_START = "GAME_START";
    static constexpr const char* UPDATE_ASSETS = "UPDATE_ASSETS";
    static constexpr const char* UPDATE_NO_ADS = "UPDATE_NO_ADS";
    static constexpr const char* UPDATE_DAILY_CHECK = "UPDATE_DAILY_CHECK";
    static constexpr const char* RESET_PIECES = "RESET_PIECES";
    static constexpr const char* SHOW_HINT = "SHOW_HINT";
    static constexpr const char* COMPLETE_LEVEL = "COMPLETE_LEVEL";
    // The editor also sends this after a finished download, to load the level again from the file
    // just written.
    static constexpr const char* REPLAY_LEVEL = "REPLAY_LEVEL";
    static constexpr const char* PREV_LEVEL = "PREV_LEVEL";
    static constexpr const char* NEXT_LEVEL = "NEXT_LEVEL";
    static constexpr const char* UPDATE_DROP_COUNT = "UPDATE_DROP_COUNT";
    static constexpr const char* UPDATE_OPTIONS = "UPDATE_OPTIONS";
    static constexpr const char* UPDATE_OPTION_LIGHT = "UPDATE_OPTION_LIGHT";
    static constexpr const char* RESUME = "RESUME";
    static constexpr const char* THEME_ON_UPDATED = "THEME_ON_UPDATED";
    static constexpr const char* IAP_INITIALIZED = "IAP_INITIALIZED";
    static constexpr const char* IAP_PURCHASED = "IAP_PURCHASED";
};

}  // namespace Combyx
