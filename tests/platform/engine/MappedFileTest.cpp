/*
 * Maps small files from a temporary folder and checks the size limit, the reason given for each
 * refusal, and that a mapping outlives a move and the replacement of its file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/engine/MappedFile.h"

namespace engine {
namespace {

TEST(MappedFile, MapsABoundedRegularFileAndRefusesTheRest) {
    enginetest::TempDir dir;
    std::ofstream(dir.File("font")) << "glyphs";
    std::ofstream(dir.File("empty")) << "";
    // A blocking open of a FIFO for reading waits for a writer, and none comes here, so such an
    // open would hang the test.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // The limit is inclusive: the six bytes of font pass with 6 and fail with 5.
    const struct {
        const char* name;
        size_t max;
        const char* why;  // nullptr: mapped
    } cases[] = {
        {"font", 6, nullptr},
        {"font", 5, "is larger than 5 bytes"},
        {"empty", 100, "is empty"},
        {"fifo", 100, "is not a regular file"},
        {"folder", 100, "is not a regular file"},
        {"missing", 100, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        MappedFile file(dir.File(c.name), c.max, &why);
        EXPECT_EQ(why, c.why ? c.why : "");
        if (c.why) {
            EXPECT_TRUE(file.empty());
            continue;
        }
        ASSERT_EQ(file.size(), 6u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), "glyphs");
        // Moved, the mapping goes with it; a file replaced by a rename stays as it was mapped.
        MappedFile kept = std::move(file);
        EXPECT_TRUE(file.empty());
        // The replacement is six bytes long too, so only the content can tell the files apart, and
        // the next case still finds font larger than 5 bytes.
        std::ofstream(dir.File("new")) << "other!";
        // The rename gives the name to a new file, while the old one lives on as long as it is
        // mapped.
        std::filesystem::rename(dir.File("new"), dir.File(c.name));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data()), kept.size()), "glyphs");
    }
}

}  // namespace
}  // namespace engine
