// Layout of the shared records is part of the binary interface and of every image format.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "ROVodiVur.h"

// The offsets leave no gaps: the 21 bytes of m_szDesc run from 6 to 26, m_wStructID sits at the
// odd offset 29, and the reserved bytes fill 31 to 34. Natural alignment would move the 2-byte
// m_wStructID, so the record has to stay packed.
static_assert(sizeof(tagFIELDINFO) == 35, "tagFIELDINFO is 35 bytes");
static_assert(offsetof(tagFIELDINFO, m_wFieldID) == 0);
static_assert(offsetof(tagFIELDINFO, m_cType) == 2);
static_assert(offsetof(tagFIELDINFO, m_cAlign) == 3);
static_assert(offsetof(tagFIELDINFO, m_wWidth) == 4);
static_assert(offsetof(tagFIELDINFO, m_szDesc) == 6);
static_assert(offsetof(tagFIELDINFO, m_cHidden) == 27);
static_assert(offsetof(tagFIELDINFO, m_cCache) == 28);
static_assert(offsetof(tagFIELDINFO, m_wStructID) == 29);
static_assert(offsetof(tagFIELDINFO, m_cReserved) == 31);
static_assert(sizeof(tagFIELDREF) == 6);
static_assert(offsetof(tagFIELDREF, m_wFieldID) == 2);
static_assert(offsetof(tagFIELDREF, m_wAliasID) == 4);
static_assert(offsetof(tagIXSTRUCTINFO, m_wFieldNum) == 2);
// With 8-byte pointers, natural alignment would put this member at 8; offset 4 holds there only
// while the record is packed. The same goes for m_pwFieldIDs below.
static_assert(offsetof(tagIXSTRUCTINFO, m_pFieldRefs) == 4);
static_assert(offsetof(tagKZSTRUCT_INFO, m_wFieldNum) == 2);
static_assert(offsetof(tagKZSTRUCT_INFO, m_pwFieldIDs) == 4);

// These sizes are odd or uneven sums of members, so a changed member, a reordered one that brings
// padding, or a lost packing setting stops the build here instead of shifting data at run time.
static_assert(sizeof(tagHQINFO) == 118);
static_assert(sizeof(tagHQSCINFO) == 168);
static_assert(sizeof(tagHQSCINFO2) == 195);
static_assert(sizeof(tagHKHQINFO) == 131);
static_assert(sizeof(tagL2HQINFO) == 225);
static_assert(sizeof(tagTCTASKSETINFO) == 20);
static_assert(sizeof(tagTCRAWCALL) == 17);
static_assert(sizeof(tagLOCALUINFO) == 53);
static_assert(sizeof(tagGLOBALUINFO) == 16);
static_assert(sizeof(tagTCNOTIFYINFO) == 271);
static_assert(sizeof(tagTCRAWNOTIFYINFO) == 275);
static_assert(sizeof(tagTCRELAYINFO) == 27);

namespace {

template <class T>
bool AllBytesAre(const T& r, unsigned char v) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        if (p[i] != v) return false;
    return true;
}

template <class T>
void ExpectZeroedByConstructor() {
    // The storage is filled with 0xAB first, so a byte the construction skips shows up as nonzero.
    // The parentheses in T() matter: they zero a type that has no constructor of its own, where a
    // plain T would leave the fill in place.
    alignas(T) unsigned char storage[sizeof(T)];
    std::memset(storage, 0xAB, sizeof(storage));
    T* r = new (storage) T();
    EXPECT_TRUE(AllBytesAre(*r, 0));
    r->~T();
}

template <class T>
void ExpectAssignmentCopiesAllBytes() {
    T a, b;
    unsigned char* pa = reinterpret_cast<unsigned char*>(&a);
    unsigned char* pb = reinterpret_cast<unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // The pattern runs 1, 8, 15 and so on, wrapping at 256. Neighbouring bytes always differ,
        // so a copy shifted by one byte fails the comparison as surely as one that stops early.
        pa[i] = static_cast<unsigned char>(i * 7 + 1);
        pb[i] = 0;
    }
    b = a;
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(T)));
}

}  // namespace

TEST(PlainRecords, ZeroedRecordsStartAtZero) {
    ExpectZeroedByConstructor<tagHQSCINFO>();
    ExpectZeroedByConstructor<tagHQSCINFO2>();
    ExpectZeroedByConstructor<tagTCTASKSETINFO>();
}

TEST(PlainRecords, AssignmentCopiesEveryByte) {
    ExpectAssignmentCopiesAllBytes<tagHQINFO>();
    ExpectAssignmentCopiesAllBytes<tagHQSCINFO2>();
    ExpectAssignmentCopiesAllBytes<tagL2HQINFO>();
    ExpectAssignmentCopiesAllBytes<tagTCRAWNOTIFYINFO>();
    ExpectAssignmentCopiesAllBytes<tagFIELDINFO>();
}

TEST(SharedRecords, StructureRecordDefaultsToEmpty) {
    tagKZSTRUCT_INFO info;
    EXPECT_EQ(0, info.m_wStructID);
    EXPECT_EQ(0, info.m_wFieldNum);
    EXPECT_EQ(nullptr, info.m_pwFieldIDs);
}
