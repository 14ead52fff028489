#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Kestu::Sys {

struct ShareRequest {
    std::filesystem::path imagePath;  // empty: text only
    std::string text;
    std::string title;
    std::string subject;
};

// The native share sheet. The service installed by default has no sheet and shares nothing.
class ShareService {
public:
    virtual ~ShareService() = default;

    static ShareService& Current();
    static void Install(std::unique_ptr<ShareService> service);

    // The callback learns whether the sheet was shown.
    virtual void Share(const ShareRequest& request, std::function<void(bool)> callback) {
        if (callback) callback(false);
    }
};

}  // namespace Kestu::Sys
