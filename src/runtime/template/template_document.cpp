/*
 * Loads template text into a JSON tree and records any failure as a message instead of throwing.
 * FromFile checks the path, reads the file and hands its text to Parse, which tests the nesting,
 * runs the parser through Sax and requires an object at the top. Both return a document in each of
 * these cases, so callers test Ok() before they use Root().
 */
#include "runtime/template/template_document.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/core/resources.h"
#include "runtime/serial/json_depth.h"

namespace rt {

// The tree is allocated up front so that Root() can be dereferenced even on a document that
// failed.
TemplateDocument::TemplateDocument() : m_root(std::make_unique<nlohmann::json>()) {}
// Defined here because the header only forward-declares the JSON type, and unique_ptr needs it
// complete to delete it.
TemplateDocument::~TemplateDocument() = default;

const nlohmann::json& TemplateDocument::Root() const { return *m_root; }

namespace {

using json = nlohmann::json;

// Builds the tree like the library's own parser but keeps the error text instead of throwing,
// so bad input is an answer rather than an unwinding.
class Sax {
public:
    explicit Sax(json& out) : m_dom(out, false) {}
    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(json::string_t& v) { return m_dom.string(v); }
    bool binary(json::binary_t& v) { return m_dom.binary(v); }
    bool start_object(std::size_t n) { return m_dom.start_object(n); }
    bool key(json::string_t& v) { return m_dom.key(v); }
    bool end_object() { return m_dom.end_object(); }
    bool start_array(std::size_t n) { return m_dom.start_array(n); }
    bool end_array() { return m_dom.end_array(); }
    // Takes the base exception type, so syntax errors and numbers out of range both land here.
    // Returning false stops the parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }
    const std::string& Error() const { return m_error; }

private:
    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    std::string m_error;
};

}  // namespace

// The constructor is private, which rules out make_shared. On a parse failure the half-built tree
// is replaced by null.
std::shared_ptr<const TemplateDocument> TemplateDocument::Parse(std::string_view text, std::string source) {
    std::shared_ptr<TemplateDocument> doc(new TemplateDocument());
    doc->m_source = std::move(source);
    // Done before parsing, so a text that fails this check never becomes a tree.
    if (std::string deep = JsonDepth::Check(text); !deep.empty()) {
        doc->m_error = "not a template: " + deep;
        *doc->m_root = nullptr;
        return doc;
    }
    Sax sax(*doc->m_root);
    // The final true is strict mode: text left over after the top value, as in "{} x", is an
    // error.
    const bool ok = json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        doc->m_error = "not JSON: " + (sax.Error().empty() ? std::string("parse failed") : sax.Error());
        *doc->m_root = nullptr;
    } else if (!doc->m_root->is_object()) {
        doc->m_error = "expected an object at the top, got " + std::string(doc->m_root->type_name());
    }
    return doc;
}

std::shared_ptr<const TemplateDocument> TemplateDocument::FromFile(const std::string& root, const std::string& path) {
    // The same rule as every resource path: nothing outside the root is read.
    if (!Resources::IsSafePath(path)) {
        std::shared_ptr<TemplateDocument> doc(new TemplateDocument());
        doc->m_source = path;
        doc->m_error = "template path refused (it leaves the resource folder): " + path;
        return doc;
    }
    std::string file = root.empty() ? path : root + "/" + path;
    // "menu" becomes "menu.json", while "menu.json" stays as it is. The length test keeps size() -
    // 5 from wrapping round on short names.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::shared_ptr<TemplateDocument> doc(new TemplateDocument());
        doc->m_source = path;
        doc->m_error = "no template at " + file;
        return doc;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace rt
