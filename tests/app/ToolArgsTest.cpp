#include <gtest/gtest.h>

#include "app/ToolArgs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TempDir.h"

namespace {

// A dump or a UI state holds texts the game got from outside (a typed name, a backend value):
// one that is not UTF-8 is written replaced, never thrown on.
TEST(WriteJsonFile, TextThatIsNotUtf8IsWrittenReplaced) {
    enginetest::TempDir dir;
    nlohmann::ordered_json doc;
    doc["texts"]["Name"] = "ab\xFF";
    std::string error;
    ASSERT_TRUE(WriteJsonFile(dir.File("ui.json"), doc, error)) << error;
    const auto bytes = engine::ReadFileBytes(dir.File("ui.json"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\n \"texts\": {\n  \"Name\": \"ab\xEF\xBF\xBD\"\n }\n}\n");
    EXPECT_FALSE(WriteJsonFile(dir.path(), doc, error));
    EXPECT_EQ(error, "cannot write " + dir.path() + ": is a folder, not a regular file");
}

}  // namespace
