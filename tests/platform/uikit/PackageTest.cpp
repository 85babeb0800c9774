/*
 * Loads packages from disk and checks both outcomes: items and elements that match the files, and
 * failed loads that report one precise message. The failures are rows of a table, and one test
 * runs them all: it copies the Demo package to a temporary folder, edits, replaces or deletes a
 * single file, and loads the copy into a fresh context. Expected messages contain positions such
 * as children[2] or images[1], so the table depends on the order of entries in the Demo files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/engine/TempDir.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

TEST_F(UiTest, PackageItemsAreFoundByEitherAddress) {
    EXPECT_EQ(demo->name, "Demo");
    EXPECT_EQ(demo->id, "demo0001");
    // An item is addressed as package name, slash, item name, or as the package id directly
    // followed by the item id: demo0001 and scr001.
    for (const char* url : {"ui://Demo/Screen", "ui://demo0001scr001"}) {
        // Pointers are compared, so both addresses must lead to one and the same item, not to
        // equal copies.
        EXPECT_EQ(ui.FindComponent(url), demo->FindComponent("Screen")) << url;
        EXPECT_TRUE(ui.CreateObject(url)) << url;
    }
    EXPECT_EQ(ui.FindImage("ui://demo0001img002"), demo->FindImage("dot"));
    EXPECT_FALSE(ui.FindComponent("ui://Demo/Nothing"));
    EXPECT_FALSE(ui.CreateObject("ui://Demo/Nothing"));
    EXPECT_FALSE(ui.FindComponent("Screen"));  // not an address
}

TEST_F(UiTest, ElementsAreBuiltAsTheFilesSay) {
    auto screen = Make("Screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->size(), (Vec2{1080, 2340}));
    auto* title = screen->GetChild<uikit::TextField>("Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "标题Title");
    EXPECT_EQ(title->position(), (Vec2{100, 100}));
    auto* ok = screen->GetChild<uikit::Button>("ButtonOk");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->title(), "确定");
    EXPECT_EQ(screen->GetChild<uikit::Button>("ButtonCancel")->title(), "取消");
    // Group members are found from the component, by name or through the group.
    EXPECT_TRUE(screen->GetChild<uikit::Group>("Tips"));
    // The same pointer from both calls shows that a group's member is reachable directly from the
    // component as well as by a path through the group.
    EXPECT_EQ(screen->GetChild("TipsText"), screen->GetChildByPath("Tips/TipsText"));
    EXPECT_EQ(screen->GetChildByPath("ButtonOk/title"), ok->titleObject());
    EXPECT_FALSE(screen->GetChild("Missing"));
    EXPECT_FALSE(screen->GetChildByPath("ButtonOk/Missing"));
    EXPECT_EQ(screen->GetChild<uikit::Loader>("Icon")->url(), "ui://Demo/dot");
    EXPECT_EQ(screen->GetChild<uikit::Image>("Frame")->size(), (Vec2{300, 100}));
    EXPECT_TRUE(screen->GetController("state"));
    EXPECT_TRUE(screen->GetTransition("t0"));
    // A list's entries from the file.
    auto lists = Make("Lists");
    auto* fixed = lists->GetChild<uikit::List>("Static");
    ASSERT_EQ(fixed->numItems(), 2);
    EXPECT_EQ(fixed->GetChildAt(0)->name(), "first");
    // A path step into a list can be an index counted from zero, so "1" is the second entry.
    EXPECT_EQ(fixed->GetChildByPath("1")->text(), "B");
}

// A copy of the Demo package with one file changed, loaded into a fresh context.
struct BrokenCase {
    // Label put into the test output when the row fails.
    const char* what;
    // Path of the file to change, relative to the root of the copied package.
    const char* file;
    std::function<void(json&)> edit;  // null: `text` replaces the file
    // Used only when `edit` is null; if this is null too, the file is deleted.
    const char* text;
    const char* message;  // part of the one error line
};

// Finds a direct child by name and returns a reference into the document, so that assigning
// through it changes the JSON that is written back. A child without a name counts as "". If
// nothing matches it throws, so a row whose target has been renamed fails instead of testing an
// unchanged package.
json& Child(json& component, const std::string& name) {
    for (json& c : component["children"])
        if (c.value("name", "") == name) return c;
    throw std::runtime_error("no child " + name);
}

// Each row brings in a single fault, as the test demands a single message. For example, the insets
// 40, 16, 40, 16 cannot fit because 40 + 40 is 80 and the frame image is 64 wide, and a declared
// width of 65 disagrees with the same 64. In the edits, nlohmann/json turns a braced list of pairs
// that start with a string into an object, so {{"Tipz", {"alert"}}} becomes {"Tipz": ["alert"]}.
const BrokenCase kBroken[] = {
    {"not JSON", "package.json", nullptr, "{ \"name\": ", "Broken/package.json: not valid JSON at line 1"},
    {"a missing component file", "components/Item.json", nullptr, nullptr,
     "Broken/components/Item.json: cannot read the file"},
    {"an unknown kind", "components/Screen.json",
     [](json& j) { Child(j, "Bg")["kind"] = "grahp"; }, nullptr,
     "Broken/components/Screen.json: children[0] \"Bg\": unknown kind \"grahp\""},
    {"a missing item", "components/Screen.json",
     [](json& j) { Child(j, "ButtonOk")["src"] = "Btnn"; }, nullptr,
     "children[2] \"ButtonOk\": unknown item \"Btnn\""},
    {"an item of the wrong kind", "components/Screen.json",
     [](json& j) { Child(j, "Frame")["src"] = "Btn"; }, nullptr,
     "children[11] \"Frame\": \"Btn\" is a component, not an image"},
    {"a component where an image is needed", "components/Screen.json",
     [](json& j) { Child(j, "Icon")["url"] = "ui://Demo/Item"; }, nullptr,
     "\"ui://Demo/Item\" is a component, not an image"},
    {"an image that does not decode", "images/dot.png", nullptr, "not a png at all",
     "Broken/images.json: images[1]: images/dot.png does not decode"},
    {"an image of another size", "images.json", [](json& j) { j[0]["width"] = 65; }, nullptr,
     "images/frame.png is 64 x 64"},
    {"nine-slice insets that do not fit", "images.json",
     [](json& j) { j[0]["scale9"] = {40, 16, 40, 16}; }, nullptr, "\"scale9\" does not fit"},
    {"a scale that is not whole", "images.json", [](json& j) { j[1]["scale"] = 1.5; }, nullptr,
     "images[1]: \"scale\" must be a whole number from 1 to 16"},
    {"a scale on a nine-slice", "images.json", [](json& j) { j[0]["scale"] = 2; }, nullptr,
     "\"scale\" and \"scale9\" do not go together"},
    {"a misspelt field", "components/Screen.json",
     [](json& j) { Child(j, "Title")["fontSzie"] = 40; }, nullptr, "unknown field \"fontSzie\""},
    {"a field of the wrong type", "components/Screen.json",
     [](json& j) { Child(j, "Title")["fontSize"] = "big"; }, nullptr,
     "\"Title\": \"fontSize\" must be a number"},
    {"a page value for an unknown element", "components/Screen.json",
     [](json& j) { j["controllers"][0]["show"] = {{"Tipz", {"alert"}}}; }, nullptr,
     "controllers[0]: show: unknown element \"Tipz\""},
    {"an unknown page", "components/Screen.json",
     [](json& j) { j["controllers"][0]["show"] = {{"Tips", {"alrt"}}}; }, nullptr,
     "unknown page \"alrt\" of \"state\""},
    {"text on an element without text", "components/Screen.json",
     [](json& j) { j["controllers"][0]["props"]["alert"]["Frame"] = {{"text", "x"}}; }, nullptr,
     "\"text\" needs a text, button or label"},
    {"an outline colour on an element without text", "components/Screen.json",
     [](json& j) { j["controllers"][0]["props"]["alert"]["Frame"] = {{"strokeColor", "#000000"}}; },
     nullptr, "\"strokeColor\" needs a text"},
    {"an unknown ease", "components/Screen.json",
     [](json& j) { j["transitions"][0]["items"][0]["ease"] = "Wobbly"; }, nullptr,
     "unknown ease \"Wobbly\""},
    {"a component inside itself", "components/Dialog.json",
     [](json& j) { j["children"].push_back({{"kind", "component"}, {"src", "Dialog"}}); }, nullptr,
     "\"Dialog\" contains itself (Dialog -> Dialog)"},
    {"two elements of one name", "components/Screen.json",
     [](json& j) { Child(j, "Title")["name"] = "Bg"; }, nullptr, "two elements are named \"Bg\""},
    {"a bad package id", "package.json", [](json& j) { j["id"] = "demo"; }, nullptr,
     "\"id\" must be exactly 8 letters or digits"},
    {"two items of one id", "package.json", [](json& j) { j["components"][1]["id"] = "scr001"; },
     nullptr, "the id \"scr001\" is taken"},
    {"a title for a plain component", "components/Screen.json",
     [](json& j) { Child(j, "Volume")["title"] = "x"; }, nullptr,
     "\"title\" and \"icon\" need a Button or Label item"},
};

TEST(UiPackageErrors, EachFaultStopsTheLoadWithOneMessage) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so the change of one row cannot leak into the next.
        enginetest::TempDir dir;
        // Only the folder is called Broken; the package.json inside keeps the name Demo. That is
        // why messages begin with "Broken/" while the lookups below ask for "Demo".
        const fs::path copy = fs::path(dir.path()) / "Broken";
        // The recursive option is needed to bring along the components and images subfolders.
        fs::copy(TestDataRoot() + "/Demo", copy, fs::copy_options::recursive);
        const fs::path file = copy / c.file;
        if (c.edit) {
            std::ifstream in(file);
            // The whole document has to be parsed before the file is opened for writing, because
            // std::ofstream empties it on opening.
            json j = json::parse(in);
            c.edit(j);
            // The temporary stream is flushed and closed at the end of the statement, so the load
            // below reads the complete file.
            std::ofstream(file) << j.dump(2);
        } else if (c.text) {
            std::ofstream(file) << c.text;
        } else {
            fs::remove(file);
        }
        engine::Scene scene;
        uikit::Context ui(scene.tweens());
        std::string error;
        EXPECT_FALSE(ui.AddPackage(engine::Resources(dir.path()), "Broken", &error));
        // Only a part has to match, so a row can leave out the leading file path; the full message
        // is printed on a mismatch.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A line break would mean that more than one fault was reported.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Nothing of it is kept; the good package still loads after it.
        EXPECT_FALSE(ui.GetPackage("Demo"));
        EXPECT_FALSE(ui.CreateObject("ui://Demo/Screen"));
        // Loaded into the same context on purpose: anything left behind by the failed load under
        // the name Demo could get in its way.
        EXPECT_TRUE(ui.AddPackage(engine::Resources(TestDataRoot()), "Demo", &error)) << error;
    }
}

TEST(UiPackage, AScaledImageIsThatManyUnitsToAPixel) {
    enginetest::TempDir dir;
    const fs::path copy = fs::path(dir.path()) / "Scaled";
    fs::copy(TestDataRoot() + "/Demo", copy, fs::copy_options::recursive);
    // The reading stream is a temporary that is closed after this statement, before the file is
    // written again.
    json images = json::parse(std::ifstream(copy / "images.json"));
    images[2]["scale"] = 3;  // half.png, 40 x 20 pixels
    std::ofstream(copy / "images.json") << images.dump(2);
    engine::Scene scene;
    uikit::Context ui(scene.tweens());
    std::string error;
    const uikit::Package* package = ui.AddPackage(engine::Resources(dir.path()), "Scaled", &error);
    ASSERT_TRUE(package) << error;
    const uikit::ImageItem* half = package->FindImage("half");
    ASSERT_TRUE(half);
    // 40 pixels times 3 units give 120, and 20 times 3 give 60: the item's size is in units, not
    // pixels.
    EXPECT_EQ(half->width, 120);
    EXPECT_EQ(half->height, 60);
    EXPECT_EQ(package->FindImage("dot")->width, 32);  // no scale: one unit to a pixel
}

TEST(UiPackageErrors, AMissingPackageIsNamed) {
    engine::Scene scene;
    uikit::Context ui(scene.tweens());
    std::string error;
    EXPECT_FALSE(ui.AddPackage(engine::Resources(TestDataRoot()), "Nowhere", &error));
    // Compared as a whole, unlike the table's partial matches, so the exact wording and the path
    // relative to the resource root are fixed here.
    EXPECT_EQ(error, "Nowhere/package.json: cannot read the file");
}

}  // namespace
}  // namespace uikittest
