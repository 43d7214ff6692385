/*
 * Lists, reads and changes the saved values of a data folder. RunPrefsCommand sorts the arguments
 * into options and words and checks them against the command before any file is touched. A set
 * goes on to SetCommand, which takes the folder's lock and writes through the store; list and get
 * work on entries read in one go. Decode turns a stored collection into JSON for `get --decode`.
 */
#include "app/prefs_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool_text.h"
#include "backends/headless/data_dir.h"
#include "backends/headless/data_dir_lock.h"
#include "backends/headless/sqlite_pref_store.h"
#include "engine/serial/base64.h"
#include "engine/serial/nrbf.h"
#include "game/foundation/pref_keys.h"

namespace vindrel {

namespace {

// 1 means the folder or store could not be used; 2 means the request itself was turned down, which
// includes a get for a key that has no value.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE =
    "usage: vindrel prefs [--data-dir DIR] list\n"
    "       vindrel prefs [--data-dir DIR] get [--decode] KEY\n"
    "       vindrel prefs [--data-dir DIR] set KEY VALUE --type int|float|string\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "vindrel prefs: %s\n%s", message.c_str(), USAGE);
    return EXIT_USAGE;
}

// For a command that is well formed but cannot be met: the same exit code as Usage, without
// repeating the usage text.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "vindrel prefs: %s\n", message.c_str());
    return EXIT_USAGE;
}

struct Args {
    std::string dataDir;
    // Optional, so that a missing --type can be told from an empty one.
    std::optional<std::string> type;
    bool decode = false;
    std::vector<std::string> words;
};

std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The int limits are a separate test because long long is wider: 2147483648 parses without
    // error and is refused here. Negative numbers are accepted.
    if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // A number too large for a float sets errno, while the words "inf" and "nan" parse cleanly and
    // are caught by isfinite.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

nlohmann::ordered_json ScalarJson(const nrbf::Scalar& s) {
    if (const int32_t* i = std::get_if<int32_t>(&s)) return *i;
    if (const bool* b = std::get_if<bool>(&s)) return *b;
    return std::get<std::string>(s);
}

// JSON object keys must be text, so a number key 5 becomes "5" and a bool key "true" or "false".
std::string KeyText(const nrbf::Scalar& s) {
    if (const int32_t* i = std::get_if<int32_t>(&s)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&s)) return *b ? "true" : "false";
    return std::get<std::string>(s);
}

// Undoes the two layers of a stored collection, first Base64 and then the binary format. The
// message names the layer that failed.
int Decode(const std::string& key, const std::string& text) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(text);
    if (!bytes) return Refuse("the value under " + key + " is not Base64 text");
    std::string error;
    std::optional<nrbf::Collection> c = nrbf::ReadCollection(*bytes, &error);
    if (!c) return Refuse("the value under " + key + " is not a saved collection: " + error);
    nlohmann::ordered_json out;
    if (c->kind == nrbf::Collection::Kind::List) {
        out = nlohmann::ordered_json::array();
        for (const nrbf::Scalar& item : c->list.items) out.push_back(ScalarJson(item));
    } else if (c->kind == nrbf::Collection::Kind::Dictionary) {
        // The ordered JSON type keeps the entries in the order they were read instead of sorting
        // them by key.
        out = nlohmann::ordered_json::object();
        for (const auto& [k, v] : c->dictionary.entries) out[KeyText(k)] = ScalarJson(v);
    }
    // Writes the JSON on one line. With the replace handler, bytes that are not valid UTF-8 are
    // printed as the replacement character; the default handler would throw.
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
}

// A change goes through the game's own store, with the folder's lock held: beside a running
// game it is refused, since the game's next save of the key would undo it.
int SetCommand(const std::string& dir, const std::string& key, const std::string& value,
               const std::string& type) {
    // A key with a known type must be given that type, while other keys take whatever type is
    // named. This and the parsing come first, so a refused value does not even create the folder.
    std::optional<PrefType> known = KnownPrefType(key);
    if (known && PrefTypeName(*known) != type) {
        return Refuse(key + " holds " + std::string(PrefTypeName(*known)) + " values, not " + type);
    }
    std::optional<PrefValue> parsed;
    if (type == "int") {
        std::optional<int> v = ParseInt(value);
        if (!v) return Refuse("not a 32-bit integer: " + value);
        parsed = *v;
    } else if (type == "float") {
        std::optional<float> v = ParseFloat(value);
        if (!v) return Refuse("not a finite number: " + value);
        parsed = *v;
    } else {
        parsed = value;
    }
    std::string error;
    if (!EnsureDirectory(dir, &error)) {
        std::fprintf(stderr, "vindrel prefs: cannot create the data folder %s: %s\n", dir.c_str(),
                     error.c_str());
        return EXIT_FAILED;
    }
    DataDirLock::Outcome outcome;
    // Kept in a local until the function returns, so the lock covers the Save below. It is
    // declared before the store, which is therefore destroyed first, while the lock is still held.
    std::unique_ptr<DataDirLock> lock = DataDirLock::Acquire(dir, outcome, error);
    if (outcome == DataDirLock::Outcome::HeldByOther) {
        std::fprintf(stderr, "vindrel prefs: %s; close it first, or its next save would undo this change\n",
                     error.c_str());
        return EXIT_FAILED;
    }
    SqlitePrefStore store(dir, [](std::string_view line) {
        // A string_view need not end in a zero byte, so its length is passed to printf.
        std::fprintf(stderr, "vindrel prefs: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    if (!store.IsPersistent()) return EXIT_FAILED;
    // The type held by `parsed` selects the setter, so the value is stored with the type named by
    // --type.
    if (const int* i = std::get_if<int>(&*parsed)) {
        store.SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&*parsed)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(*parsed));
    }
    if (!store.Save()) {
        std::fprintf(stderr, "vindrel prefs: could not save %s\n", store.Path().c_str());
        return EXIT_FAILED;
    }
    return 0;
}

}  // namespace

int RunPrefsCommand(int argc, char** argv) {
    Args args;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // After a bare "--" everything is an operand, which lets a key or value start with two
        // dashes: `set --type string KEY -- --abc`. The options must come before it. A value such
        // as -5 does not need it.
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--data-dir" || arg == "--type")) {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            (arg == "--data-dir" ? args.dataDir : args.type.emplace()) = argv[++i];
        } else if (!optionsEnd && arg == "--decode") {
            args.decode = true;
        } else if (!optionsEnd && arg.size() > 1 && arg.rfind("--", 0) == 0) {
            return Usage("unknown option " + arg);
        } else {
            args.words.push_back(arg);
        }
    }
    if (args.words.empty()) return Usage("missing command");
    const std::string command = args.words[0];
    // The words after the command. The counts checked below are what make the later uses of
    // words[1] and words[2] valid.
    const size_t operands = args.words.size() - 1;
    if (command == "list") {
        if (operands != 0 || args.decode || args.type) return Usage("list takes no arguments");
    } else if (command == "get") {
        if (operands != 1 || args.type) return Usage("get takes one KEY");
    } else if (command == "set") {
        if (operands != 2 || args.decode) return Usage("set takes KEY and VALUE");
        if (!args.type) return Usage("set needs --type int|float|string");
        if (*args.type != "int" && *args.type != "float" && *args.type != "string") {
            return Usage("unknown type " + *args.type);
        }
    } else {
        return Usage("unknown command " + command);
    }

    const std::string dir = args.dataDir.empty() ? DefaultDataDir() : args.dataDir;
    if (command == "set") return SetCommand(dir, args.words[1], args.words[2], *args.type);

    // Reading opens the file read-only: it never creates, repairs or moves a store, so it is
    // safe beside a running game and on a damaged store (which it reports instead).
    std::vector<PrefStore::Entry> entries;
    std::vector<std::string> unreadable;
    std::string error;
    if (!SqlitePrefStore::ReadOnly(dir, entries, unreadable, error)) {
        std::fprintf(stderr, "vindrel prefs: %s\n", error.c_str());
        return EXIT_FAILED;
    }
    // Unreadable rows are reported on stderr and do not stop the command, so stdout carries only
    // values and the readable entries are still served.
    for (const std::string& row : unreadable)
        std::fprintf(stderr, "vindrel prefs: unreadable row %s\n", OneLineField(row).c_str());
    if (command == "list") {
        for (const PrefStore::Entry& e : entries) {
            std::printf("%s\t%s\t%s\n", OneLineField(e.key).c_str(),
                        std::string(PrefTypeName(e.type)).c_str(), OneLineField(e.value).c_str());
        }
        return 0;
    }
    const std::string& key = args.words[1];
    for (const PrefStore::Entry& e : entries) {
        if (e.key != key) continue;
        if (args.decode) {
            // Collections are stored as text, so a number under the key is refused before any
            // decoding is tried.
            if (e.type != PrefType::String)
                return Refuse(key + " holds " + std::string(PrefTypeName(e.type)) + ", not a collection");
            return Decode(key, e.value);
        }
        // Writes the exact bytes, so zero bytes and line breaks inside a value survive, unlike in
        // the one-line fields of list. One line break is added at the end.
        std::fwrite(e.value.data(), 1, e.value.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    // Reached when the read worked but the key was not among the entries. Naming the path when no
    // store exists helps to spot a mistyped --data-dir. The error_code form of exists does not
    // throw.
    const std::string dbPath = (std::filesystem::path(dir) / SqlitePrefStore::FILE_NAME).string();
    std::error_code ec;
    if (!std::filesystem::exists(dbPath, ec))
        return Refuse("no value under " + key + " (no store at " + dbPath + ")");
    return Refuse("no value under " + key);
}

}  // namespace vindrel
