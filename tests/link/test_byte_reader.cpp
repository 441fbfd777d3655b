// The bounds-checked reader of byte images that the report files and goods viewers share.
#include "byte_reader.h"

#include <gtest/gtest.h>

#include <string>

using ecr::ByteReader;

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
    // The literal is split because a and b are hex digits and would join the \x80 escape; the
    // length keeps the zero bytes.
    const std::string b(
        "\x01\xE8\x07\xFE\xFF\xFF\xFF\x2A\0\0\0\0\0\0\x80"
        "ab",
        17);
    ByteReader r(b);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.u16(), 2024);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.i64(), static_cast<std::int64_t>(0x800000000000002AULL));
    EXPECT_EQ(r.bytes(2), "ab");
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteReader, AReadPastTheEndThrowsAndMovesNothing) {
    const std::string b("\x01\x02\x03", 3);
    ByteReader r(b);
    r.skip(1);
    try {
        // Two bytes are left and four are wanted. The position stays at 1, so u16 below still
        // reads 02 03 as 0x0302. Seeking to the end, 3, is allowed; 4 is not.
        r.i32();
        FAIL() << "read past the end";
    } catch (const ByteReader::Truncated& e) {
        EXPECT_EQ(e.at(), 1u);
        EXPECT_EQ(e.wanted(), 4u);
    }
    EXPECT_EQ(r.pos(), 1u);
    EXPECT_EQ(r.u16(), 0x0302);
    EXPECT_THROW(r.u8(), ByteReader::Truncated);
    EXPECT_THROW(r.seek(4), ByteReader::Truncated);
    r.seek(3);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.bytes(0), "");
}

TEST(ByteReader, ARecordReaderEndsAtItsRecord) {
    const std::string b("\x05\0\0\0\x09\0\0\0", 8);
    ByteReader r(b);
    // sub also moves r past the four bytes, so r goes on with 9, while rec stops at its own end
    // although r has more.
    ByteReader rec = r.sub(4);
    EXPECT_EQ(rec.i32(), 5);
    EXPECT_THROW(rec.u8(), ByteReader::Truncated);
    EXPECT_EQ(r.i32(), 9);
    EXPECT_THROW(r.sub(1), ByteReader::Truncated);
}

TEST(ByteReader, RestTakesAShortLastRecordAsFarAsItGoes) {
    const std::string b("abcdefg", 7);
    ByteReader r(b);
    EXPECT_EQ(r.rest(3), "abc");
    EXPECT_EQ(r.rest(3), "def");
    // Asked for three with one byte left, rest gives that one.
    EXPECT_EQ(r.rest(3), "g");
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.rest(3), "");
}
