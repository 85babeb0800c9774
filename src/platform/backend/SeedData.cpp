/*
 * Reads a folder of JSON files into one SeedData, checks it, and writes it out as database rows.
 * Load runs the loaders in turn on the same SeedData; a loader stops at its first problem by
 * throwing, and Load turns that into nullopt and a message. The check across files comes last,
 * since it compares lists that different loaders filled. WriteTo inserts the rows and ends with
 * the limits, which are looked up against rows written before them; AddMissingRules can also run
 * alone on a database that has those rows. Both leave the transaction to the caller.
 */
#include "platform/backend/SeedData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace backend {

namespace {

using nlohmann::json;

// Its text starts with the path of the faulty file, so Load can hand what() on unchanged.
struct SeedFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Binary mode keeps the bytes as stored, with no translation of line ends. Nullopt means the file
// could not be opened; an empty file gives an empty string instead.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json ReadJson(const std::filesystem::path& path) {
    const auto text = ReadText(path);
    if (!text) throw SeedFault(path.string() + ": cannot read the file");
    // The last argument turns the parser's exceptions off: bad text comes back as a discarded
    // value, so the fault thrown below can name the file, which the parser does not know.
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        throw SeedFault(path.string() + ": not a JSON object");
    return value;
}

// Member `name` of `obj`, of the JSON type `check` accepts.
const json& Member(const json& obj, const char* name, bool (json::*check)() const noexcept,
                   const std::string& where) {
    // The reference returned points into `obj`, so `obj` must outlive it. The end test must stay
    // first, because the type check dereferences the iterator.
    auto it = obj.find(name);
    if (it == obj.end() || !((*it).*check)())
        throw SeedFault(where + ": member \"" + name + "\" is missing or of the wrong type");
    return *it;
}

std::string Str(const json& obj, const char* name, const std::string& where) {
    return Member(obj, name, &json::is_string, where).get<std::string>();
}

// Accepts 0 to INT32_MAX. A number written with a fraction, even 1.0, is not an integer to the
// JSON library and is refused as the wrong type.
int32_t Int(const json& obj, const char* name, const std::string& where) {
    const json& v = Member(obj, name, &json::is_number_integer, where);
    // Read as 64 bits before the comparison, so 3000000000 is refused rather than wrapped into a
    // negative 32-bit number.
    const auto n = v.get<int64_t>();
    if (n < 0 || n > INT32_MAX) throw SeedFault(where + ": \"" + name + "\" is out of range");
    return static_cast<int32_t>(n);
}

// Gives a reference into `obj`, not a copy; the loaders keep the parsed file in a local variable
// while they loop over it.
const json& Array(const json& obj, const char* name, const std::string& where) {
    return Member(obj, name, &json::is_array, where);
}

// Keeps the order of the file and any repeated id; WriteTo turns the index of each id into its
// position column.
std::vector<std::string> Strings(const json& array, const std::string& where) {
    std::vector<std::string> out;
    for (const json& v : array) {
        if (!v.is_string()) throw SeedFault(where + ": item ids must be strings");
        out.push_back(v.get<std::string>());
    }
    return out;
}

void LoadTitleData(const std::filesystem::path& dir, SeedData& seed) {
    const auto file = dir / "title_data.json";
    const json data = ReadJson(file);
    for (const auto& [key, value] : data.items()) {
        if (!value.is_string()) throw SeedFault(file.string() + ": \"" + key + "\" is not a string");
        seed.titleData[key] = value.get<std::string>();
    }
    const auto levels = dir / "daily_levels";
    // The folder of levels is optional: without it the title data is just what title_data.json
    // holds.
    if (!std::filesystem::is_directory(levels)) return;
    for (const auto& entry : std::filesystem::directory_iterator(levels)) {
        if (entry.path().extension() != ".json") continue;
        // The text is taken as it stands and not parsed here. The line breaks at its end are cut,
        // so "abc\r\n" is stored as "abc", while breaks inside it stay.
        auto text = ReadText(entry.path());
        if (!text) throw SeedFault(entry.path().string() + ": cannot read the file");
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
        // The stem of "02-14.json" is the key "02-14". A level file runs after title_data.json and
        // so replaces a value of the same key from there.
        seed.titleData[entry.path().stem().string()] = *text;
    }
}

void LoadCatalog(const std::filesystem::path& dir, SeedData& seed) {
    const std::string where = (dir / "catalog.json").string();
    const json file = ReadJson(dir / "catalog.json");
    for (const json& row : Array(file, "items", where)) {
        CatalogItem item;
        item.id = Str(row, "id", where);
        item.name = Str(row, "name", where);
        item.itemClass = Str(row, "class", where);
        item.uses = Int(row, "uses", where);
        // Int lets 0 through, so the lower bound of 1 needs its own test.
        if (item.uses < 1) throw SeedFault(where + ": item " + item.id + " adds no uses");
        // An empty "contents" array still sets the optional and so makes the item a container;
        // leaving the member out makes it an ordinary item. Whether the ids exist is checked
        // later, since an item may name one listed further down.
        if (row.contains("contents")) item.contents = Strings(Array(row, "contents", where), where);
        seed.catalog.push_back(std::move(item));
    }
}

void LoadStatistics(const std::filesystem::path& dir, SeedData& seed) {
    const std::string where = (dir / "statistics.json").string();
    static const std::set<std::string> kAggregations{"max", "min", "sum", "last"};
    const json file = ReadJson(dir / "statistics.json");
    for (const json& row : Array(file, "statistics", where)) {
        StatisticDef def{Str(row, "name", where), Str(row, "aggregation", where),
                         Str(row, "reset", where), 0};
        // Both words go into the database as text, so a misspelt one is caught here, before any
        // row is written.
        if (!kAggregations.count(def.aggregation) || (def.reset != "never" && def.reset != "daily"))
            throw SeedFault(where + ": statistic " + def.name + " has an unknown aggregation or reset");
        if (row.contains("resetUtcOffsetHours")) {
            const json& h = Member(row, "resetUtcOffsetHours", &json::is_number_integer, where);
            def.resetUtcOffsetHours = h.get<int>();
            if (def.resetUtcOffsetHours < -12 || def.resetUtcOffsetHours > 14)
                throw SeedFault(where + ": statistic " + def.name + " has an offset beyond -12..14 h");
        }
        // A statistic without "client" gets no entry in clientLimits, and so AddMissingRules
        // writes no limit row for it.
        if (row.contains("client")) {
            const json& c = Member(row, "client", &json::is_object, where);
            // Int refuses negative numbers, so both bounds lie in 0 to INT32_MAX; equal bounds are
            // allowed and leave a single value.
            ClientLimit limit{Int(c, "min", where), Int(c, "max", where), false};
            if (c.contains("startsGame")) limit.startsGame = Member(c, "startsGame", &json::is_boolean, where).get<bool>();
            if (limit.min > limit.max) throw SeedFault(where + ": statistic " + def.name + " has min above max");
            seed.clientLimits[def.name] = limit;
        }
        // The move must come last: the messages and the key of clientLimits above still need
        // def.name.
        seed.statistics.push_back(std::move(def));
    }
}

// An absent member gives nullopt, which stays distinct from a given 0. A member that is present
// but null is refused by Int as the wrong type.
std::optional<int32_t> OptionalInt(const json& obj, const char* name, const std::string& where) {
    if (!obj.contains(name)) return std::nullopt;
    return Int(obj, name, where);
}

void LoadPlacements(const std::filesystem::path& dir, SeedData& seed) {
    const std::string where = (dir / "ad_placements.json").string();
    const json file = ReadJson(dir / "ad_placements.json");
    for (const json& row : Array(file, "placements", where)) {
        AdPlacementSeed p;
        p.adUnit = Str(row, "adUnit", where);
        p.placementId = Str(row, "placementId", where);
        p.placementName = Str(row, "placementName", where);
        p.rewardId = Str(row, "rewardId", where);
        p.rewardName = Str(row, "rewardName", where);
        p.rewardDescription = Str(row, "rewardDescription", where);
        p.needsView = Member(row, "needsView", &json::is_boolean, where).get<bool>();
        p.items = Strings(Array(row, "items", where), where);
        // Here null counts as absent, unlike for the optional numbers below. The contains test
        // must come first, because operator[] on a const object requires the key to exist.
        if (row.contains("statistic") && !row["statistic"].is_null()) {
            const json& s = Member(row, "statistic", &json::is_object, where);
            p.statistic = Str(s, "name", where);
            p.statisticValue = Int(s, "value", where);
        }
        p.perDay = OptionalInt(row, "perDay", where);
        p.perAccount = OptionalInt(row, "perAccount", where);
        if (row.contains("oncePerGameWithoutView"))
            p.oncePerGameWithoutView = Member(row, "oncePerGameWithoutView", &json::is_boolean, where).get<bool>();
        seed.placements.push_back(std::move(p));
    }
}

void LoadStartingItems(const std::filesystem::path& dir, SeedData& seed) {
    const std::string where = (dir / "new_account.json").string();
    const json file = ReadJson(dir / "new_account.json");
    for (const json& row : Array(file, "items", where))
        seed.startingItems.emplace_back(Str(row, "id", where), Int(row, "count", where));
}

// Every id the files refer to exists where it must.
void CheckReferences(const std::filesystem::path& dir, const SeedData& seed) {
    // Sets of the known ids, filled before any reference is looked up, so the order of entries
    // within a file does not matter.
    std::set<std::string> items, containers, stats;
    for (const CatalogItem& item : seed.catalog) {
        // insert reports false in `second` when the id was there already, which finds a duplicate
        // without a separate search.
        if (!items.insert(item.id).second)
            throw SeedFault((dir / "catalog.json").string() + ": item " + item.id + " is listed twice");
        if (item.contents) containers.insert(item.id);
    }
    for (const StatisticDef& s : seed.statistics) stats.insert(s.name);
    auto needItem = [&](const std::string& id, const std::string& file) {
        if (!items.count(id)) throw SeedFault((dir / file).string() + ": item " + id + " is not in the catalog");
    };
    // A second pass over the catalog, because `containers` must be complete first: item 1 may list
    // item 5, and only after the first pass is it known whether item 5 is a container.
    for (const CatalogItem& item : seed.catalog)
        for (const std::string& id : item.contents.value_or(std::vector<std::string>{})) {
            needItem(id, "catalog.json");
            if (containers.count(id))
                throw SeedFault((dir / "catalog.json").string() + ": container " + item.id +
                                " holds another container");
        }
    std::set<std::string> placementIds, rewardIds;
    for (const AdPlacementSeed& p : seed.placements) {
        for (const std::string& id : p.items) needItem(id, "ad_placements.json");
        if (p.statistic && !stats.count(*p.statistic))
            throw SeedFault((dir / "ad_placements.json").string() + ": statistic " + *p.statistic +
                            " is not in statistics.json");
        // Placement ids and reward ids must each be unique over the whole file, not just within
        // one ad unit.
        if (!placementIds.insert(p.placementId).second || !rewardIds.insert(p.rewardId).second)
            throw SeedFault((dir / "ad_placements.json").string() + ": placement " + p.placementId +
                            " repeats a placement or reward id");
    }
    for (const auto& [id, count] : seed.startingItems) needItem(id, "new_account.json");
    // A game's start is learned from a statistic marked startsGame. With none marked, a placement
    // that pays once per game would have no started game to pay for, so the loop below refuses
    // that combination.
    const bool startMarked = std::any_of(seed.clientLimits.begin(), seed.clientLimits.end(),
                                         [](const auto& limit) { return limit.second.startsGame; });
    for (const AdPlacementSeed& p : seed.placements)
        if (p.oncePerGameWithoutView && !startMarked)
            throw SeedFault((dir / "ad_placements.json").string() + ": placement " + p.placementId +
                            " pays once per game, but no statistic of statistics.json marks a game's start");
}

}  // namespace

// On failure the partly filled SeedData is dropped and `error` is set; on success `error` is left
// as it was.
std::optional<SeedData> SeedData::Load(const std::string& dirText, std::string& error) {
    const std::filesystem::path dir(dirText);
    SeedData seed;
    try {
        LoadTitleData(dir, seed);
        LoadCatalog(dir, seed);
        LoadStatistics(dir, seed);
        LoadPlacements(dir, seed);
        LoadStartingItems(dir, seed);
        CheckReferences(dir, seed);
    } catch (const std::exception& e) {  // SeedFault, or a filesystem error
        error = e.what();
        return std::nullopt;
    }
    return seed;
}

// Rows that name a parent follow that parent: an item before its contents, a placement before its
// reward items.
void SeedData::WriteTo(Database& db) const {
    for (const auto& [key, value] : titleData)
        db.Prepare("INSERT INTO title_data(key, value) VALUES(?, ?)").BindAll(key, value).Run();
    for (const CatalogItem& item : catalog) {
        db.Prepare("INSERT INTO catalog(item_id, display_name, item_class, uses_per_grant, is_container) "
                   "VALUES(?, ?, ?, ?, ?)")
            .BindAll(item.id, item.name, item.itemClass, item.uses, item.contents ? 1 : 0)
            .Run();
        // The const reference keeps the temporary vector alive to the end of the block. An
        // ordinary item yields an empty list and so no content rows.
        const auto& contents = item.contents.value_or(std::vector<std::string>{});
        for (size_t i = 0; i < contents.size(); ++i)
            db.Prepare("INSERT INTO container_contents(container_id, position, item_id) VALUES(?, ?, ?)")
                .BindAll(item.id, static_cast<int64_t>(i), contents[i])
                .Run();
    }
    for (const StatisticDef& s : statistics)
        db.Prepare("INSERT INTO statistics(name, aggregation, reset, reset_offset_hours) VALUES(?, ?, ?, ?)")
            .BindAll(s.name, s.aggregation, s.reset, s.resetUtcOffsetHours)
            .Run();
    for (const AdPlacementSeed& p : placements) {
        db.Prepare("INSERT INTO ad_placements(placement_id, ad_unit, placement_name, reward_id, "
                   "reward_name, reward_description, needs_view, statistic, statistic_value) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .BindAll(p.placementId, p.adUnit, p.placementName, p.rewardId, p.rewardName,
                     p.rewardDescription, p.needsView ? 1 : 0, p.statistic, p.statisticValue)
            .Run();
        // Positions count from 0 in file order: items ["a", "b"] become (0, "a") and (1, "b").
        for (size_t i = 0; i < p.items.size(); ++i)
            db.Prepare("INSERT INTO ad_reward_items(placement_id, position, item_id) VALUES(?, ?, ?)")
                .BindAll(p.placementId, static_cast<int64_t>(i), p.items[i])
                .Run();
    }
    for (size_t i = 0; i < startingItems.size(); ++i)
        db.Prepare("INSERT INTO starting_items(position, item_id, count) VALUES(?, ?, ?)")
            .BindAll(static_cast<int64_t>(i), startingItems[i].first, startingItems[i].second)
            .Run();
    // Must follow the statistics and placements, because its inserts select from those two tables
    // and would find no rows earlier.
    AddMissingRules(db);
}

// Each insert takes its key from a SELECT, so a name or placement the database lacks yields no row
// and no error. OR IGNORE skips a row that would break a uniqueness rule, so limits already stored
// are not overwritten.
void SeedData::AddMissingRules(Database& db) const {
    for (const auto& [name, limit] : clientLimits)
        db.Prepare("INSERT OR IGNORE INTO statistic_client_limits(stat, min_value, max_value, starts_game) "
                   "SELECT id, ?, ?, ? FROM statistics WHERE name = ?")
            .BindAll(limit.min, limit.max, limit.startsGame ? 1 : 0, name)
            .Run();
    // The conversion to optional 64-bit values keeps nullopt as nullopt, so a missing limit does
    // not turn into a limit of 0.
    for (const AdPlacementSeed& p : placements)
        db.Prepare("INSERT OR IGNORE INTO ad_placement_limits(placement_id, per_day, per_account, "
                   "once_per_game_without_view) SELECT placement_id, ?, ?, ? FROM ad_placements WHERE placement_id = ?")
            .BindAll(std::optional<int64_t>(p.perDay), std::optional<int64_t>(p.perAccount),
                     p.oncePerGameWithoutView ? 1 : 0, p.placementId)
            .Run();
}

}  // namespace backend
