/*
 * Runs tables of cases through the converters between text, integers and fixed little-endian
 * fields, and compares exact bytes, values and refusals. The parsers return whether the text was
 * accepted and write the result through a reference; the number tables check that value only on
 * success, but for packed dates and times a refusal must also leave 0. Other tests pass a writer's
 * output to its reader, which ties the two directions to one layout. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "codecs.h"

using namespace ecr;
using namespace std::string_literals;

namespace {

std::string Hex(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        // char may be signed: 0xFF would be -1, and its shifted value would index before the digit
        // string.
        const auto b = static_cast<uint8_t>(c);
        out += "0123456789ABCDEF"[b >> 4];
        out += "0123456789ABCDEF"[b & 0x0F];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- binary fields

TEST(Codecs, IntegersToLittleEndian) {
    EXPECT_EQ(Hex(WordToBin(0x1234)), "3412");
    EXPECT_EQ(Hex(WordToBin2(0xFFFF)), "FFFF");
    EXPECT_EQ(Hex(IntToBin(0x12345678)), "78563412");
    EXPECT_EQ(Hex(IntToBin(-1)), "FFFFFFFF");
    EXPECT_EQ(Hex(IntToBin(INT32_MIN)), "00000080");
    EXPECT_EQ(Hex(Int64ToBin(0x0102030405060708)), "0807060504030201");
    EXPECT_EQ(Hex(Int64ToBin(INT64_MIN)), "0000000000000080");
}

// A value outside 0..2^40-1 is cut without any sign of it: -1 and 1099511627775 give the same five
// FF bytes, and 2^40 gives zeros. The range has to be checked before the call.
TEST(Codecs, Int40KeepsTheLowFiveBytes) {
    struct Case {
        int64_t value;
        const char* hex;
    };
    const Case cases[] = {
        {0, "0000000000"},
        {1, "0100000000"},
        {1099511627775, "FFFFFFFFFF"},  // the largest sum ParseSum accepts
        {1099511627776, "0000000000"},  // 2^40: the sixth byte is dropped
        {0x0102030405, "0504030201"},
        {-1, "FFFFFFFFFF"},
        {-1099511627776, "0000000000"},
        {INT64_MAX, "FFFFFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Int40ToBin(c.value)), c.hex) << c.value;
}

TEST(Codecs, LittleEndianToIntegers) {
    EXPECT_EQ(LeToWord("\x34\x12"s), 0x1234);
    // Two bytes are read and the third is ignored. The s suffix keeps zero bytes in the literals
    // of this test.
    EXPECT_EQ(LeToWord("\xFF\xFF\x01"s), 0xFFFF);
    EXPECT_EQ(LeToInt32("\x78\x56\x34\x12"s), 0x12345678);
    EXPECT_EQ(LeToInt32("\xFF\xFF\xFF\xFF"s), -1);
    EXPECT_EQ(LeToInt32("\x00\x00\x00\x80"s), INT32_MIN);
    EXPECT_EQ(BinToInt64("\x08\x07\x06\x05\x04\x03\x02\x01"s), 0x0102030405060708);
    EXPECT_EQ(BinToInt64("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s), -1);
    EXPECT_EQ(BinToInt64("\x00\x00\x00\x00\x00\x00\x00\x80"s), INT64_MIN);
    EXPECT_EQ(BinToInt64("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F"s), INT64_MAX);
    const uint8_t raw[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(LeToInt32(raw, 4), 0x04030201);
    EXPECT_EQ(LeToWord(raw + 2, 2), 0x0403);
}

TEST(Codecs, ShortBuffersAreNotReadPastTheirEnd) {
    // Missing bytes count as zero and there is no sign extension: three FF bytes read as an int64
    // are 16777215, not -1. A null pointer is accepted with length 0.
    EXPECT_EQ(LeToWord(""s), 0);
    EXPECT_EQ(LeToWord("\x12"s), 0x12);
    EXPECT_EQ(LeToInt32("\x01\x02"s), 0x0201);
    EXPECT_EQ(BinToInt64("\xFF\xFF\xFF"s), 0xFFFFFF);
    EXPECT_EQ(LeToInt32(nullptr, 0), 0);
}

TEST(Codecs, BinaryRoundTrips) {
    const int64_t values[] = {
        0,         1,         -1,        255,       256,           65535,         65536,
        INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 1099511627775, -1099511627776};
    for (int64_t v : values) {
        EXPECT_EQ(BinToInt64(Int64ToBin(v)), v);
        const auto v32 = static_cast<int32_t>(v);
        EXPECT_EQ(LeToInt32(IntToBin(v32)), v32);
        const auto v16 = static_cast<uint16_t>(v);
        EXPECT_EQ(LeToWord(WordToBin(v16)), v16);
    }
    // An int counter: a uint16_t would wrap to 0 after 0xFFFF and the loop would not end.
    for (int v = 0; v <= 0xFFFF; ++v) {
        ASSERT_EQ(LeToWord(WordToBin(static_cast<uint16_t>(v))), v);
    }
}

// ---------------------------------------------------------------- integer parsers

TEST(Codecs, ParseInt) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // The whole text must be one number: a single sign and leading zeros pass; spaces, a second
    // sign or trailing characters do not. Both ends of the 32-bit range are accepted, and one step
    // beyond is refused rather than wrapped.
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+7", true, 7},
        {"007", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"1a", false, 0},
        {"0x10", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 12345;
        EXPECT_EQ(ParseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Only the upper limit of the narrow type is tested. Negatives within 32 bits pass and lose their
// high bits: -226 becomes 256 - 226 = 30 as a byte and 65536 - 226 = 65310 as a word, and -32769
// becomes 32767 as a small. A true result therefore does not mean that the number fitted.
TEST(Codecs, NarrowIntegerParsersKeepTheLowBitsOfNegatives) {
    struct Case {
        const char* text;
        bool byte_ok;
        uint8_t byte;
        bool word_ok;
        uint16_t word;
        bool small_ok;
        int16_t small;
    };
    const Case cases[] = {
        {"0", true, 0, true, 0, true, 0},
        {"255", true, 255, true, 255, true, 255},
        {"256", false, 0, true, 256, true, 256},
        {"-1", true, 255, true, 65535, true, -1},
        {"-226", true, 30, true, 65310, true, -226},
        {"32767", false, 0, true, 32767, true, 32767},
        {"32768", false, 0, true, 32768, false, 0},
        {"-32768", true, 0, true, 32768, true, -32768},
        {"-32769", true, 255, true, 32767, true, 32767},
        {"65535", false, 0, true, 65535, false, 0},
        {"65536", false, 0, false, 0, false, 0},
        {"-2147483648", true, 0, true, 0, true, 0},
        {"x", false, 0, false, 0, false, 0},
        {"", false, 0, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t b = 0;
        uint16_t w = 0;
        int16_t s = 0;
        EXPECT_EQ(ParseByte(c.text, b), c.byte_ok);
        if (c.byte_ok) {
            EXPECT_EQ(b, c.byte);
        }
        EXPECT_EQ(ParseWord(c.text, w), c.word_ok);
        if (c.word_ok) {
            EXPECT_EQ(w, c.word);
        }
        EXPECT_EQ(ParseSmall(c.text, s), c.small_ok);
        if (c.small_ok) {
            EXPECT_EQ(s, c.small);
        }
    }
}

TEST(Codecs, ParseInt64AndParseCode) {
    int64_t v = 5;
    // Empty text counts as 0 here and in ParseCode, while ParseInt refuses it. v starts at 5 to
    // show that the 0 is written.
    EXPECT_TRUE(ParseInt64("", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ParseInt64("9223372036854775807", v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(ParseInt64("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_FALSE(ParseInt64("9223372036854775808", v));
    EXPECT_FALSE(ParseInt64("1.5", v));

    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Codes have an upper limit of 999999 but no lower one at 1, so -5 passes.
    const Case codes[] = {
        {"", true, 0},    {"1", true, 1},           {"999999", true, 999999}, {"1000000", false, 0},
        {"-5", true, -5}, {"2147483648", false, 0}, {"12a", false, 0},
    };
    for (const Case& c : codes) {
        int32_t code = 7;
        EXPECT_EQ(ParseCode(c.text, code), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(code, c.value) << c.text;
        }
    }
}

TEST(Codecs, ParseDept) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t value;
    };
    // The text counts departments from 1 and the value from 0: 1..64 become 0..63. 256 must be
    // refused and not wrap to a small number, and empty text is no department.
    const Case depts[] = {{"1", true, 0}, {"64", true, 63}, {"0", false, 0},   {"65", false, 0},
                          {"", false, 0}, {"-1", false, 0}, {"256", false, 0}, {"a", false, 0}};
    for (const Case& c : depts) {
        uint8_t v = 99;
        EXPECT_EQ(ParseDept(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// ---------------------------------------------------------------- decimal parsers

TEST(Codecs, ParsePrice) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // The result is in hundredths, 12.5 giving 1250. Digits after the second must be zeros: 12.500
    // passes, 12.505 is refused rather than rounded. One side of the separator may be missing, not
    // both. The top is 999999.99, while the bottom is whatever int32_t holds.
    const Case cases[] = {
        {"12.5", true, 1250},
        {"12,50", true, 1250},
        {"12.505", false, 0},
        {"12.500", true, 1250},
        {"0.1", true, 10},
        {"0.01", true, 1},
        {"0.001", false, 0},
        {"999999.99", true, 99999999},
        {"1000000", false, 0},
        {"1000000.00", false, 0},
        {"999999.991", false, 0},
        {"5", true, 500},
        {".5", true, 50},
        {"5.", true, 500},
        {"0", true, 0},
        {"-1.5", true, -150},  // no lower bound, as the register protocol has it
        {"-21474836.48", true, INT32_MIN},
        {"-21474836.49", false, 0},  // does not fit 32 bits
        {"", false, 0},
        {".", false, 0},
        {"1.2.3", false, 0},
        {"1,2.3", false, 0},
        {"1e2", false, 0},
        {"12a", false, 0},
        {" 1", false, 0},
        {"--1", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 4242;
        EXPECT_EQ(ParsePrice(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Codecs, ParseRateSumQty) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    const Case rates[] = {
        {"20", true, 2000},        {"99.99", true, 9999}, {"100", false, 0}, {"0,07", true, 7},
        {"-327.68", true, -32768}, {"-327.69", false, 0}, {"", false, 0},    {"7.005", false, 0},
    };
    for (const Case& c : rates) {
        int16_t v = 1;
        EXPECT_EQ(ParseRate(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // The top is 2^40 - 1 hundredths, the largest value five bytes hold; the bottom is that of
    // int64_t.
    const Case sums[] = {
        {"10995116277.75", true, 1099511627775},
        {"10995116277.76", false, 0},
        {"10995116278", false, 0},
        {"0.05", true, 5},
        {"-92233720368547758.08", true, INT64_MIN},
        {"-92233720368547758.09", false, 0},
        {"", false, 0},
        {"1.234", false, 0},
    };
    for (const Case& c : sums) {
        int64_t v = 1;
        EXPECT_EQ(ParseSum(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // Quantities are in thousandths, so 1.5 gives 1500, and a fourth digit must be zero. Empty
    // text is 0, unlike for rates and sums.
    const Case qtys[] = {
        {"", true, 0},
        {"1.5", true, 1500},
        {"1,234", true, 1234},
        {"1.2345", false, 0},
        {"1.2340", true, 1234},
        {"2147483.647", true, INT32_MAX},
        {"2147483.648", false, 0},
        {"-2147483.648", true, INT32_MIN},
        {"-2147483.649", false, 0},
        {"0.001", true, 1},
        {"x", false, 0},
    };
    for (const Case& c : qtys) {
        int32_t v = 1;
        EXPECT_EQ(ParseQty(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Codecs, DecimalParsersReadBackTheirOwnFormatting) {
    const int64_t sums[] = {0, 1, 5, 99, 100, 1250, -1, -105, 99999999, 1099511627775};
    for (int64_t s : sums) {
        int64_t v = -7;
        EXPECT_TRUE(ParseSum(SumToStr(s), v)) << s;
        EXPECT_EQ(v, s);
    }
    for (int32_t q : {0, 1, 999, 1000, 1500, -1, INT32_MAX, INT32_MIN}) {
        int32_t v = -7;
        EXPECT_TRUE(ParseQty(QtyToStr(q), v)) << q;
        EXPECT_EQ(v, q);
    }
}

// ---------------------------------------------------------------- numbers to text

TEST(Codecs, SumToStrAndQtyToStrAreExact) {
    struct Case {
        int64_t value;
        const char* sum;
        const char* qty;
    };
    // The same integer is read as hundredths and as thousandths. -5 needs its sign written
    // separately, as -5 / 100 is 0. INT64_MIN has no positive counterpart in int64_t, so flipping
    // its sign before taking the digits would overflow.
    const Case cases[] = {
        {0, "0.00", "0.000"},
        {1, "0.01", "0.001"},
        {-5, "-0.05", "-0.005"},
        {1250, "12.50", "1.250"},
        {1500, "15.00", "1.500"},
        {-123456, "-1234.56", "-123.456"},
        {1099511627775, "10995116277.75", "1099511627.775"},
        // Beyond 15 significant digits, where floating point would round.
        {INT64_MAX, "92233720368547758.07", "9223372036854775.807"},
        {INT64_MIN, "-92233720368547758.08", "-9223372036854775.808"},
        {123456789012345678, "1234567890123456.78", "123456789012345.678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SumToStr(c.value), c.sum);
        EXPECT_EQ(QtyToStr(c.value), c.qty);
    }
}

TEST(Codecs, IntToStrZAndPadZeroLeft) {
    struct Case {
        uint32_t value;
        int width;
        const char* text;
    };
    // The width is a minimum, and 0 or a negative one adds nothing. 4294967295 shows that the
    // value is taken as unsigned; as an int32_t it would be -1.
    const Case cases[] = {
        {7, 2, "07"},
        {0, 2, "00"},
        {123, 2, "123"},  // a wider value keeps its digits
        {123, 3, "123"},
        {5, 4, "0005"},
        {0, 0, "0"},
        {0, 1, "0"},
        {42, -3, "42"},
        {4294967295u, 12, "004294967295"},
        {4294967295u, 1, "4294967295"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntToStrZ(c.value, c.width), c.text) << c.value;

    EXPECT_EQ(PadZeroLeft("12", 4), "0012");
    EXPECT_EQ(PadZeroLeft("12345", 4), "12345");
    EXPECT_EQ(PadZeroLeft("", 2), "00");
    EXPECT_EQ(PadZeroLeft("ab", 0), "ab");
}

// ---------------------------------------------------------------- packed date and time

TEST(Codecs, PackedDateToText) {
    struct Case {
        uint16_t packed;
        const char* text;
    };
    // The number is (year - 2000) * 372 + (month - 1) * 31 + day - 1, with 31 slots for each
    // month. 4712 is 12 * 372 + 8 * 31, so 01.09.2012; 65535 is 176 * 372 + 2 * 31 + 1, so
    // 02.03.2176.
    const Case cases[] = {
        {0, "01.01.2000"},
        {4712, "01.09.2012"},
        {30, "31.01.2000"},
        {31, "01.02.2000"},
        {371, "31.12.2000"},
        {372, "01.01.2001"},
        {372 * 99 + 371, "31.12.2099"},
        {372 * 100, "01.01.2100"},  // years from 2100 show as they are
        {372 * 176, "01.01.2176"},
        {65535, "02.03.2176"},  // the last value the field holds
    };
    for (const Case& c : cases) EXPECT_EQ(PackDateToStr(c.packed), c.text) << c.packed;
    EXPECT_EQ(PackDateToStr(4712, '/'), "01/09/2012");
}

TEST(Codecs, TextToPackedDate) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t packed;
    };
    // Leading zeros may be left out, but there must be three parts and the day must exist in its
    // month. 29.02.2024 is 24 * 372 + 31 + 28 = 8987.
    const Case cases[] = {
        {"01.09.2012", true, 4712},  {"1.9.2012", true, 4712},
        {"01.01.2000", true, 0},     {"31.12.2099", true, 372 * 99 + 371},
        {"01.01.2100", true, 37200}, {"29.02.2024", true, 372 * 24 + 31 + 28},
        {"02.03.2176", true, 65535}, {"05.03.2176", false, 0},  // one day past the 16-bit field
        {"01.01.2177", false, 0},    {"31.12.1999", false, 0},  // before the register's epoch
        {"00.01.2012", false, 0},    {"32.01.2012", false, 0},
        {"31.04.2012", false, 0},    {"29.02.2023", false, 0},
        {"29.02.2100", false, 0},  // not a leap year
        {"01.00.2012", false, 0},    {"01.13.2012", false, 0},
        {"-1.01.2012", false, 0},    {"01.01.99999999999", false, 0},
        {"01.01", false, 0},         {"01.01.2012.", false, 0},
        {"01..2012", false, 0},      {"", false, 0},
        {"aa.01.2012", false, 0},  // a bad part is a failure, not an exception
        {"01.01.20x2", false, 0},    {"01/01/2012", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint16_t p = 777;
        EXPECT_EQ(StrToPackDate(c.text, p), c.ok);
        // A refusal overwrites p with 0, which is also 01.01.2000, so a caller has to look at the
        // returned bool.
        EXPECT_EQ(p, c.ok ? c.packed : 0);
    }
    uint16_t p = 0;
    EXPECT_TRUE(StrToPackDate("01/09/2012", p, '/'));
    EXPECT_EQ(p, 4712);
}

TEST(Codecs, EveryCalendarDateRoundTrips) {
    int count = 0;
    // Goes through each 16-bit value. Slot 59 is 29.02.2000 and comes back; slot 60 stands for
    // 30.02.2000 and is refused.
    for (int packed = 0; packed <= 0xFFFF; ++packed) {
        const std::string text = PackDateToStr(static_cast<uint16_t>(packed));
        uint16_t back = 0;
        // Slots of the packed form that are no calendar date (31.02, 30.02, ...) are refused.
        if (StrToPackDate(text, back)) {
            ASSERT_EQ(back, packed) << text;
            ++count;
        }
    }
    // 01.01.2000 .. 02.03.2176
    EXPECT_EQ(count, 64345);
}

TEST(Codecs, PackedTime) {
    struct Case {
        uint16_t packed;
        const char* text;
    };
    // The unit is two seconds: hours * 1800 + minutes * 30 + seconds / 2. The formatter does not
    // wrap at midnight, so 65535, or 131070 seconds, prints as 36:24:30.
    const Case to_text[] = {
        {0, "00:00:00"},     {1, "00:00:02"},     {30, "00:01:00"},
        {43199, "23:59:58"}, {43200, "24:00:00"}, {65535, "36:24:30"},
    };
    for (const Case& c : to_text) EXPECT_EQ(PackTimeToStr(c.packed), c.text) << c.packed;
    EXPECT_EQ(PackTimeToStr(1800, '.'), "01.00.00");

    struct Parse {
        const char* text;
        bool ok;
        uint16_t packed;
    };
    // An odd second is rounded down, so 23:59:59 gives 43199, which prints as 23:59:58. Hours stop
    // at 23 here, although the formatter can print 24 and more.
    const Parse parse[] = {
        {"00:00:00", true, 0},
        {"00:00:01", true, 0},
        {"00:00:03", true, 1},
        {"12:00:00", true, 21600},
        {"23:59:59", true, 43199},
        {"1:2:3", true, 1861},
        {"24:00:00", false, 0},
        {"12:60:00", false, 0},
        {"12:00:60", false, 0},
        {"-1:00:00", false, 0},
        {"12:00", false, 0},
        {"12:00:00:00", false, 0},
        {"", false, 0},
        {"12:00:00 PM", false, 0},
        {"ab:00:00", false, 0},
        {"12::00", false, 0},
    };
    for (const Parse& c : parse) {
        SCOPED_TRACE(c.text);
        uint16_t p = 777;
        EXPECT_EQ(StrToPackTime(c.text, p), c.ok);
        EXPECT_EQ(p, c.ok ? c.packed : 0);
        EXPECT_EQ(StrToPackTime(c.text), c.ok ? std::to_string(c.packed) : "0");
    }
    for (int packed = 0; packed < 43200; ++packed) {
        uint16_t back = 0;
        ASSERT_TRUE(StrToPackTime(PackTimeToStr(static_cast<uint16_t>(packed)), back));
        ASSERT_EQ(back, packed);
    }
}

// ---------------------------------------------------------------- byte fields

TEST(Codecs, FixedFields) {
    struct Case {
        size_t n;
        std::string text;
        std::string field;
    };
    // The field is exactly n bytes: longer text is cut and shorter text is filled with zero bytes.
    // A width of 0 succeeds with an empty field.
    const Case cases[] = {
        {4, "AB", "AB\0\0"s},  {4, "ABCDE", "ABCD"}, {4, "ABCD", "ABCD"}, {1, "\xC0\xFF"s, "\xC0"s},
        {3, "\0A"s, "\0A\0"s},  // bytes are copied as they are, zeros included
        {0, "A", ""},
    };
    for (const Case& c : cases) {
        std::string f = "stale";
        EXPECT_TRUE(FixField(c.n, c.text, f));
        EXPECT_EQ(f, c.field);
    }
    std::string f;
    // Empty text is refused even though filling could have made a field of zeros.
    EXPECT_FALSE(FixField(4, "", f));

    size_t used = 99;
    EXPECT_TRUE(FixFieldW(4, "ABCDEF", f, used));
    EXPECT_EQ(f, "ABCD");
    EXPECT_EQ(used, 4u);
    EXPECT_TRUE(FixFieldW(4, "AB", f, used));
    EXPECT_EQ(f, "AB");
    EXPECT_EQ(used, 2u);
    EXPECT_FALSE(FixFieldW(4, "", f, used));

    // Empty text is accepted here and becomes one zero byte, with used 1, not a field of four.
    EXPECT_TRUE(FixFieldDef(4, "", f, used));
    EXPECT_EQ(f, "\0"s);
    EXPECT_EQ(used, 1u);
    EXPECT_TRUE(FixFieldDef(2, "XYZ", f, used));
    EXPECT_EQ(f, "XY");
    EXPECT_EQ(used, 2u);
}

TEST(Codecs, NameFields) {
    // The result has 48 or 16 bytes whatever goes in. Empty text becomes a space before the zeros,
    // so the field does not begin with a zero byte.
    EXPECT_EQ(StrToName48(""), " " + std::string(47, '\0'));
    EXPECT_EQ(StrToField16(""), " " + std::string(15, '\0'));
    EXPECT_EQ(StrToField16("Tax"), "Tax" + std::string(13, '\0'));
    EXPECT_EQ(StrToField16(std::string(20, 'x')), std::string(16, 'x'));
    EXPECT_EQ(StrToName48(std::string(48, 'y')), std::string(48, 'y'));
    EXPECT_EQ(StrToName48(std::string(60, '\xEF')), std::string(48, '\xEF'));
    EXPECT_EQ(StrToName48("\xCC\xEE\xEB\xEE\xEA\xEE"),
              "\xCC\xEE\xEB\xEE\xEA\xEE" + std::string(42, '\0'));
}

// ---------------------------------------------------------------- texts

TEST(Codecs, NormSpaces) {
    struct Case {
        std::string in, out;
    };
    // Control bytes such as 0x01 and 0x1F, zero included, act as spaces: runs shrink to one and
    // those at the ends go. 0x7F and 0xA0 stay. The split literal keeps c, a hex digit, out of the
    // \x1F escape.
    const Case cases[] = {
        {"  a\t b ", "a b"},
        {"", ""},
        {"   ", ""},
        {"a", "a"},
        {"a\r\n\x01 b\x1F"
         "c",
         "a b c"},
        {"\0a\0"s, "a"},
        {"\xA0x\xA0"s, "\xA0x\xA0"s},  // no-break space (0xA0) is a character here
        {"\x7F", "\x7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormSpaces(c.in), c.out);
}

TEST(Codecs, SplitSep) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> fields;
    };
    // A separator inside quotes does not split, and the quotes, doubled ones too, stay in the
    // field. An unclosed quote runs to the end of the text. A trailing separator adds an empty
    // last field, and empty text is one empty field.
    const Case cases[] = {
        {u"", {u""}},
        {u"a", {u"a"}},
        {u"a;b", {u"a", u"b"}},
        {u"a;;b;", {u"a", u"", u"b", u""}},
        {u"\"x;y\";z", {u"\"x;y\"", u"z"}},
        {u"\"a\"\"b;c\";d", {u"\"a\"\"b;c\"", u"d"}},
        {u"\"open;end", {u"\"open;end"}},
        {u"Ціна;Кількість", {u"Ціна", u"Кількість"}},
    };
    for (const Case& c : cases) {
        const TSepRec r = SplitSep(c.text, u';');
        ASSERT_EQ(r.Max, static_cast<int32_t>(c.fields.size()));
        ASSERT_EQ(r.Rec.size(), c.fields.size() + 1);
        const std::string count = std::to_string(c.fields.size());
        // Rec[0] holds the count as text and the fields start at 1, so Rec is one longer than Max.
        // The sizes are asserted first because the loop below indexes by them.
        EXPECT_EQ(r.Rec[0], std::u16string(count.begin(), count.end()));
        for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(r.Rec[i + 1], c.fields[i]);
    }
    const TSepRec tabs = SplitSep(u"a\tb", u'\t');
    EXPECT_EQ(tabs.Max, 2);
}

// The command line's escapes: each hit once, left to right, never a replaced part again.
TEST(Codecs, ReplaceAll) {
    struct Case {
        std::string in, from, to, out;
    };
    // The scan goes on after the inserted text: ### gives ;# and replacing ; by ;; ends instead of
    // matching itself again. An empty from changes nothing, where a plain search would hit at each
    // position.
    for (const Case& c :
         {Case{"a\\;b\\;", "\\;", "##", "a##b##"}, Case{"####", "##", ";", ";;"},
          Case{"###", "##", ";", ";#"}, Case{"a;b", ";", ";;", "a;;b"},
          Case{"none", "x", "y", "none"}, Case{"", ";", "##", ""}, Case{"keep", "", "x", "keep"}}) {
        std::string s = c.in;
        ecr::ReplaceAll(s, c.from, c.to);
        EXPECT_EQ(s, c.out) << c.in;
    }
    // A long line of hits in one pass.
    std::string line(200000, '#');
    ecr::ReplaceAll(line, "##", ";");
    EXPECT_EQ(line, std::string(100000, ';'));
}
