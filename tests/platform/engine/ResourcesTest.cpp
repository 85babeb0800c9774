#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "build_settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("assets/images"));
        std::ofstream(dir.File("assets/images/a.txt")) << "inside";
        std::ofstream(dir.File("secret.txt")) << "outside";
    }

    enginetest::TempDir dir;
    Resources resources{dir.File("assets")};
};

TEST_F(ResourcesTest, LoadsFilesBelowTheRoot) {
    EXPECT_TRUE(resources.Exists("images/a.txt"));
    EXPECT_EQ(resources.LoadText("images/a.txt"), "inside");
    EXPECT_EQ(resources.LoadText("./images/a.txt"), "inside");
    EXPECT_FALSE(resources.Exists("images/missing.txt"));
    EXPECT_EQ(resources.LoadBytes("images/missing.txt"), std::nullopt);
    EXPECT_EQ(resources.LoadBytes("images"), std::nullopt);  // a folder is not a file
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedWithALogLine) {
    const std::string escapes[] = {"../secret.txt", "images/../../secret.txt", "..",
                                   dir.File("secret.txt"), "/etc/passwd"};
    for (const std::string& p : escapes) {
        Log::Capture log;
        EXPECT_EQ(resources.LoadText(p), std::nullopt) << p;
        EXPECT_FALSE(resources.Exists(p)) << p;
        EXPECT_EQ(log.lines().size(), 2u) << p;
    }
}

TEST(ResourcesRoot, ArgumentThenEnvironmentThenBuildFolder) {
    const char* old = std::getenv("SANDWELL_ASSETS");
    const std::string saved = old ? old : "";
    ::setenv("SANDWELL_ASSETS", "/from/env", 1);
    EXPECT_EQ(Resources("/given").root(), "/given");
    EXPECT_EQ(Resources().root(), "/from/env");
    ::unsetenv("SANDWELL_ASSETS");
    EXPECT_EQ(Resources().root(), build_settings::kAssetDir);
    if (old) ::setenv("SANDWELL_ASSETS", saved.c_str(), 1);
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTempFile) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.bin");
    const std::string first = "first version", second = "2nd";
    ASSERT_TRUE(WriteFileAtomic(path, first.data(), first.size()));
    ASSERT_TRUE(WriteFileAtomic(path, second.data(), second.size()));
    EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>(second.begin(), second.end()));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.bin"}));
    ASSERT_TRUE(WriteFileAtomic(path, nullptr, 0));
    EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>{});  // empty, not missing
}

TEST(WriteFileAtomic, FailureLeavesTheOldStateAndNoTempFile) {
    enginetest::TempDir dir;
    std::filesystem::create_directory(dir.File("taken"));
    std::ofstream(dir.File("taken/keep.txt")) << "keep";
    const std::string data = "new";
    // The target is a folder: the rename fails after the temp file was written.
    EXPECT_FALSE(WriteFileAtomic(dir.File("taken"), data.data(), data.size()));
    EXPECT_FALSE(WriteFileAtomic(dir.File("missing/file"), data.data(), data.size()));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken"}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("taken/keep.txt")));
}

}  // namespace
}  // namespace engine
