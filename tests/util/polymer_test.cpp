/*
 * Tests CPolymer, a set of items with one-byte keys packed into a buffer owned by the caller. The
 * buffer starts with a count byte, followed by index entries of a key and a four-byte
 * little-endian length, then the values in index order without gaps. The index has room for a
 * multiple of four entries and at least four, which explains the 21 and 41 in the expected sizes.
 * Create formats a buffer when the used length is 0 and otherwise attaches to the contents after
 * checking them. Many cases compare raw bytes, so they fix the layout as well as the results.
 */
#include "Polymer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Holds the buffer and the polymer working in it. The polymer keeps using the buffer's address, so
// m_buf must not be resized while m_poly is still to read or write items.
class PolymerTest : public ::testing::Test {
protected:
    void Format(std::size_t capacity) {
        m_buf.assign(capacity, 0xEE);
        // A used length of 0 asks for a fresh, empty polymer.
        ASSERT_EQ(1, m_poly.Create(m_buf.data(), Cap(), 0));
    }
    unsigned long Cap() const { return static_cast<unsigned long>(m_buf.size()); }
    // The value is first copied to m_value, so the source passed to SetData lies outside the
    // polymer's buffer, as SetData demands.
    int Set(unsigned char key, const std::string& value, tagPOLYMERINFO* info = nullptr) {
        m_value = B(value);
        return m_poly.SetData(key, m_value.data(), static_cast<unsigned long>(m_value.size()),
                              info);
    }
    std::string Get(unsigned char key) {
        unsigned char* p = m_poly.GetDataAddr(key);
        unsigned long n = m_poly.GetDataLength(key);
        // An empty item has an address and length 0 and gives an empty string, so it can be told
        // from a missing key.
        if (!p || n == 0xFFFFFFFFul) return "<absent>";
        return std::string(reinterpret_cast<char*>(p), n);
    }
    Bytes Used() const { return Bytes(m_buf.begin(), m_buf.begin() + m_poly.GetUsedLength()); }

    Bytes m_buf;
    Bytes m_value;
    CPolymer m_poly;
};

// 21 is the count byte and four index entries: 1 + 4 * 5. A buffer of 20 is refused, and so is a
// used length of 21 in a capacity of 20.
TEST_F(PolymerTest, FormatNeedsTwentyOneBytes) {
    Format(21);
    EXPECT_EQ(21u, m_poly.GetUsedLength());
    EXPECT_EQ(Bytes(21, 0), m_buf);
    Bytes small(20, 0xEE);
    CPolymer p;
    EXPECT_EQ(0, p.Create(small.data(), 20, 0));
    EXPECT_EQ(Bytes(20, 0), small);  // cleared before the size test
    EXPECT_EQ(0, p.IsDataExist(0));
    EXPECT_EQ(0, p.Create(small.data(), 20, 21));
}

// Entries stand in the order of insertion, not sorted by key: 7, 9, 3, then one empty entry. The
// values begin at 21, and the empty item 9 adds no bytes between "ab" and "xyz".
TEST_F(PolymerTest, LayoutIsByteExact) {
    Format(64);
    ASSERT_EQ(1, Set(7, "ab"));
    ASSERT_EQ(1, Set(9, ""));
    ASSERT_EQ(1, Set(3, "xyz"));
    Bytes expected = {3, 7, 2, 0, 0, 0, 9, 0, 0,   0,   0,   3,   3,
                      0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'x', 'y', 'z'};
    EXPECT_EQ(expected, Used());
    EXPECT_EQ("", Get(9));
    EXPECT_EQ("xyz", Get(3));
}

TEST_F(PolymerTest, IndexGrowsAndShrinksByBlocksOfFour) {
    Format(128);
    for (unsigned char k = 1; k <= 4; ++k) ASSERT_EQ(1, Set(k, std::string(1, 'a' + k)));
    EXPECT_EQ(21u + 4, m_poly.GetUsedLength());
    Bytes four = Used();
    // The fifth item needs a second block of four entries, so the index grows by 20 bytes and the
    // values move from offset 21 to 41.
    ASSERT_EQ(1, Set(5, "f"));
    EXPECT_EQ(41u + 5, m_poly.GetUsedLength());
    Bytes five = Used();
    EXPECT_EQ(Bytes(four.begin() + 21, four.end()), Bytes(five.begin() + 41, five.end() - 1));
    EXPECT_EQ(Bytes(15, 0), Bytes(five.begin() + 26, five.begin() + 41));  // empty entries
    for (unsigned char k = 1; k <= 5; ++k) EXPECT_EQ(std::string(1, 'a' + k), Get(k));
    // Deleting it takes the block away again and gives exactly the bytes from before.
    ASSERT_EQ(1, m_poly.DelData(5));
    EXPECT_EQ(four, Used());
    EXPECT_EQ(0, m_poly.DelData(5));
}

// Values of different lengths show whether the right bytes were closed up. What remains is an
// index of 21 bytes and the values of keys 3 to 6, and a second polymer can attach to it.
TEST_F(PolymerTest, DeleteFromTheMiddleKeepsOrder) {
    Format(128);
    for (unsigned char k = 1; k <= 6; ++k) ASSERT_EQ(1, Set(k, std::string(k, 'a' + k)));
    ASSERT_EQ(1, m_poly.DelData(2));
    ASSERT_EQ(1, m_poly.DelData(1));  // five to four items: the index shrinks
    EXPECT_EQ(21u + 3 + 4 + 5 + 6, m_poly.GetUsedLength());
    EXPECT_EQ("<absent>", Get(1));
    for (unsigned char k = 3; k <= 6; ++k) EXPECT_EQ(std::string(k, 'a' + k), Get(k));
    CPolymer again;
    EXPECT_EQ(1, again.Create(m_buf.data(), Cap(), m_poly.GetUsedLength()));
}

TEST_F(PolymerTest, AttachFindsTheSameItemsAndChecksLengths) {
    Format(100);
    ASSERT_EQ(1, Set(1, "one"));
    ASSERT_EQ(1, Set(200, "two!"));
    unsigned long used = m_poly.GetUsedLength();
    CPolymer other;
    ASSERT_EQ(1, other.Create(m_buf.data(), Cap(), used));
    EXPECT_EQ(4u, other.GetDataLength(200));
    unsigned char out[8];
    EXPECT_EQ(3u, other.GetData(1, out, sizeof out));
    EXPECT_EQ(0, std::memcmp(out, "one", 3));
    // The used length must equal the index plus the sum of the item lengths, here 21 + 3 + 4 = 28,
    // and it must fit the capacity; 27 breaks one or the other.
    EXPECT_EQ(0, other.Create(m_buf.data(), Cap(), used - 1));
    EXPECT_EQ(0, other.Create(m_buf.data(), used - 1, used));
    for (std::size_t byte = 2; byte <= 5; ++byte) {  // each byte of the first length
        Bytes copy = m_buf;
        // One flipped bit in any of the four length bytes changes the sum, so Create fails and
        // leaves the polymer without items.
        copy[byte] ^= 0x01;
        CPolymer bad;
        EXPECT_EQ(0, bad.Create(copy.data(), Cap(), used)) << byte;
        EXPECT_EQ(0, bad.IsDataExist(1));
    }
}

struct HostileCase {
    const char* what;
    Bytes bytes;
};

// Create has to reject these contents before following a length out of the buffer, and must leave
// the bytes unchanged.
TEST_F(PolymerTest, HostileBuffersFailToAttach) {
    const HostileCase cases[] = {
        {"count over 252",
         [] {
             Bytes b(2000, 0);
             // 253 entries would take 1 + 5 * 256 = 1281 bytes and fit into the 2000, so it is the
             // limit on the count that rejects this one.
             b[0] = 253;
             return b;
         }()},
        {"index past the used length",
         [] {
             Bytes b(30, 0);
             // Five items need an index of 41 bytes, and there are 30.
             b[0] = 5;
             return b;
         }()},
        {"length past the buffer",
         [] {
             Bytes b(21, 0);
             b[0] = 1;
             b[2] = 0xFF;
             b[5] = 0xFF;
             return b;
         }()},
        {"lengths that wrap",
         [] {
             Bytes b(31, 0);
             b[0] = 2;
             // 0xFFFFFFFF + 11 is 10 in 32 bits, and 21 + 10 is exactly the size of 31, so a sum
             // that wraps would accept these lengths.
             b[2] = 0xFF, b[3] = 0xFF, b[4] = 0xFF, b[5] = 0xFF;
             b[7] = 11;
             return b;
         }()},
        {"too short for the index", Bytes(5, 0)},
    };
    for (const HostileCase& c : cases) {
        Bytes b = c.bytes;
        CPolymer p;
        EXPECT_EQ(0, p.Create(b.data(), static_cast<unsigned long>(b.size()),
                              static_cast<unsigned long>(b.size())))
            << c.what;
        EXPECT_EQ(c.bytes, b) << c.what;
    }
}

// The contents are checked again by the operations, not just by Create. A count of 200 claims 1 +
// 5 * 200 = 1001 index bytes where 24 are in use. Once the right bytes are back the polymer works
// again, so a failure leaves no lasting mark.
TEST_F(PolymerTest, ABufferChangedBehindThePolymerFailsEveryOperation) {
    Format(64);
    ASSERT_EQ(1, Set(1, "abc"));
    m_buf[0] = 200;  // count now claims an index far past the used bytes
    unsigned char out[4];
    EXPECT_EQ(0, m_poly.IsDataExist(1));
    EXPECT_EQ(nullptr, m_poly.GetDataAddr(1));
    EXPECT_EQ(0xFFFFFFFFul, m_poly.GetDataLength(1));
    EXPECT_EQ(0xFFFFFFFFul, m_poly.GetData(1, out, sizeof out));
    EXPECT_EQ(0, Set(2, "x"));
    EXPECT_EQ(0, m_poly.DelData(1));
    m_buf[0] = 1;
    m_buf[2] = 60;  // the item's length now passes the used bytes
    EXPECT_EQ(0, m_poly.IsDataExist(1));
    EXPECT_EQ(0, Set(1, "longer"));
    m_buf[2] = 3;
    EXPECT_EQ("abc", Get(1));
}

// The used length goes from 27 to 31 as item 2 grows from 3 to 7 bytes, with item 3 moved along
// behind it. A replacement that does not fit leaves the whole buffer as it was; one that fills it
// to the last byte succeeds.
TEST_F(PolymerTest, ReplaceInPlaceKeepsTheOthers) {
    Format(40);
    ASSERT_EQ(1, Set(1, "aa"));
    ASSERT_EQ(1, Set(2, "bbb"));
    ASSERT_EQ(1, Set(3, "c"));
    ASSERT_EQ(1, Set(2, "BBBBBBB"));
    EXPECT_EQ("aa", Get(1));
    EXPECT_EQ("BBBBBBB", Get(2));
    EXPECT_EQ("c", Get(3));
    EXPECT_EQ(31u, m_poly.GetUsedLength());
    Bytes before = m_buf;
    EXPECT_EQ(0, Set(2, std::string(17, 'X')));  // 31 - 7 + 17 > 40
    EXPECT_EQ(before, m_buf);
    ASSERT_EQ(1, Set(2, std::string(16, 'X')));
    EXPECT_EQ(40u, m_poly.GetUsedLength());
    ASSERT_EQ(1, Set(2, ""));
    EXPECT_EQ("aa", Get(1));
    EXPECT_EQ("c", Get(3));
    EXPECT_EQ(24u, m_poly.GetUsedLength());
    // The index entry keeps its place.
    EXPECT_EQ(2, m_buf[6]);
}

// With four items 25 of 47 bytes are used. A fifth costs 20 for the index and its own length: 2
// bytes make exactly 47, 3 make 48 and are refused with nothing changed.
TEST_F(PolymerTest, NewItemNeedsRoomForItselfAndAGrownIndex) {
    Format(21 + 4 + 20 + 2);
    for (unsigned char k = 1; k <= 4; ++k) ASSERT_EQ(1, Set(k, "x"));
    Bytes before = m_buf;
    EXPECT_EQ(0, Set(5, "yyy"));
    EXPECT_EQ(before, m_buf);
    EXPECT_EQ(1, Set(5, "yy"));
    EXPECT_EQ(Cap(), m_poly.GetUsedLength());
}

// The greatest length is the free room plus what the item already has: 50 - 25 + 4 = 29. The info
// also points to a used length, which reads 25 after the call.
TEST_F(PolymerTest, AddedItemFillsTheInfo) {
    Format(50);
    tagPOLYMERINFO info = {};
    ASSERT_EQ(1, Set(4, "abcd", &info));
    EXPECT_EQ(m_poly.GetDataAddr(4), info.m_pItemData);
    EXPECT_EQ(4u, info.m_dwItemLength);
    EXPECT_EQ(50u - 25 + 4, info.m_dwItemMaxLength);
    ASSERT_NE(nullptr, info.m_pdwUsedLength);
    EXPECT_EQ(25u, *info.m_pdwUsedLength);
    tagPOLYMERINFO untouched = {};
    ASSERT_EQ(1, Set(4, "e", &untouched));  // replacing does not fill it
    EXPECT_EQ(nullptr, untouched.m_pItemData);
}

// The second argument limits the stored size including the NUL, with 0 for no limit, so 3 stores
// "he" and its NUL. The last one is the text's length, or -1 to measure up to its NUL. The
// expected strings are built with a length so that the NUL is compared too.
TEST_F(PolymerTest, SetStringAlwaysEndsInANulOfItsOwn) {
    Format(80);
    ASSERT_EQ(1, m_poly.SetString(1, 0, "hello", -1));
    EXPECT_EQ(std::string("hello\0", 6), Get(1));
    ASSERT_EQ(1, m_poly.SetString(2, 3, "hello", -1));
    EXPECT_EQ(std::string("he\0", 3), Get(2));
    ASSERT_EQ(1, m_poly.SetString(3, 10, "hello", 5));
    EXPECT_EQ(std::string("hello\0", 6), Get(3));
    // A text given by its length need not be terminated, and is not read past it.
    std::vector<char> unterminated = {'a', 'b', 'c'};
    ASSERT_EQ(1, m_poly.SetString(4, 0, unterminated.data(), 3));
    EXPECT_EQ(std::string("abc\0", 4), Get(4));
    ASSERT_EQ(1, m_poly.SetString(5, 0, "hello", 2));
    EXPECT_EQ(std::string("he\0", 3), Get(5));
    ASSERT_EQ(1, m_poly.SetString(6, 1, "hello", -1));
    EXPECT_EQ(std::string("\0", 1), Get(6));
    EXPECT_EQ(0, m_poly.SetString(7, 0, nullptr, -1));
}

// Six bytes do not fit into four, and nothing is copied in part: the destination is zeroed and the
// call fails. A missing key does the same.
TEST_F(PolymerTest, GetDataClearsItsDestination) {
    Format(40);
    ASSERT_EQ(1, Set(1, "abcdef"));
    unsigned char out[4] = {1, 1, 1, 1};
    EXPECT_EQ(0xFFFFFFFFul, m_poly.GetData(1, out, sizeof out));
    EXPECT_EQ(Bytes(4, 0), Bytes(out, out + 4));
    std::fill(out, out + 4, 1);
    EXPECT_EQ(0xFFFFFFFFul, m_poly.GetData(2, out, sizeof out));
    EXPECT_EQ(Bytes(4, 0), Bytes(out, out + 4));
    ASSERT_EQ(1, Set(2, ""));
    // An empty item is a success of length 0, even with no room in the destination.
    EXPECT_EQ(0u, m_poly.GetData(2, out, 0));
    EXPECT_EQ(0xFFFFFFFFul, m_poly.GetData(1, nullptr, 8));
}

// 252 is a multiple of four, so the index has no spare entries and 1 + 5 * 252 + 252 bytes are
// filled completely.
TEST_F(PolymerTest, AtMost252Items) {
    Format(1 + 5 * 252 + 252);
    for (int k = 0; k < 252; ++k) ASSERT_EQ(1, Set(static_cast<unsigned char>(k), "v")) << k;
    EXPECT_EQ(m_buf.size(), m_poly.GetUsedLength());
    // Resizing may move the bytes, so another polymer attaches at the new address. The extra 100
    // bytes would hold one more item and its index block, so the refusal below comes from the
    // count.
    m_buf.resize(m_buf.size() + 100);
    CPolymer bigger;
    ASSERT_EQ(1, bigger.Create(m_buf.data(), Cap(), m_poly.GetUsedLength()));
    unsigned char v = 'w';
    EXPECT_EQ(0, bigger.SetData(252, &v, 1, nullptr));
    EXPECT_EQ(1, bigger.SetData(251, &v, 1, nullptr));  // replacing still works
    // Deleting one item makes the count 251, and the key refused before can be added.
    EXPECT_EQ(1, bigger.DelData(0));
    EXPECT_EQ(1, bigger.SetData(252, &v, 1, nullptr));
}

// Before a successful Create the calls report failure in their usual values: 0, null or
// 0xFFFFFFFF.
TEST_F(PolymerTest, NothingWorksBeforeCreate) {
    CPolymer p;
    unsigned char v = 1;
    EXPECT_EQ(0u, p.GetUsedLength());
    EXPECT_EQ(0, p.SetData(1, &v, 1, nullptr));
    EXPECT_EQ(0, p.SetString(1, 0, "a", -1));
    EXPECT_EQ(0, p.DelData(1));
    EXPECT_EQ(0, p.IsDataExist(1));
    EXPECT_EQ(nullptr, p.GetDataAddr(1));
    EXPECT_EQ(0xFFFFFFFFul, p.GetDataLength(1));
    EXPECT_EQ(0xFFFFFFFFul, p.GetData(1, &v, 1));
    EXPECT_EQ(0, p.Create(nullptr, 10, 0));
    EXPECT_EQ(0, p.Create(&v, 1, 2));
}

// Making room for an item moves bytes within the buffer, so a source there could change before it
// is copied. A source in the unused part, offsets 60 to 63, is refused too. With length 0 nothing
// is read and the address does not matter.
TEST_F(PolymerTest, SourceInsideTheBufferFails) {
    Format(64);
    ASSERT_EQ(1, Set(1, "abc"));
    Bytes before = m_buf;
    EXPECT_EQ(0, m_poly.SetData(2, m_poly.GetDataAddr(1), 3, nullptr));
    EXPECT_EQ(0, m_poly.SetData(1, m_buf.data() + 60, 4, nullptr));
    EXPECT_EQ(before, m_buf);
    EXPECT_EQ(1, m_poly.SetData(2, m_buf.data(), 0, nullptr));
    EXPECT_EQ(0, m_poly.SetData(3, nullptr, 1, nullptr));
}

// Runs 20000 steps against a map of the expected values and a list of keys in index order, and
// compares contents, used length and index after each step.
TEST_F(PolymerTest, RandomOperationsMatchAModel) {
    Format(600);
    std::map<unsigned char, std::string> model;
    std::vector<unsigned char> order;  // keys in index order
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        unsigned char key = static_cast<unsigned char>(rng() % 12);
        if (rng() % 3 == 0) {
            int deleted = m_poly.DelData(key);
            EXPECT_EQ(model.count(key) ? 1 : 0, deleted);
            if (deleted) {
                model.erase(key);
                order.erase(std::find(order.begin(), order.end(), key));
            }
        } else {
            std::string value(rng() % 60, static_cast<char>('a' + rng() % 26));
            // Twelve items of up to 59 bytes could need 61 + 708 = 769 bytes, more than the 600
            // here, so Set may fail. The model is then left alone, and the checks below expect the
            // old contents.
            if (Set(key, value)) {
                if (!model.count(key)) order.push_back(key);
                model[key] = value;
            }
        }
        // The entries are rounded up to four: five items give (5 + 3) / 4 * 4 = 8 entries and 41
        // bytes, and an empty polymer still has 21.
        unsigned long expectedUsed = 1 + 5 * (order.size() <= 4 ? 4 : (order.size() + 3) / 4 * 4);
        for (const auto& kv : model) {
            expectedUsed += kv.second.size();
            ASSERT_EQ(kv.second, Get(kv.first));
        }
        ASSERT_EQ(expectedUsed, m_poly.GetUsedLength());
        // Keys stand five bytes apart from offset 1. A replaced item keeps its place, and a
        // deleted one closes the gap.
        for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], m_buf[1 + 5 * i]);
    }
    CPolymer again;
    EXPECT_EQ(1, again.Create(m_buf.data(), Cap(), m_poly.GetUsedLength()));
}

}  // namespace
