#pragma once
#include <map>
#include <string>
#include <string_view>

namespace Kestu::Sys {

// The remote-configuration service. The desktop stand-in "fetches" from "remote_config.json" in
// the persistent-data folder (an object of texts, e.g. {"version_android": "1.2.0"}); a key the
// file does not hold answers its default.
class RemoteConfig {
public:
    static void SetDefaults(std::map<std::string, std::string, std::less<>> defaults);
    // Reads the file again; a missing file means nothing was fetched, a bad one is logged.
    static void Fetch();
    static std::string GetString(std::string_view key);
    static void Reset();
};

}  // namespace Kestu::Sys
