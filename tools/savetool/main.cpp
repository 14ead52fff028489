// combyx-save: look at, back up and move a player's stored progress.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "game/progress/player_json.h"
#include "game/progress/player_manager.h"
#include "game/progress/player_serializer.h"
#include "runtime/core/atomic_file.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/paths.h"
#include "runtime/storage/settings_store.h"

namespace {

constexpr int BAD_INPUT = 2;
constexpr int FAILED = 1;

// Base64 as pasted from a mail or a chat: line breaks and spaces anywhere are dropped, as the
// record's original platform does when it decodes.
std::string WithoutBlanks(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return s;
}

std::string ReadAll(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

int Fail(int code, const std::string& message) {
    std::cerr << "combyx-save: " << message << "\n";
    return code;
}

std::filesystem::path StoreFile(const std::string& dataDir) { return std::filesystem::path(dataDir) / "settings.db"; }

int Decode() {
    std::string error;
    auto player = Combyx::PlayerSerializer::FromBase64(WithoutBlanks(ReadAll(std::cin)), error);
    if (!player) return Fail(BAD_INPUT, "not a player record: " + error);
    try {
        std::cout << Combyx::PlayerJson::ToJson(*player);
    } catch (const std::exception& e) {  // never an abort, whatever the record holds
        return Fail(BAD_INPUT, std::string("the record cannot be written as JSON: ") + e.what());
    }
    return 0;
}

int Encode() {
    std::string error;
    auto player = Combyx::PlayerJson::FromJson(ReadAll(std::cin), error);
    if (!player) return Fail(BAD_INPUT, "not a player record: " + error);
    std::cout << Combyx::PlayerSerializer::ToBase64(*player) << "\n";
    return 0;
}

// Only reads the store: a broken one is reported and left where it is, a read-only one is read.
int Export(const std::string& dataDir, const std::string& file) {
    if (!std::filesystem::is_regular_file(StoreFile(dataDir)))
        return Fail(BAD_INPUT, "no settings in " + dataDir);
    std::string error;
    auto store = rt::SettingsStore::OpenReadOnly(StoreFile(dataDir), error);
    if (!store) return Fail(FAILED, "cannot open the settings in " + dataDir + ": " + error);
    const std::string text = store->GetString(Combyx::PlayerManager::FILE_NAME);
    if (text.empty()) return Fail(BAD_INPUT, "no player record stored in " + dataDir);
    // Whole or not at all: a failed export leaves an earlier one as it was.
    if (auto written = rt::AtomicFile::Write(file, text + "\n"); !written)
        return Fail(FAILED, "cannot write " + file + ": " + written.error);
    return 0;
}

int Import(const std::string& dataDir, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(BAD_INPUT, "cannot read " + file);
    const std::string text = WithoutBlanks(ReadAll(in));
    std::string error;
    if (!Combyx::PlayerSerializer::FromBase64(text, error))
        return Fail(BAD_INPUT, file + " is not a player record: " + error);
    if (!std::filesystem::is_directory(dataDir)) return Fail(BAD_INPUT, "no data folder " + dataDir);
    auto store = rt::SettingsStore::Open(StoreFile(dataDir));
    if (!store->IsPersistent()) return Fail(FAILED, "cannot open the settings in " + dataDir);
    store->SetString(Combyx::PlayerManager::FILE_NAME, text);
    if (!store->Save()) return Fail(FAILED, "cannot save the settings in " + dataDir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Inspect, back up and move a player's stored progress."};
    app.require_subcommand(1);
    app.fallthrough();  // --data-dir before or after the command
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "the game's persistent-data folder (holds settings.db; default: the game's own)");
    app.add_subcommand("decode", "stored Base64 text on stdin -> the record as JSON on stdout");
    app.add_subcommand("encode", "the record as JSON on stdin -> stored Base64 text on stdout");
    std::string exportFile, importFile;
    auto* exportCmd = app.add_subcommand("export", "write the stored record of --data-dir to FILE");
    exportCmd->add_option("FILE", exportFile)->required();
    auto* importCmd = app.add_subcommand("import", "store the record in FILE into --data-dir");
    importCmd->add_option("FILE", importFile)->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : BAD_INPUT;
    }
    // Store diagnostics go to stderr; stdout carries only the answer.
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Warning);
    const auto* command = app.get_subcommands().front();
    if (command->get_name() == "decode") return Decode();
    if (command->get_name() == "encode") return Encode();
    if (dataDir.empty()) dataDir = rt::Paths::PersistentDataFolder().string();
    if (command == exportCmd) return Export(dataDir, exportFile);
    return Import(dataDir, importFile);
}
