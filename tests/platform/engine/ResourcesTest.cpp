/*
 * Exercises path lookup under an asset root and the reading, atomic writing and cleanup of files,
 * against real folders on disk. Apart from the root lookup test, each test builds its own TempDir,
 * plants files, links, FIFOs or folders in it, and then checks both the returned result and what
 * is left on disk. Failure reasons are compared as exact text, so a reworded message breaks these
 * tests. The SANDWELL_ASSETS variable and the umask belong to the whole process, so the two tests
 * that change them put them back for the tests that follow.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
        // Lies beside the asset root, not in it. Because the file really exists, a refused load
        // cannot be mistaken for a missing file.
        std::ofstream(dir.File("secret.txt")) << "outside";
    }

    enginetest::TempDir dir;
    // Must stay below dir, which its initializer uses. It is also built before SetUp runs, so the
    // root folder does not exist yet at that moment.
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
    // The second path climbs out of images and then out of assets, so it ends at the same file as
    // the first. The last two are absolute, one of them naming a file that this test could
    // otherwise read.
    const std::string escapes[] = {"../secret.txt", "images/../../secret.txt", "..",
                                   dir.File("secret.txt"), "/etc/passwd"};
    for (const std::string& p : escapes) {
        Log::Capture log;
        EXPECT_EQ(resources.LoadText(p), std::nullopt) << p;
        EXPECT_FALSE(resources.Exists(p)) << p;
        // One line comes from LoadText and one from Exists: both calls must report the refusal,
        // not just return empty.
        EXPECT_EQ(log.lines().size(), 2u) << p;
    }
}

TEST(ResourcesRoot, ArgumentThenEnvironmentThenBuildFolder) {
    const char* old = std::getenv("SANDWELL_ASSETS");
    // Copied, because the setenv and unsetenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string saved = old ? old : "";
    ::setenv("SANDWELL_ASSETS", "/from/env", 1);
    // The variable is set at this point, so this shows that an explicit argument wins over it.
    EXPECT_EQ(Resources("/given").root(), "/given");
    EXPECT_EQ(Resources().root(), "/from/env");
    ::unsetenv("SANDWELL_ASSETS");
    EXPECT_EQ(Resources().root(), build_settings::kAssetDir);
    // When the variable was not set before, the unsetenv above has already restored that state.
    if (old) ::setenv("SANDWELL_ASSETS", saved.c_str(), 1);
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTempFile) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.bin");
    // The second text is shorter on purpose: 3 bytes over 13. Writing in place without truncating
    // would leave the tail of the first, and the comparison below would show it.
    const std::string first = "first version", second = "2nd";
    ASSERT_TRUE(WriteFileAtomic(path, first.data(), first.size()));
    ASSERT_TRUE(WriteFileAtomic(path, second.data(), second.size()));
    EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>(second.begin(), second.end()));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.bin"}));
    // A null pointer is accepted together with size 0 and still replaces the file.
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
    // The parent folder is missing here, and the write must not create it: the listing below may
    // hold nothing but the folder made above.
    EXPECT_FALSE(WriteFileAtomic(dir.File("missing/file"), data.data(), data.size()));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken"}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("taken/keep.txt")));
}

// What can stand where a file is expected: each is refused at once with its reason, never
// waited on (a FIFO) or read whole (a file over the limit).
TEST(ReadFileBytes, RefusesWhatIsNotABoundedRegularFile) {
    enginetest::TempDir dir;
    std::ofstream(dir.File("small")) << "12345";
    std::ofstream(dir.File("big")) << std::string(100, 'x');
    // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // The limit is inclusive: 5 bytes with a maximum of 5 are read, while 100 bytes with a maximum
    // of 99 are refused.
    const struct {
        const char* name;
        size_t max;
        const char* why;  // nullptr: read
    } cases[] = {
        {"small", 5, nullptr},
        {"big", 99, "is larger than 99 bytes"},
        {"fifo", 100, "is not a regular file"},
        {"folder", 100, "is a folder"},
        {"missing", 100, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto bytes = ReadFileBytes(dir.File(c.name), c.max, &why);
        EXPECT_EQ(bytes.has_value(), c.why == nullptr);
        // The reason stays empty after a successful read.
        EXPECT_EQ(why, c.why ? c.why : "");
    }
}

// A file read whole takes the memory of its bytes, not twice that (fonts and pictures are
// kept as read).
TEST(ReadFileBytes, HoldsNoMoreMemoryThanTheFile) {
    enginetest::TempDir dir;
    // Covers the empty file, a single byte, a size that is a power of two and one that is not.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{300000}}) {
        std::ofstream(dir.File("file")) << std::string(size, 'x');
        const auto bytes = ReadFileBytes(dir.File("file"), size_t{1} << 20);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), size);
        // One spare byte is tolerated. A buffer doubled from 4096 would reach a capacity of 524288
        // for the 300000-byte file and fail.
        EXPECT_LE(bytes->capacity(), size + 1);
    }
}

TEST(WriteFileAtomic, DataFilesArePrivateToolOutputFollowsTheUmask) {
    enginetest::TempDir dir;
    // Fixed for the test so that the expected modes do not depend on the caller's umask: a file
    // asked for with 0666 becomes 0644, one asked for with 0600 stays 0600.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(WriteFileAtomic(dir.File("prefs.json"), "{}", 2));
    ASSERT_TRUE(WriteFileSynced(dir.File("sdNormal.new"), "x", 1));
    ASSERT_TRUE(WriteFileAtomic(dir.File("dump.json"), "{}", 2, kSharedFile));
    ::umask(old);
    const auto mode = [&](const char* name) {
        struct stat st {};
        ::stat(dir.File(name).c_str(), &st);
        // Drops the file type bits and keeps the permissions.
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode("prefs.json"), 0600u);
    EXPECT_EQ(mode("sdNormal.new"), 0600u);
    EXPECT_EQ(mode("dump.json"), 0644u);
}

// A tool's output path may hold anything: only a regular file or nothing is written, and
// whatever else stands there is left as it is (a link is not followed).
TEST(WriteOutputFile, WritesOnlyOverARegularFileOrANewPath) {
    enginetest::TempDir dir;
    std::ofstream(dir.File("old.json")) << "old";
    std::ofstream(dir.File("target")) << "target";
    std::filesystem::create_symlink(dir.File("target"), dir.File("link"));
    // Points at a path that does not exist. Writing through the link would create that file, which
    // is checked at the end.
    std::filesystem::create_symlink(dir.File("nowhere"), dir.File("dangling"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // Creating a device can fail for lack of privilege, so the outcome is kept: it decides whether
    // the case runs and what the check on the device expects afterwards.
    const bool device = ::mknod(dir.File("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        const char* name;
        const char* why;  // nullptr: written
    } cases[] = {
        {"new.json", nullptr},
        {"old.json", nullptr},
        {"link", "is a symbolic link, not a regular file"},
        {"dangling", "is a symbolic link, not a regular file"},
        {"fifo", "is a FIFO, not a regular file"},
        {"folder", "is a folder, not a regular file"},
        {"device", "is a device, not a regular file"},
        {"missing/out.json", "No such file or directory"},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "device" && !device) continue;  // mknod needs root
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(WriteOutputFile(dir.File(c.name), "new", 3, why), c.why == nullptr);
        EXPECT_EQ(why, c.why ? c.why : "");
    }
    EXPECT_EQ(ReadFileBytes(dir.File("new.json")), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(ReadFileBytes(dir.File("old.json")), (std::vector<uint8_t>{'n', 'e', 'w'}));
    // The file behind the link keeps its old content, so the link was neither followed nor
    // replaced.
    EXPECT_EQ(ReadFileBytes(dir.File("target")), (std::vector<uint8_t>{'t', 'a', 'r', 'g', 'e', 't'}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
    // True when the device was made and is still one, false when it could not be made and nothing
    // stands there.
    EXPECT_EQ(std::filesystem::is_character_file(dir.File("device")), device);
    const std::vector<std::string> names = dir.Names();  // no temporary file left
    const auto temporary = [](const std::string& n) { return n.find(".tmp.") != std::string::npos; };
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), temporary)) << testing::PrintToString(names);
}

TEST(RemoveStaleTempFiles, RemovesOnlyTheFilesOfWritersThatNoLongerRun) {
    enginetest::TempDir dir;
    // A process that has ended: its pid is free until the system hands it out again.
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers it copied from the test process. The
    // waitpid below then reaps it, because a zombie would still hold its pid.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The parent of the test process serves as a writer that is still running.
    const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
    for (const std::string& name :
         {"prefs.json.tmp." + dead + ".0", "sdZen.tmp." + dead + ".12", "prefs.json.tmp." + alive + ".3",
          std::string("prefs.json"), std::string("notes.tmp.x.1"), std::string(".tmp.1.1")})
        std::ofstream(dir.File(name)) << "x";
    // The two files carrying the dead pid go. The others stay: one has a live pid, one has x where
    // the pid belongs, one has no name before .tmp., and one is an ordinary file.
    EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 2);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".tmp.1.1", "notes.tmp.x.1", "prefs.json",
                                                     "prefs.json.tmp." + alive + ".3"}));
}

}  // namespace
}  // namespace engine
