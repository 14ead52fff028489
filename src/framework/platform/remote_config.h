#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Kestu::Sys {

// The remote-configuration service. The desktop stand-in "fetches" from "remote_config.json" in
// the persistent-data folder (an object of texts, e.g. {"version_android": "1.2.0"}); a key the
// file does not hold answers its default.
//
// GetString answers the active values. A fetch brings values in; they take effect when
// activated (the plain Fetch() does both at once).
class RemoteConfig {
public:
    static void SetDefaults(std::map<std::string, std::string, std::less<>> defaults);
    // Reads the file again and activates it; a missing file means nothing was fetched, a bad one
    // is logged.
    static void Fetch();
    // Fetches unless the last successful fetch is younger than maxCacheAge, in which case its
    // values count as fetched again. onComplete(success) runs when done (on the desktop, before
    // this returns; on a device it may come from another thread, so it should only Activate).
    // A missing or bad file is a failed fetch and leaves what was fetched before.
    static void Fetch(std::chrono::seconds maxCacheAge, std::function<void(bool success)> onComplete);
    // Makes the fetched values the active ones; false when nothing new was fetched.
    static bool Activate();
    static std::string GetString(std::string_view key);
    static void Reset();
};

}  // namespace Kestu::Sys
