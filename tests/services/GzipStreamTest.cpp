// gzip round trips and the refusals of the daily level's transport.
#include <gtest/gtest.h>

#include "services/GzipStream.h"

namespace {

// Repeatable test bytes: 37 and 251 share no factor, so the values run through 0 to 250 in a mixed
// order and repeat only after 251 bytes; byte 7 is 259 % 251 = 8.
std::vector<uint8_t> Level(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 37 % 251);
    return bytes;
}

TEST(GzipStream, RoundTripUpToTheLimitExactly) {
    const std::vector<uint8_t> level = Level(9960);
    const auto gz = GzipStream::Compress(level);
    ASSERT_TRUE(gz.ok()) << gz.error;
    ASSERT_GE(gz.bytes.size(), 2u);
    EXPECT_EQ(gz.bytes[0], 0x1F);  // a gzip member, not a bare zlib stream
    EXPECT_EQ(gz.bytes[1], 0x8B);
    // The limit equals the level's size, so exactly 9960 bytes must pass; 9961 are refused in the
    // next test.
    const auto back = GzipStream::Decompress(gz.bytes, level.size());
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.bytes, level);
}

TEST(GzipStream, RefusesOversizedTruncatedAndForeignStreams) {
    // A million zeros shrink to a small stream, so the size of the input gives no warning and the
    // limit must act on the bytes that come out.
    const auto bomb = GzipStream::Compress(std::vector<uint8_t>(1'000'000, 0));
    ASSERT_TRUE(bomb.ok());
    EXPECT_EQ(GzipStream::Decompress(bomb.bytes, 9960).error,
              "the gzip stream holds more than 9960 bytes");
    EXPECT_EQ(GzipStream::Decompress(GzipStream::Compress(Level(9961)).bytes, 9960).error,
              "the gzip stream holds more than 9960 bytes");

    std::vector<uint8_t> truncated = GzipStream::Compress(Level(500)).bytes;
    // A gzip member ends with a 4-byte checksum and a 4-byte length; dropping the length leaves
    // the packed data whole, yet the stream counts as cut short.
    truncated.resize(truncated.size() - 4);
    EXPECT_EQ(GzipStream::Decompress(truncated, 9960).error, "the gzip stream ends early");

    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
    EXPECT_NE(GzipStream::Decompress(text, 9960).error.find("not a gzip stream"),
              std::string::npos);
    EXPECT_NE(GzipStream::Decompress({}, 9960).error.find("not a gzip stream"), std::string::npos);

    // One member and nothing after it: what the compressor writes.
    std::vector<uint8_t> two = GzipStream::Compress(Level(40)).bytes;
    const std::vector<uint8_t> second = GzipStream::Compress(Level(40)).bytes;
    two.insert(two.end(), second.begin(), second.end());
    EXPECT_EQ(GzipStream::Decompress(two, 9960).error,
              "the gzip stream is followed by " + std::to_string(second.size()) + " more bytes");
    std::vector<uint8_t> trailing = GzipStream::Compress(Level(40)).bytes;
    trailing.push_back(0);
    EXPECT_EQ(GzipStream::Decompress(trailing, 9960).error,
              "the gzip stream is followed by 1 more byte");
}

}  // namespace
