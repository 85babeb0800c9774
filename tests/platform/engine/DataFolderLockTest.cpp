/*
 * Takes real locks on temporary folders and checks the return value, the error text and what the
 * lock file holds. A successful Take leaves the process id and the given name in the file, and a
 * refusal names that holder in its error. The refusal cases put a symbolic link or a folder where
 * the lock file belongs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/engine/DataFolderLock.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

// An unreadable file yields a marker text, so a comparison fails with a message instead of
// dereferencing an empty result.
std::string FileText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(unreadable)";
}

// A lock is held per open file, so a second lock in the same process meets the first as
// another program would.
TEST(DataFolderLock, ASecondHolderIsToldWhoHoldsTheFolder) {
    enginetest::TempDir dir;
    const std::string pid = std::to_string(::getpid());
    std::string error;
    {
        DataFolderLock first;
        ASSERT_TRUE(first.Take(dir.path(), "sandwell play", error)) << error;
        EXPECT_TRUE(first.held());
        const std::string lockFile = dir.File(DataFolderLock::kFileName);
        EXPECT_EQ(FileText(lockFile), pid + " sandwell play\n");
        struct stat st {};
        ASSERT_EQ(::stat(lockFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        DataFolderLock second;
        EXPECT_FALSE(second.Take(dir.path(), "sandwell", error));
        EXPECT_FALSE(second.held());
        EXPECT_EQ(error, "the data folder " + dir.path() + " is in use by sandwell play (pid " + pid + ")");
        EXPECT_EQ(FileText(lockFile), pid + " sandwell play\n");  // the holder's name kept
    }
    // The first let go at its end; the last holder's name counts for nothing.
    DataFolderLock next;
    EXPECT_TRUE(next.Take(dir.path(), "sandwell", error)) << error;
    // The new text is shorter than the one before it, so an exact match also shows that no tail of
    // the old name is left.
    EXPECT_EQ(FileText(dir.File(DataFolderLock::kFileName)), pid + " sandwell\n");
    next.Release();
    EXPECT_FALSE(next.held());
    // next is still in scope, so only its explicit Release can have freed the folder.
    EXPECT_TRUE(DataFolderLock().Take(dir.path(), "sandwell", error)) << error;
}

TEST(DataFolderLock, ALinkOrAFolderInPlaceOfTheLockFileIsRefused) {
    enginetest::TempDir dir;
    std::ofstream(dir.File("elsewhere")) << "keep";
    std::filesystem::create_directory(dir.File("folder"));
    // The name lock here and below must equal DataFolderLock::kFileName, or Take would never meet
    // the link or the folder.
    std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("folder/lock"));
    std::filesystem::create_directories(dir.File("other/lock"));
    std::string error;
    EXPECT_FALSE(DataFolderLock().Take(dir.File("folder"), "sandwell", error));
    EXPECT_EQ(error, "cannot lock the data folder " + dir.File("folder") + " through " + dir.File("folder/lock") +
                         ": it is a symbolic link");
    // Had Take written through the link, this text would have changed.
    EXPECT_EQ(FileText(dir.File("elsewhere")), "keep");
    EXPECT_FALSE(DataFolderLock().Take(dir.File("other"), "sandwell", error));
    EXPECT_NE(error.find("cannot lock the data folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
