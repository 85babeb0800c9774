/*
 * Checks how the item table is read from JSON, at three levels: a single row, an array of rows,
 * and a load through a loader function that supplies the file. The first test reads the shipped
 * data, so an edit to that table can fail it; the others carry their own JSON. Error cases compare
 * the full message, so a change of wording in the reader has to be repeated here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "config/Tables.h"
#include "game/Config.h"
#include "platform/engine/Resources.h"

namespace {

using Json = nlohmann::json;

// Json::parse throws on text that is not JSON, so the malformed tables below are valid JSON of the
// wrong shape.
std::optional<TbItem> Build(const std::string& text, std::string& error) {
    return TbItem::Deserialize(Json::parse(text), error);
}

// A loader that hands out one JSON text for every file.
Tables::Loader Serve(const std::string& text) {
    // The lambda holds its own copy of the text, so the loader stays usable after Serve returns.
    return
        [text](const std::string&, std::string&) { return std::optional<Json>(Json::parse(text)); };
}

TEST(TablesTest, ShippedItemTableHoldsOneSkillItemPerSkillAndTheGiftContainer) {
    const engine::Resources resources;
    Tables tables;
    std::string error;
    // The tables ask for a bare name such as item_tbitem, and the loader makes
    // DataTable/item_tbitem.json of it. A file that cannot be read gives no value, which should
    // fail the load below.
    const Tables::Loader loader = [&](const std::string& file, std::string&) {
        const auto text = resources.LoadText("DataTable/" + file + ".json");
        return text ? std::optional<Json>(Json::parse(*text)) : std::nullopt;
    };
    ASSERT_TRUE(tables.Load(loader, error)) << error;
    const TbItem& items = tables.TbItem;

    // The items that start-up, the tutorial and a rebirth grant are skill items.
    for (const int32_t id : {10000, 10001, 10004, 10005, 10008}) {
        const Item* row = items.Get(id);
        ASSERT_NE(row, nullptr) << id;
        // A skill slot shows an item of type NOTSKILL as empty, so a granted item of that type
        // could not be used from there.
        EXPECT_NE(row->SkillType, item::SkillType::NOTSKILL) << id;
    }
    // The daily gift is a container that the bag can open.
    const Item* gift = items.Get(20001);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->SkillType, item::SkillType::NOTSKILL);

    std::set<int32_t> skills;
    for (const Item& row : items.DataList()) {
        EXPECT_FALSE(row.Name.empty()) << row.Id;
        EXPECT_FALSE(row.Desc.empty()) << row.Id;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(row.Url.rfind("ui://MainUI/", 0), 0u) << row.Id;
        // Qualities run from 1 (WHITE) to 4 (RED). The reader accepts a number outside the
        // enumeration, so a wrong one in the shipped table has to be caught here.
        EXPECT_GE(static_cast<int32_t>(row.Quality), 1) << row.Id;
        EXPECT_LE(static_cast<int32_t>(row.Quality), 4) << row.Id;
        // Several items may be of no skill, so these rows stay out of the check for duplicates.
        if (row.SkillType == item::SkillType::NOTSKILL) continue;
        // The insertion reports false when the skill is already in the set, which means that two
        // items share it.
        EXPECT_TRUE(skills.insert(static_cast<int32_t>(row.SkillType)).second)
            << "second item for skill " << static_cast<int32_t>(row.SkillType);
    }
    // The expected numbers come from Config::SkillType and the found ones from the table's own
    // enumeration. Comparing the sets finds a skill without an item as well as an item whose
    // number lies outside the range, and guards the cast between the two types in UI_SkillItem.
    std::set<int32_t> expected;
    for (int32_t s = static_cast<int32_t>(Config::SkillType::CircleBoom);
         s <= static_cast<int32_t>(Config::SkillType::ColorChangePurple); ++s)
        expected.insert(s);
    EXPECT_EQ(skills, expected);
}

// Id 1002 stands before 1001 on purpose: a list sorted by id would fail the order checks. An id
// that is not in the table gives null from both lookups, not an error.
TEST(TablesTest, RowsByIdAndInFileOrder) {
    std::string error;
    const auto table = Build(R"([
        {"id": 1002, "name": "A", "desc": "a", "quality": 1, "url": "u1", "skill_type": 1},
        {"id": 1001, "name": "B", "desc": "b", "quality": 2, "url": "u2", "skill_type": 0,
         "comment": "extra members are ignored"}
    ])",
                             error);
    ASSERT_TRUE(table) << error;
    ASSERT_NE(table->Get(1001), nullptr);
    EXPECT_EQ(table->Get(1001)->Name, "B");
    EXPECT_EQ(table->Get(1001)->Quality, item::EQuality::BLUE);
    EXPECT_EQ(table->Get(1002)->SkillType, item::SkillType::CIRCLEBOOM);
    ASSERT_EQ(table->DataList().size(), 2u);
    EXPECT_EQ(table->DataList()[0].Id, 1002);
    EXPECT_EQ(table->DataList()[1].Id, 1001);
    EXPECT_EQ(table->DataMap().size(), 2u);
    EXPECT_EQ(table->Get(1003), nullptr);
    EXPECT_EQ(table->GetOrDefault(1003), nullptr);
    EXPECT_EQ(table->GetOrDefault(1002), table->Get(1002));
}

TEST(TablesTest, NumbersAreTakenAsIntegers) {
    std::string error;
    const auto table = Build(
        R"([{"id": -7.9, "name": "", "desc": "", "quality": 2.9, "url": "", "skill_type": 5.5}])",
        error);
    ASSERT_TRUE(table) << error;
    const Item& row = table->DataList().at(0);
    EXPECT_EQ(row.Id, -7);
    EXPECT_EQ(row.Quality, item::EQuality::BLUE);
    EXPECT_EQ(row.SkillType, item::SkillType::COLORBOOM);
}

TEST(TablesTest, ToStringWritesEnumerationsByName) {
    struct Case {
        const char* row;
        const char* text;
    };
    // The expected texts fix the format to the character, including the comma before the closing
    // brace and the unquoted strings. The second row also checks that text outside ASCII comes
    // through unchanged.
    const Case cases[] = {
        {R"({"id": 1, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5})",
         "{ id:1,name:A,desc:B,quality:BLUE,url:U,skillType:COLORBOOM,}"},
        {R"({"id": 20001, "name": "礼包", "desc": "", "quality": 4, "url": "ui://MainUI/g",
             "skill_type": 0})",
         "{ id:20001,name:礼包,desc:,quality:RED,url:ui://MainUI/g,skillType:NOTSKILL,}"},
        {R"({"id": 3, "name": "C", "desc": "D", "quality": 1, "url": "V", "skill_type": 9})",
         "{ id:3,name:C,desc:D,quality:WHITE,url:V,skillType:COLORCHANGEPURPLE,}"},
        // A number outside the enumeration has no name: it is written as the number.
        {R"({"id": 4, "name": "E", "desc": "F", "quality": 7, "url": "W", "skill_type": 12})",
         "{ id:4,name:E,desc:F,quality:7,url:W,skillType:12,}"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto row = Item::DeserializeItem(Json::parse(c.row), error);
        ASSERT_TRUE(row) << c.row << ": " << error;
        EXPECT_EQ(row->ToString(), c.text);
    }
}

TEST(TablesTest, MalformedTablesFailWithTheRowAndReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Rows are counted from 1, and a repeated id is reported at the later row, here 3, not at the
    // one that had it first. The ids 2147483648 and -2147483649 lie one step outside the 32-bit
    // range on either side, and 1e20 would not fit 64 bits either. A missing member gives the same
    // message as one of the wrong type.
    const Case cases[] = {
        {R"({"id": 1})", "the item table must be a JSON array of rows"},
        {R"([7])", "row 1: a row must be a JSON object"},
        {R"([{"id": 1, "name": "A", "desc": "B", "quality": "2", "url": "U", "skill_type": 5}])",
         "row 1: \"quality\" must be a number"},
        {R"([{"id": "1", "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5}])",
         "row 1: \"id\" must be a number"},
        {R"([{"id": 1, "desc": "B", "quality": 2, "url": "U", "skill_type": 5}])",
         "row 1: \"name\" must be a string"},
        {R"([{"id": 1, "name": "A", "desc": 3, "quality": 2, "url": "U", "skill_type": 5}])",
         "row 1: \"desc\" must be a string"},
        {R"([{"id": 1, "name": "A", "desc": "B", "quality": 2, "url": null, "skill_type": 5}])",
         "row 1: \"url\" must be a string"},
        {R"([{"id": 1, "name": "A", "desc": "B", "quality": 2, "url": "U"}])",
         "row 1: \"skill_type\" must be a number"},
        {R"([{"id": 1, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": true}])",
         "row 1: \"skill_type\" must be a number"},
        {R"([{"id": 2147483648, "name": "A", "desc": "B", "quality": 2, "url": "U",
              "skill_type": 5}])",
         "row 1: \"id\" must be a 32-bit integer"},
        {R"([{"id": -2147483649, "name": "A", "desc": "B", "quality": 2, "url": "U",
              "skill_type": 5}])",
         "row 1: \"id\" must be a 32-bit integer"},
        {R"([{"id": 1e20, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5}])",
         "row 1: \"id\" must be a 32-bit integer"},
        {R"([{"id": 1, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5},
             {"id": 2, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5},
             {"id": 1, "name": "C", "desc": "D", "quality": 1, "url": "V", "skill_type": 1}])",
         "row 3: id 1 appears twice"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(Build(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

// A load has to succeed as a whole before it replaces anything. The table with id 5 goes in first,
// then two loads fail in different ways, and the last checks expect that table untouched.
TEST(TablesTest, FailedLoadNamesTheFileAndKeepsTheTables) {
    Tables tables;
    std::string error;
    ASSERT_TRUE(tables.Load(
        Serve(
            R"([{"id": 5, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 1}])"),
        error));

    EXPECT_FALSE(tables.Load(Serve(R"([{"id": 6}])"), error));
    // An error in the rows gets the file name in front. The row has an id but nothing else, and
    // the name is the first member reported as missing.
    EXPECT_EQ(error, "item_tbitem: row 1: \"name\" must be a string");

    const Tables::Loader missing = [](const std::string& file, std::string& loadError) {
        loadError = "no " + file;
        return std::optional<Json>();
    };
    EXPECT_FALSE(tables.Load(missing, error));
    // The loader's own message is passed on as it stands, without the file name in front.
    EXPECT_EQ(error, "no item_tbitem");

    // One row with id 5 shows both that the old table survived and that the row with id 6 was not
    // added to it.
    ASSERT_EQ(tables.TbItem.DataList().size(), 1u);
    EXPECT_NE(tables.TbItem.Get(5), nullptr);
}

}  // namespace
