/*
 * Runs the backend subcommands that inspect or change a local backend database from the command
 * line. The arguments are split into options and words, and the words are turned into a Job, a
 * closure that holds its checked arguments but has touched no database yet. Only then is the
 * existing service opened, read-only for the commands that just look, and the Job run on it. Its
 * JSON result is printed to the output stream, while errors go to stderr. The exit code is 0 for
 * success, 2 for a mistyped command and 1 for a command that was understood but could not be
 * carried out.
 */
#include "app/BackendTool.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/TitleDataCheck.h"
#include "app/ToolArgs.h"
#include "build_settings.h"
#include "platform/backend/Refusal.h"
#include "platform/backend/Service.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: sandwell backend [--data-dir DIR] show accounts|statistics|title-data\n"
    "       sandwell backend [--data-dir DIR] show leaderboard NAME [--max N]\n"
    "       sandwell backend [--data-dir DIR] show inventory PLAYFAB_ID\n"
    "       sandwell backend [--data-dir DIR] show events [NAME]\n"
    "       sandwell backend [--data-dir DIR] title-data set KEY VALUE\n"
    "       sandwell backend [--data-dir DIR] title-data set KEY --file FILE\n"
    "       sandwell backend [--data-dir DIR] grant PLAYFAB_ID ITEM [COUNT]\n"
    "       sandwell backend [--data-dir DIR] check\n"
    "       sandwell backend --help";

// One line for the terminal: control characters written as \xNN.
std::string OneLine(const std::string& text) {
    // Used for text that may carry bytes from arguments or the database, so that a message stays
    // on one line: a newline comes out as the four characters \x0A.
    std::string out;
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes of 0x80 and up do not turn negative, pass for control
        // characters and get escaped.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Thrown while the words are checked; RunBackend prints it with the usage text and returns 2.
struct UsageError {
    std::string message;
};
// The command was well formed but cannot be done; RunBackend prints the message without the usage
// text and returns 1.
struct Fault {
    std::string message;
};

// "2024-02-25T00:00:00.000Z"
std::string UtcText(int64_t ms) {
    // Whole seconds go through the calendar and the remainder is printed as milliseconds:
    // 1708819200250 gives 2024-02-25T00:00:00.250Z.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // Seven ints at their widest, 11 characters each, with seven separators and the terminator
    // take 85 bytes, so the text cannot be cut.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// Shared by show inventory and grant, so both print an item in the same shape.
ordered_json Instance(const backend::ItemInstance& item) {
    return {{"ItemId", item.ItemId},           {"ItemInstanceId", item.ItemInstanceId},
            {"DisplayName", item.DisplayName}, {"ItemClass", item.ItemClass},
            {"RemainingUses", *item.RemainingUses}, {"PurchaseDate", UtcText(item.PurchaseDate)}};
}

// The returned reference points into holder, which the caller owns and must keep alive, unchanged,
// for as long as it uses the account.
const backend::Account& RequireAccount(backend::Service& service, const std::string& playFabId,
                                       std::optional<backend::Account>& holder) {
    holder = service.accounts().FindByPlayFabId(playFabId);
    if (!holder) throw Fault{"no account has the PlayFab id " + Quoted(playFabId)};
    return *holder;
}

// A missing display name or last login is written as null, so each row has the same keys.
ordered_json ShowAccounts(backend::Service& service) {
    ordered_json out = ordered_json::array();
    for (const backend::Account& a : service.accounts().All())
        out.push_back({{"PlayFabId", a.playFabId},
                       {"CustomId", a.customId},
                       {"DisplayName", a.displayName ? ordered_json(*a.displayName) : ordered_json()},
                       {"Created", UtcText(a.created)},
                       {"LastLogin", a.lastLogin ? ordered_json(UtcText(*a.lastLogin)) : ordered_json()}});
    return out;
}

ordered_json ShowStatistics(backend::Service& service) {
    ordered_json out = ordered_json::array();
    // Read once, so that the version and the value count of every row refer to the same moment.
    const int64_t now = service.Now();
    for (const backend::StatisticRow& s : service.statistics().Definitions())
        out.push_back({{"Name", s.def.name},
                       {"Aggregation", s.def.aggregation},
                       {"Reset", s.def.reset},
                       {"ResetUtcOffsetHours", s.def.resetUtcOffsetHours},
                       {"Version", backend::Statistics::VersionAt(s.def, now)},
                       {"Values", service.statistics().CountValues(s, now)}});
    return out;
}

ordered_json ShowLeaderboard(backend::Service& service, const std::string& name, int32_t max) {
    const auto board = service.statistics().Top(name, 0, max, service.Now());
    ordered_json entries = ordered_json::array();
    for (const auto& e : board.Leaderboard)
        entries.push_back({{"Position", e.Position}, {"PlayFabId", e.PlayFabId}, {"DisplayName", e.DisplayName},
                           {"StatValue", e.StatValue}});
    return {{"StatisticName", name}, {"Version", board.Version}, {"Leaderboard", entries}};
}

ordered_json ShowEvents(backend::Service& service, const std::optional<std::string>& name) {
    ordered_json out = ordered_json::array();
    // Parsing with exceptions off turns a malformed body into a discarded value, so one bad event
    // does not stop the listing.
    for (const backend::StoredEvent& e : service.playerEvents().List(name))
        out.push_back({{"EventId", e.EventId},
                       {"EventName", e.EventName},
                       {"PlayFabId", e.PlayFabId},
                       {"Timestamp", UtcText(e.Timestamp)},
                       {"Body", ordered_json::parse(e.Body, nullptr, false)}});
    return out;
}

// What a command does once the service is open. The words are checked first, so that a
// mistyped command is a usage error whatever the data folder holds.
using Job = std::function<ordered_json(backend::Service&)>;

Job Show(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : "";
    // The bounds count every word, "show" included: "show accounts" is 2 words and "show events
    // NAME" is 3.
    auto arity = [&](size_t low, size_t high) {
        if (words.size() < low || words.size() > high) throw UsageError{"wrong number of arguments for show " + what};
    };
    // The comma runs the arity check first; it throws before a Job is made.
    if (what == "accounts") return arity(2, 2), Job(ShowAccounts);
    if (what == "statistics") return arity(2, 2), Job(ShowStatistics);
    if (what == "title-data") {
        arity(2, 2);
        return [](backend::Service& service) {
            // Starts as an object, so that a result without entries prints as {} and not as null.
            ordered_json out = ordered_json::object();
            for (const auto& [key, value] : service.titleData().Get({})) out[key] = value;
            return out;
        };
    }
    if (what == "leaderboard") {
        int32_t max = 100;
        // Only the exact five-word form takes a limit. Anything else falls to the arity check, so
        // a --max without its number (four words) is refused there.
        if (words.size() == 5 && words[3] == "--max") {
            const auto n = ParseCount(words[4]);
            // The range is tested before the narrowing below, so the cast to int32_t cannot lose
            // digits.
            if (!n || *n < 1 || *n > 100000) throw UsageError{"--max needs a count of 1 to 100000"};
            max = static_cast<int32_t>(*n);
        } else {
            arity(3, 3);
        }
        return [name = words[2], max](backend::Service& service) { return ShowLeaderboard(service, name, max); };
    }
    if (what == "inventory") {
        arity(3, 3);
        return [playFabId = words[2]](backend::Service& service) {
            // Must stay in this scope until the list is built, because account refers into it.
            std::optional<backend::Account> holder;
            const backend::Account& account = RequireAccount(service, playFabId, holder);
            ordered_json out = ordered_json::array();
            for (const auto& item : service.inventory().List(account.id)) out.push_back(Instance(item));
            return out;
        };
    }
    if (what == "events") {
        arity(2, 3);
        // Two words leave the name empty, which is passed on as no name given; three words pass
        // the third.
        return [name = words.size() == 3 ? std::optional(words[2]) : std::nullopt](backend::Service& service) {
            return ShowEvents(service, name);
        };
    }
    // Also reached by a bare "show", where what is the empty string.
    throw UsageError{"show what? " + Quoted(what)};
}

Job SetTitleData(const std::vector<std::string>& words) {
    // KEY VALUE makes four words; KEY --file FILE makes five, with the option at index 3.
    if (words.size() < 2 || words[1] != "set" || (words.size() != 4 && words.size() != 5) ||
        (words.size() == 5 && words[3] != "--file"))
        throw UsageError{"title-data set KEY VALUE or title-data set KEY --file FILE"};
    const std::string& key = words[2];
    // The cast keeps bytes of 0x80 and up from comparing as negative, which would refuse keys with
    // UTF-8 letters. This is a Fault, so the usage text is not printed.
    if (key.empty() || key.size() > 100 ||
        std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        throw Fault{"a title-data key has 1 to 100 characters and no control character"};
    std::string value = words[3];
    if (words.size() == 5) {
        std::string why;
        const auto bytes = engine::ReadFileBytes(words[4], engine::kMaxFileBytes, &why);
        if (!bytes) throw Fault{Quoted(words[4]) + ": cannot read the file (" + why + ")"};
        // All line ends at the end of the file are dropped, so "1.2\r\n" is stored as "1.2", just
        // as if it had been typed as VALUE. Line breaks inside the text stay.
        value.assign(bytes->begin(), bytes->end());
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    }
    // Runs after the trimming and for both sources, so the text checked is exactly the text
    // stored, and a refused value ends the command before the database is opened.
    if (const std::string fault = TitleDataCheck::Fault(key, value); !fault.empty()) throw Fault{fault};
    // key is a reference into words, but the capture copies the string, so the Job does not depend
    // on words.
    return [key, value](backend::Service& service) {
        // Commit comes last: if Set throws, it is not reached.
        backend::Database::Transaction tx(service.database());
        service.titleData().Set(key, value);
        tx.Commit();
        return ordered_json{{key, value}};
    };
}

Job Grant(const std::vector<std::string>& words) {
    if (words.size() != 3 && words.size() != 4) throw UsageError{"grant PLAYFAB_ID ITEM [COUNT]"};
    int32_t count = 1;
    if (words.size() == 4) {
        const auto n = ParseCount(words[3]);
        if (!n || *n < 1 || *n > 1000) throw UsageError{"COUNT is a whole number of 1 to 1000"};
        count = static_cast<int32_t>(*n);
    }
    return [playFabId = words[1], item = words[2], count](backend::Service& service) {
        std::optional<backend::Account> holder;
        // Looked up before the transaction begins, so an unknown id ends the command without
        // starting a write.
        const backend::Account& account = RequireAccount(service, playFabId, holder);
        backend::Database::Transaction tx(service.database());
        const backend::ItemInstance granted = service.inventory().Grant(account.id, item, count, service.Now());
        tx.Commit();
        return Instance(granted);
    };
}

// The whole file read through SQLite's integrity check; the first problem ends it.
Job Check(const std::string& path, const std::vector<std::string>& words) {
    // The one word is "check" itself.
    if (words.size() != 1) throw UsageError{"check takes no arguments"};
    return [path](backend::Service& service) {
        if (const std::string problem = service.database().IntegrityProblem(); !problem.empty())
            throw Fault{"the backend database " + path + " is damaged: " + problem};
        return ordered_json{{"Database", path}, {"Integrity", "ok"}};
    };
}

}  // namespace

int RunBackend(const std::vector<std::string>& args) { return RunBackend(args, stdout); }

int RunBackend(const std::vector<std::string>& args, std::FILE* out) {
    std::string dataDir;
    std::vector<std::string> words;
    // Options may stand anywhere among the words, and the last --data-dir wins. --max and --file
    // are not known here; they stay in words for the command to read.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fprintf(out, "%s\n", kUsage);
            return 0;
        }
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) return std::fprintf(stderr, "backend: --data-dir needs a folder\n%s\n", kUsage), 2;
            // Steps over the folder, so it is not taken for a command word.
            dataDir = args[++i];
        } else {
            words.push_back(args[i]);
        }
    }
    const std::string command = words.empty() ? "" : words[0];
    // Tested before the Job is chosen, because the choice below treats whatever is left over as
    // grant.
    if (command != "show" && command != "title-data" && command != "grant" && command != "check") {
        std::fprintf(stderr, "backend: %s\n%s\n",
                     command.empty() ? "no command given" : ("unknown command " + Quoted(command)).c_str(), kUsage);
        return 2;
    }
    // The maker's tool works on a service that exists: it never makes one, nor repairs one.
    const std::string folder = engine::Application::DataDirPath(dataDir);
    const std::string path = (std::filesystem::path(folder) / backend::Service::kFileName).string();
    try {
        const Job job = command == "show"         ? Show(words)
                        : command == "title-data" ? SetTitleData(words)
                        : command == "check"      ? Check(path, words)
                                                  : Grant(words);
        // The error_code form reports an unreadable path as "not a directory" instead of throwing
        // a filesystem error, which no catch below handles.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return std::fprintf(stderr, "backend: there is no data folder %s\n", OneLine(Quoted(folder)).c_str()), 1;
        const bool reads = command == "show" || command == "check";
        std::string error;
        auto service = backend::Service::OpenExisting(
            {folder, engine::Resources().FullPath("backend"), build_settings::kBackendTitleId, {}},
            reads ? backend::Database::Access::ReadOnly : backend::Database::Access::ReadWrite, error);
        if (!service) return std::fprintf(stderr, "backend: %s\n", OneLine(error).c_str()), 1;
        // The text is complete before anything is printed, so a Job that throws leaves the output
        // empty. The replace handler puts U+FFFD for invalid UTF-8, where the default would throw.
        const std::string text = job(*service).dump(2, ' ', false, ordered_json::error_handler_t::replace);
        std::fprintf(out, "%s\n", text.c_str());
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "backend: %s\n%s\n", e.message.c_str(), kUsage);
        return 2;
    } catch (const Fault& e) {
        std::fprintf(stderr, "backend: %s\n", OneLine(e.message).c_str());
    } catch (const backend::Refusal& e) {
        std::fprintf(stderr, "backend: %s\n", OneLine(e.error.ErrorMessage).c_str());
    } catch (const backend::DatabaseError& e) {
        // Damage to the file is told apart from other database failures, and only then is the path
        // named.
        if (e.IsDamage())
            std::fprintf(stderr, "backend: the backend database %s is damaged: %s\n", OneLine(path).c_str(),
                         OneLine(e.what()).c_str());
        else
            std::fprintf(stderr, "backend: the database failed: %s\n", OneLine(e.what()).c_str());
    }
    // Reached from every catch except the one for usage errors, which returns 2 itself.
    return 1;
}
