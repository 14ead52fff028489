/*
 * Turns the text of a script into a list of commands without running any of them. Parse takes the
 * text line by line, Tokenize splits a line into words and notes which were quoted, and ParseWords
 * checks the words against the command's form and ranges and fills a ScriptCommand. Errors travel
 * back as text, with empty meaning success, and the first one ends the parse, so the result holds
 * either all commands or one error with its line.
 */
#include "app/driver/script.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// Splits a line into words; a word in double quotes may hold spaces, \" and \\.
// False on an unterminated quote or a bad escape.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as space, so text with CRLF line ends reads the same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word could start: a#b stays one word.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash";
                        return false;
                    }
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
            // The closing quote ends the word even with no space after it, and "" gives an empty
            // word. quoted grows along with words, since ParseWords reads both by the same index.
            words.push_back(std::move(word));
            quoted.push_back(true);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        words.push_back(std::move(word));
        quoted.push_back(false);
    }
    return true;
}

std::optional<float> Number(const std::string& s, float lo, float hi) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be the number, so 1.5s fails. from_chars also accepts nan and inf; nan
    // would slip through both range tests, as its comparisons are false, so isfinite is needed.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int> Integer(const std::string& s, int lo, int hi) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // 1.5 stops at the dot and fails; a value too big for an int is reported through ec.
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Coordinates may lie a little outside the reference screen (a drag off its edge), not far.
constexpr float MIN_COORD = -1080.0f, MAX_COORD = 1920.0f * 2;

// Parses one line's words into `c`; an error message, empty when it parsed.
std::string ParseWords(const std::vector<std::string>& w, const std::vector<bool>& quoted, ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    // Needs at least one word, which Parse makes sure of.
    const std::string& verb = w[0];
    const size_t n = w.size();
    // Reads two words without a length test, so n is checked before each call. On failure out
    // keeps its old value.
    auto point = [&](size_t at, glm::vec2& out) {
        const auto x = Number(w[at], MIN_COORD, MAX_COORD), y = Number(w[at + 1], MIN_COORD, MAX_COORD);
        if (!x || !y) return false;
        out = {*x, *y};
        return true;
    };
    if (verb == "wait") {
        if (n != 2) return "wait takes SECONDS";
        const auto s = Number(w[1], 0, Script::MAX_SECONDS);
        if (!s) return "wait: SECONDS must be a number from 0 to 3600";
        c.kind = Kind::Wait;
        c.seconds = *s;
    } else if (verb == "frames") {
        if (n != 2) return "frames takes N";
        // The 216000 frames of the message are 3600 s at 60 a second, the same span as wait
        // allows.
        const auto f = Integer(w[1], 0, Script::MAX_FRAMES);
        if (!f) return "frames: N must be a whole number from 0 to 216000";
        c.kind = Kind::Frames;
        c.frames = *f;
    } else if (verb == "tap") {
        c.kind = Kind::Tap;
        // Two words after tap are coordinates, a single one is a path: tap 540 looks for an object
        // named 540.
        if (n == 3) {
            if (!point(1, c.from)) return "tap: X Y must be numbers near the 1080 x 1920 screen";
        } else if (n == 2 && !quoted[1]) {
            c.path = w[1];
        } else {
            return "tap takes X Y or an object path";
        }
    } else if (verb == "drag") {
        if (n != 5 && n != 6) return "drag takes X1 Y1 X2 Y2 [SECONDS]";
        if (!point(1, c.from) || !point(3, c.to)) return "drag: coordinates must be numbers near the 1080 x 1920 screen";
        c.kind = Kind::Drag;
        c.seconds = Script::DEFAULT_DRAG_SECONDS;
        if (n == 6) {
            const auto s = Number(w[5], 0, 60);
            if (!s) return "drag: SECONDS must be a number from 0 to 60";
            c.seconds = *s;
        }
    } else if (verb == "key") {
        if (n != 2 || w[1] != "back") return "key takes back";
        c.kind = Kind::KeyBack;
    } else if (verb == "screenshot") {
        if (n != 2 || !Script::IsPlainName(w[1])) return "screenshot takes a plain NAME (letters, digits, - _ .)";
        c.kind = Kind::Screenshot;
        c.name = w[1];
    } else if (verb == "hold") {
        if (n != 2) return "hold takes SECONDS";
        const auto s = Number(w[1], 0, Script::MAX_HOLD_SECONDS);
        if (!s) return "hold: SECONDS must be a number from 0 to 60";
        c.kind = Kind::Hold;
        c.seconds = *s;
    } else if (verb == "expect") {
        if (n >= 2 && w[1] == "screen") {
            if (n != 3) return "expect screen takes NAME";
            c.kind = Kind::ExpectScreen;
            c.name = w[2];
        } else if (n >= 2 && w[1] == "text") {
            // The quotes tell the text from the path, so the text needs them even when it is a
            // single word.
            if (n != 4 || quoted[2] || !quoted[3]) return "expect text takes PATH \"TEXT\"";
            c.kind = Kind::ExpectText;
            c.path = w[2];
            c.text = w[3];
        } else {
            return "expect takes screen or text";
        }
    } else if (verb == "quit") {
        if (n != 1) return "quit takes nothing";
        c.kind = Kind::Quit;
    } else {
        return "unknown command '" + verb + "'";
    }
    return {};
}

}  // namespace

bool Script::IsPlainName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and the loop lets no slash through, so the
    // name stays a single file name.
    if (name.empty() || name.size() > 100 || name[0] == '.' || name[0] == '-') return false;
    for (const char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
              ch == '_' || ch == '.'))
            return false;
    return true;
}

ScriptParse Script::Parse(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets an empty text, and the empty rest after a final newline, pass once as an empty
    // line.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        // When Tokenize fails it has already set error, so its branch below stays empty and the
        // common error exit takes over.
        if (line.find('\0') != std::string_view::npos) error = "a NUL character";
        else if (!Tokenize(line, words, quoted, error)) {
        } else if (words.empty()) {
            if (end == text.size()) break;
            continue;
        } else if (quoted[0]) {
            error = "a line starts with a command, not a quoted text";
        } else {
            ScriptCommand c;
            c.line = lineNo;
            error = ParseWords(words, quoted, c);
            if (error.empty()) out.commands.push_back(std::move(c));
        }
        if (!error.empty()) {
            out.commands.clear();
            out.errorLine = lineNo;
            out.error = std::move(error);
            return out;
        }
        if (end == text.size()) break;
    }
    return out;
}

}  // namespace app
