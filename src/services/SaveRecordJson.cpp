// The saved-game record as JSON text and back. The writer puts every member in the record's
// order, so a save's text is the same for the same game. The reader checks every member's type
// and range as it goes (a save file is outside input: it may be damaged or made by hand) and
// stops at the first bad one, naming it; a member that is absent keeps its default, so a save
// of an older version still reads.
//
// Sections: the Static cells' writer; the member reader; writing and reading a record.

#include "services/SaveRecordJson.h"

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "services/BockGroupJson.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kEmptyCell = 16;
constexpr double kMaxSpeed = 10000;  // rows per second; far above any speed the game reaches

// ---- the Static cells' writer ----

// The Static cells, compactly, since a daily well holds hundreds of them and a crafted one
// thousands: each distinct colour once as [r, g, b, a], then the runs of consecutive cells
// of one colour as flat triples: first cell, number of cells, index of the colour.
OrderedJson StaticCellsToJson(const std::vector<StaticCell>& cells) {
    OrderedJson colors = OrderedJson::array();
    OrderedJson runs = OrderedJson::array();
    std::map<std::array<uint32_t, 4>, size_t> colorIndex;  // by the floats' bits: exact
    int32_t runEnd = -1;
    size_t runColor = 0;
    for (const StaticCell& c : cells) {
        const std::array<uint32_t, 4> bits = {std::bit_cast<uint32_t>(c.color.r), std::bit_cast<uint32_t>(c.color.g),
                                              std::bit_cast<uint32_t>(c.color.b), std::bit_cast<uint32_t>(c.color.a)};
        const auto [it, added] = colorIndex.try_emplace(bits, colorIndex.size());
        if (added) colors.push_back({c.color.r, c.color.g, c.color.b, c.color.a});
        if (c.cell == runEnd && it->second == runColor) {
            runs[runs.size() - 2] = runs[runs.size() - 2].get<int32_t>() + 1;
        } else {
            runs.push_back(c.cell);
            runs.push_back(1);
            runs.push_back(it->second);
            runColor = it->second;
        }
        runEnd = c.cell + 1;
    }
    OrderedJson j;
    j["colors"] = std::move(colors);
    j["runs"] = std::move(runs);
    return j;
}

// ---- the member reader ----

// Reads the members of one JSON object into record fields. A member that is absent keeps
// the field as it is; the first member of the wrong type or range stops the reading.
class MemberReader {
public:
    explicit MemberReader(const Json& object, std::string prefix = {})
        : object_(object), prefix_(std::move(prefix)) {}

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

    void Int(const char* name, int32_t& out, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
        if (const Json* v = Find(name)) {
            if (!ReadInt(*v, out, lo, hi))
                Fail(name,
                     "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        }
    }
    void Bool(const char* name, bool& out) {
        if (const Json* v = Find(name)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fail(name, "true or false");
        }
    }
    void Float(const char* name, float& out) {
        if (const Json* v = Find(name)) {
            const double d = v->is_number() ? v->get<double>() : -1;
            if (std::isfinite(d) && d >= 0 && d <= std::numeric_limits<float>::max())
                out = static_cast<float>(d);
            else
                Fail(name, "a number of seconds, not negative");
        }
    }
    void Speed(const char* name, double& out) {
        if (const Json* v = Find(name)) {
            const double d = v->is_number() ? v->get<double>() : -1;
            if (std::isfinite(d) && d >= 0 && d <= kMaxSpeed)
                out = d;
            else
                Fail(name, "a speed from 0 to " + std::to_string(static_cast<int>(kMaxSpeed)));
        }
    }
    void Text(const char* name, std::string& out) {
        if (const Json* v = Find(name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Fail(name, "a text");
        }
    }
    void IntList(const char* name, std::vector<int32_t>& out) {
        const Json* v = Find(name);
        if (!v) return;
        std::vector<int32_t> list;
        bool good = v->is_array();
        for (size_t k = 0; good && k < v->size(); ++k) {
            int32_t n = 0;
            good = ReadInt((*v)[k], n, INT32_MIN, INT32_MAX);
            list.push_back(n);
        }
        if (good)
            out = std::move(list);
        else
            Fail(name, "a list of whole numbers");
    }
    void Snapshot(const char* name, std::vector<uint8_t>& out) {
        const Json* v = Find(name);
        if (!v) return;
        constexpr auto kCells = static_cast<size_t>(Config::width) * Config::height;
        Bytes bytes;
        // Empty, as a record without the member has it: no settled sand.
        bool good = v->is_array() && (v->size() == kCells || v->empty());
        if (good) bytes.reserve(kCells);
        for (size_t k = 0; good && k < v->size(); ++k) {
            int32_t code = 0;
            good = ReadInt((*v)[k], code, 0, kEmptyCell);
            bytes.push_back(static_cast<uint8_t>(code));
        }
        if (good)
            out = std::move(bytes);
        else
            Fail(name, std::to_string(kCells) + " values from 0 to 16, or none");
    }
    // The Static cells as StaticCellsToJson writes them: runs in cell order that do not
    // overlap, each of a listed colour with components from 0 to 1.
    void StaticCells(const char* name, std::vector<StaticCell>& out) {
        const Json* v = Find(name);
        if (!v) return;
        const std::string expected = "an object of colors and runs of cells from 0 to " + std::to_string(kCellCount - 1);
        const Json* colors = v->is_object() ? Member(*v, "colors") : nullptr;
        const Json* runs = v->is_object() ? Member(*v, "runs") : nullptr;
        std::vector<engine::Color> palette;
        if (!colors || !colors->is_array() || colors->size() > kCellCount || !runs || !runs->is_array() ||
            runs->size() % 3 != 0 || runs->size() > 3 * kCellCount || !ReadColors(*colors, palette))
            return Fail(name, expected);
        std::vector<StaticCell> cells;
        int32_t next = 0;  // the first cell the next run may start at
        for (size_t k = 0; k < runs->size(); k += 3) {
            int32_t first = 0, count = 0, color = 0;
            if (!ReadInt((*runs)[k], first, next, kCellCount - 1) || !ReadInt((*runs)[k + 1], count, 1, kCellCount - first) ||
                !ReadInt((*runs)[k + 2], color, 0, static_cast<int64_t>(palette.size()) - 1))
                return Fail(name, expected);
            for (int32_t cell = first; cell < first + count; ++cell)
                cells.push_back({cell, palette[static_cast<size_t>(color)]});
            next = first + count;
        }
        out = std::move(cells);
    }
    void Counts(const char* name, std::map<std::string, int32_t>& out) {
        const Json* v = Find(name);
        if (!v) return;
        std::map<std::string, int32_t> map;
        bool good = v->is_object();
        if (good) {
            for (const auto& [key, value] : v->items()) {
                int32_t n = 0;
                good = ReadInt(value, n, INT32_MIN, INT32_MAX);
                if (!good) break;
                map[key] = n;
            }
        }
        if (good)
            out = std::move(map);
        else
            Fail(name, "an object of whole numbers");
    }
    void Group(const char* name, BockGroupType& out) {
        if (const Json* v = Find(name)) ReadGroupInto(*v, name, out);
    }
    void OptionalGroup(const char* name, std::optional<BockGroupType>& out) {
        const Json* v = Find(name);
        if (!v) return;
        if (v->is_null()) {
            out.reset();
            return;
        }
        BockGroupType group;
        if (ReadGroupInto(*v, name, group)) out = group;
    }
    void GroupList(const char* name, std::vector<BockGroupType>& out) {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_array()) return Fail(name, "a list of groups");
        std::vector<BockGroupType> list(v->size());
        for (size_t k = 0; k < v->size(); ++k)
            if (!ReadGroupInto((*v)[k], std::string(name) + "[" + std::to_string(k) + "]", list[k]))
                return;
        out = std::move(list);
    }

private:
    static constexpr int32_t kCellCount = Config::width * Config::height;

    static const Json* Member(const Json& object, const char* name) {
        const auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }
    static bool ReadColors(const Json& list, std::vector<engine::Color>& out) {
        for (const Json& c : list) {
            if (!c.is_array() || c.size() != 4) return false;
            std::array<float, 4> rgba{};
            for (size_t k = 0; k < 4; ++k) {
                const double d = c[k].is_number() ? c[k].get<double>() : -1;
                if (!(d >= 0 && d <= 1)) return false;
                rgba[k] = static_cast<float>(d);
            }
            out.push_back({rgba[0], rgba[1], rgba[2], rgba[3]});
        }
        return true;
    }
    static bool ReadInt(const Json& v, int32_t& out, int64_t lo, int64_t hi) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<uint64_t>();
            if (n > static_cast<uint64_t>(INT64_MAX)) return false;
            return ReadIntValue(static_cast<int64_t>(n), out, lo, hi);
        }
        return v.is_number_integer() && ReadIntValue(v.get<int64_t>(), out, lo, hi);
    }
    static bool ReadIntValue(int64_t n, int32_t& out, int64_t lo, int64_t hi) {
        if (n < lo || n > hi) return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    const Json* Find(const char* name) const {
        if (!ok()) return nullptr;
        const auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    void Fail(const std::string& name, const std::string& expected) {
        if (ok()) why_ = prefix_ + name + " must be " + expected;
    }
    bool ReadGroupInto(const Json& v, const std::string& name, BockGroupType& out) {
        if (!v.is_object()) {
            Fail(name, "a group object");
            return false;
        }
        MemberReader group(v, prefix_ + name + ".");
        int32_t type = static_cast<int32_t>(out.groupType);
        int32_t color = static_cast<int32_t>(out.color);
        int32_t turns = out.rotateCount;
        group.Int("groupType", type, 0, static_cast<int32_t>(Config::GroupTYPE::z));
        group.Int("color", color, 0, static_cast<int32_t>(Config::ColorTYPE::Purple));
        group.Int("rotateCount", turns, 0, 3);
        if (!group.ok()) {
            why_ = group.why();
            return false;
        }
        out.groupType = static_cast<Config::GroupTYPE>(type);
        out.color = static_cast<Config::ColorTYPE>(color);
        out.rotateCount = turns;
        return true;
    }

    const Json& object_;
    std::string prefix_;
    std::string why_;
};

}  // namespace

// ---- writing and reading a record ----

std::string SaveRecordJson::Write(const SaveData& r) {
    OrderedJson j;
    j["levelData"] = r.levelData;
    j["score"] = r.score;
    j["comboTimes"] = r.comboTimes;
    j["canReBirth"] = r.canReBirth;
    j["waitCreateNew"] = r.waitCreateNew;
    j["skillList"] = r.skillList;
    j["playTimeSec"] = r.playTimeSec;
    j["playtimeMin"] = r.playtimeMin;
    j["matchTimes"] = r.matchTimes;
    j["matchComboTimes"] = r.matchComboTimes;
    j["matchComboBlockNum"] = r.matchComboBlockNum;
    j["useItemTimes"] = r.useItemTimes;
    j["usedReborn"] = r.usedReborn;
    j["gameGuid"] = r.gameGuid;
    j["dailyStartDay"] = r.dailyStartDay;
    j["normalSpeed"] = r.normalSpeed;
    j["ColorNum"] = r.ColorNum;
    OrderedJson queue = OrderedJson::array();
    for (const BockGroupType& group : r.groupQue) queue.push_back(BockGroupToJson(group));
    j["groupQue"] = std::move(queue);
    j["newHold"] = r.newHold;
    j["curGroup"] = BockGroupToJson(r.curGroup);
    j["holdGroup"] = r.holdGroup ? BockGroupToJson(*r.holdGroup) : OrderedJson(nullptr);
    if (!r.staticCells.empty()) j["staticCells"] = StaticCellsToJson(r.staticCells);
    // Text that is not UTF-8 (never written by the game) is replaced rather than thrown on.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<SaveData> SaveRecordJson::Read(std::string_view text, std::string& why) {
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) {
        why = doc.is_discarded() ? "it is not JSON text" : "it is not a JSON object";
        return std::nullopt;
    }
    SaveData r;
    MemberReader in(doc);
    in.Snapshot("levelData", r.levelData);
    in.Int("score", r.score, 0);
    in.Int("comboTimes", r.comboTimes, 0);
    in.Bool("canReBirth", r.canReBirth);
    in.Bool("waitCreateNew", r.waitCreateNew);
    in.IntList("skillList", r.skillList);
    in.Float("playTimeSec", r.playTimeSec);
    in.Int("playtimeMin", r.playtimeMin, 0);
    in.Int("matchTimes", r.matchTimes, 0);
    in.Counts("matchComboTimes", r.matchComboTimes);
    in.Counts("matchComboBlockNum", r.matchComboBlockNum);
    in.Int("useItemTimes", r.useItemTimes, 0);
    in.Bool("usedReborn", r.usedReborn);
    in.Text("gameGuid", r.gameGuid);
    in.Int("dailyStartDay", r.dailyStartDay);
    in.Speed("normalSpeed", r.normalSpeed);
    // The tuning screen can set 1 to 4 colours.
    in.Int("ColorNum", r.ColorNum, 1, 4);
    in.GroupList("groupQue", r.groupQue);
    in.Bool("newHold", r.newHold);
    in.Group("curGroup", r.curGroup);
    in.OptionalGroup("holdGroup", r.holdGroup);
    in.StaticCells("staticCells", r.staticCells);
    if (!in.ok()) {
        why = in.why();
        return std::nullopt;
    }
    // A cell holds one grain: a Static cell is one the snapshot left empty.
    for (const StaticCell& c : r.staticCells) {
        if (!r.levelData.empty() && r.levelData[static_cast<size_t>(c.cell)] != kEmptyCell) {
            why = "staticCells: cell " + std::to_string(c.cell) + " also holds a grain in levelData";
            return std::nullopt;
        }
    }
    return r;
}
