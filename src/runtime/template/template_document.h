#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace rt {

// The parsed text of one template file. Parsing touches no engine state, so a scene's
// preparation can do it on a worker thread; a failure is kept here and logged when building.
class TemplateDocument {
public:
    ~TemplateDocument();
    TemplateDocument(const TemplateDocument&) = delete;
    TemplateDocument& operator=(const TemplateDocument&) = delete;

    // `source` names the text in log lines (the resource path).
    static std::shared_ptr<const TemplateDocument> Parse(std::string_view text, std::string source);
    // Reads "<root>/<path>.json".
    static std::shared_ptr<const TemplateDocument> FromFile(const std::string& root, const std::string& path);

    const std::string& Source() const { return m_source; }
    bool Ok() const { return m_error.empty(); }
    // Why the text could not be used (not found, not JSON); empty when Ok.
    const std::string& Error() const { return m_error; }
    const nlohmann::json& Root() const;

private:
    TemplateDocument();
    std::string m_source;
    std::string m_error;
    std::unique_ptr<nlohmann::json> m_root;
};

}  // namespace rt
