/*
 * Runs Application::ResolveDataDir on real folders under a TempDir and checks both its return
 * value and what it leaves on disk. A usable folder comes back as the same path, and a failure
 * comes back as an empty string. Log::Capture must exist before the call whose messages are
 * checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// The struct starts zeroed, so a path that stat cannot read gives mode 0 and fails the 0700
// checks.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(ApplicationDataDir, MissingFoldersAreCreatedForThePlayerAlone) {
    enginetest::TempDir dir;
    // Under umask 022 an ordinary mkdir with 0777 would give 0755, so 0700 shows that the call
    // asked for it. The mask belongs to the whole process and has to be put back.
    const mode_t old = ::umask(022);
    const std::string data = dir.File("share/sandwell");
    EXPECT_EQ(Application::ResolveDataDir(data), data);
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.File("share")), 0700u);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(dir.path()), 0700u);  // mkdtemp's own mode: an existing folder keeps it
}

TEST(ApplicationDataDir, AFileInThePlaceOfTheFolderIsReported) {
    enginetest::TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    Log::Capture log;
    EXPECT_EQ(Application::ResolveDataDir(dir.File("plain")), "");
    EXPECT_TRUE(log.Contains("cannot create the data folder " + dir.File("plain") +
                             ": it is not a folder"));
    EXPECT_EQ(Application::ResolveDataDir(dir.File("plain/sub")), "");
}

TEST(ApplicationDataDir, TemporaryFilesOfAnInterruptedWriteAreRemoved) {
    enginetest::TempDir dir;
    // pid 2^22 + 1 is above the kernel's largest pid: no process can own it.
    std::ofstream(dir.File("prefs.json.tmp.4194305.0")) << "{";
    std::ofstream(dir.File("prefs.json")) << "{}";
    Log::Capture log;
    EXPECT_EQ(Application::ResolveDataDir(dir.path()), dir.path());
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json"}));
    EXPECT_TRUE(log.Contains("removed 1 unfinished temporary file from " + dir.path()));
}

}  // namespace
}  // namespace engine
