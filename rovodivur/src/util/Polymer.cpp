/*
 * Keeps a small keyed store inside one caller-supplied buffer: a count byte, an index of five-byte
 * entries that grows in whole blocks, then the item bytes packed without gaps in index order. No
 * offsets are stored; FindKeyOffset adds up the lengths of the earlier entries, so index order and
 * data order must change together. Create has to succeed first, and lookups recheck the layout
 * through IsConsistent before they trust a length. Storing and deleting shift bytes within the
 * buffer and adjust m_dwUsedLength to match.
 */
#include "Polymer.h"

#include <cstdint>
#include <cstring>

#include "util/ByteOrder.h"

using rovodivur::DecodeFixed32;
using rovodivur::EncodeFixed32;

namespace {
constexpr unsigned long kNotFound = 0xFFFFFFFFul;
constexpr unsigned long kEntryBytes = 5;  // key byte and 32-bit length
constexpr unsigned long kMaxItems = 252;  // the index capacity must fit the count byte
constexpr unsigned long kMaxItemLength = 0xFFFFFFFEul;  // 0xFFFFFFFF means "absent"
// The count byte plus one block of four unused entries: 1 + 4 * 5.
constexpr unsigned long kEmptyPolymerBytes = 21;
}  // namespace

CPolymer::CPolymer()
    : m_bCreated(0),
      m_pBuffer(nullptr),
      m_dwBufferSize(0),
      m_dwUsedLength(0),
      m_pcCount(nullptr),
      m_pIndex(nullptr),
      m_pDataArea(nullptr) {}

CPolymer::~CPolymer() {}

// Rounds up to whole blocks, with one block even for no items. At four entries per block, 0 and 4
// items give 4, and 5 items give 8.
unsigned long CPolymer::CalcMaxIdxNum(unsigned char c) const {
    unsigned long perBlock = CalcIdxNumPerBlk();
    unsigned long blocks = c == 0 ? 1 : (c + perBlock - 1) / perBlock;
    return blocks * perBlock;
}

unsigned long CPolymer::CalcIdxBufSize(unsigned char c) const {
    return kEntryBytes * CalcMaxIdxNum(c);
}

// With dwUsed 0 the whole buffer is zeroed and an empty polymer set up, so existing content needs
// its real used length to be adopted. The buffer is cleared even when it then proves too small.
int CPolymer::Create(unsigned char* pBuf, unsigned long dwSize, unsigned long dwUsed) {
    m_bCreated = 0;
    if (!pBuf || dwUsed > dwSize) return 0;
    if (dwUsed == 0) {
        std::memset(pBuf, 0, dwSize);
        if (dwSize < kEmptyPolymerBytes) return 0;
        dwUsed = kEmptyPolymerBytes;
    }
    m_pBuffer = pBuf;
    m_dwBufferSize = dwSize;
    m_dwUsedLength = dwUsed;
    m_pcCount = pBuf;
    m_pIndex = pBuf + 1;
    // A count above the limit gets no index size here; IsConsistent then rejects it.
    m_pDataArea = m_pIndex + (*m_pcCount <= kMaxItems ? CalcIdxBufSize(*m_pcCount) : 0);
    // Set before the check because IsConsistent itself requires it, and taken back if the check
    // fails.
    m_bCreated = 1;
    if (IsConsistent()) return 1;
    m_bCreated = 0;
    return 0;
}

bool CPolymer::IsConsistent() const {
    if (!m_bCreated || !m_pBuffer || m_dwUsedLength > m_dwBufferSize || m_dwUsedLength < 1)
        return false;
    unsigned char count = *m_pcCount;
    if (count > kMaxItems) return false;
    unsigned long total = 1 + CalcIdxBufSize(count);
    // Proves that the whole index lies within the used bytes before the loop reads any entry.
    if (total > m_dwUsedLength || m_pDataArea != m_pBuffer + total) return false;
    for (unsigned long i = 0; i < count; ++i) {
        unsigned long length = DecodeFixed32(m_pIndex + i * kEntryBytes + 1);
        // Compared with what is left, not added first, so a corrupt length cannot wrap the total.
        // The sum must match exactly: one item of 3 bytes behind a one-block index needs a used
        // length of 24.
        if (length > m_dwUsedLength - total) return false;
        total += length;
    }
    return total == m_dwUsedLength;
}

// Returns the offset within the data area, not the buffer. With item lengths 3, 5 and 2, the third
// key is at offset 8. The index is written to pcIndex only when the key is found.
unsigned long CPolymer::FindKeyOffset(unsigned char cKey, unsigned char* pcIndex) {
    if (!IsConsistent()) return kNotFound;
    unsigned long offset = 0;
    for (unsigned char i = 0; i < *m_pcCount; ++i) {
        const unsigned char* entry = m_pIndex + i * kEntryBytes;
        if (entry[0] == cKey) {
            if (pcIndex) *pcIndex = i;
            return offset;
        }
        offset += DecodeFixed32(entry + 1);
    }
    return kNotFound;
}

// Compares addresses as integers because pData usually belongs to another object, where pointer
// ordering is unspecified. An empty source never overlaps.
bool CPolymer::OverlapsBuffer(const void* pData, unsigned long dwLength) const {
    uintptr_t begin = reinterpret_cast<uintptr_t>(pData);
    uintptr_t buffer = reinterpret_cast<uintptr_t>(m_pBuffer);
    return dwLength && begin < buffer + m_dwBufferSize && buffer < begin + dwLength;
}

int CPolymer::StoreItem(unsigned char cKey, const unsigned char* pData, unsigned long dwLength,
                        bool bAddNul, tagPOLYMERINFO* pInfo) {
    if (!IsConsistent() || (!pData && dwLength)) return 0;
    // Moving the items would shift source bytes inside the buffer under the copy.
    if (OverlapsBuffer(pData, dwLength)) return 0;
    unsigned long nul = bAddNul ? 1 : 0;
    // Keeps itemLength from reaching the reserved value or wrapping to 0 when the NUL is added.
    if (dwLength > kMaxItemLength - nul) return 0;
    const unsigned long itemLength = dwLength + nul;
    unsigned char* const usedEnd = m_pBuffer + m_dwUsedLength;

    unsigned char index = 0;
    unsigned long offset = FindKeyOffset(cKey, &index);
    if (offset != kNotFound) {
        unsigned char* entry = m_pIndex + index * kEntryBytes;
        unsigned long oldLength = DecodeFixed32(entry + 1);
        // The old item's bytes count as free. With capacity 100, 90 used and an old length of 20,
        // the new item may take up to 30 bytes.
        if (itemLength > m_dwBufferSize - (m_dwUsedLength - oldLength)) return 0;
        unsigned char* item = m_pDataArea + offset;
        unsigned char* tail = item + oldLength;
        // The items behind it move first, to their final place; copying the new data first could
        // overwrite them when the item grows.
        std::memmove(item + itemLength, tail, static_cast<std::size_t>(usedEnd - tail));
        if (dwLength) std::memcpy(item, pData, dwLength);
        if (bAddNul) item[dwLength] = '\0';
        m_dwUsedLength = m_dwUsedLength - oldLength + itemLength;
        EncodeFixed32(entry + 1, static_cast<uint32_t>(itemLength));
        return 1;
    }

    unsigned char count = *m_pcCount;
    if (count >= kMaxItems) return 0;
    // At four entries per block, the fifth item finds count 4 equal to capacity 4 and needs
    // another 20 bytes of index besides its own data.
    const bool indexFull = count == CalcMaxIdxNum(count);
    const unsigned long growth = indexFull ? CalcIdxBufSizePerBlk() : 0;
    unsigned long room = m_dwBufferSize - m_dwUsedLength;
    // Both needs are checked before anything moves, so a refused item leaves the buffer unchanged.
    if (growth > room || itemLength > room - growth) return 0;
    if (indexFull) {
        // Four new empty entries in front of the data area.
        std::memmove(m_pDataArea + growth, m_pDataArea,
                     static_cast<std::size_t>(usedEnd - m_pDataArea));
        std::memset(m_pDataArea, 0, growth);
        m_pDataArea += growth;
        m_dwUsedLength += growth;
    }
    unsigned char* entry = m_pIndex + count * kEntryBytes;
    entry[0] = cKey;
    EncodeFixed32(entry + 1, static_cast<uint32_t>(itemLength));
    *m_pcCount = static_cast<unsigned char>(count + 1);
    // Taken only now, because a new index block has moved the end of the used bytes.
    unsigned char* item = m_pBuffer + m_dwUsedLength;
    if (dwLength) std::memcpy(item, pData, dwLength);
    if (bAddNul) item[dwLength] = '\0';
    m_dwUsedLength += itemLength;
    // m_pdwUsedLength points at this object's own field, so it is valid only as long as the
    // object. The new item is last in the buffer, so its maximum is its own length plus all free
    // bytes: capacity 100, 60 used and a 10-byte item give 50.
    if (pInfo) {
        pInfo->m_pdwUsedLength = &m_dwUsedLength;
        pInfo->m_pItemData = item;
        pInfo->m_dwItemLength = itemLength;
        pInfo->m_dwItemMaxLength = m_dwBufferSize - m_dwUsedLength + itemLength;
    }
    return 1;
}

int CPolymer::SetData(unsigned char cKey, unsigned char* const pData, unsigned long dwLength,
                      tagPOLYMERINFO* pInfo) {
    return StoreItem(cKey, pData, dwLength, false, pInfo);
}

// The stored item always ends in a NUL of its own: the byte after the kept characters is
// never read, so a text given by a length need not be terminated.
int CPolymer::SetString(unsigned char cKey, long nMaxLen, const char* psz, long nLen) {
    if (!psz) return 0;
    unsigned long length =
        nLen < 0 ? static_cast<unsigned long>(std::strlen(psz)) : static_cast<unsigned long>(nLen);
    // nMaxLen includes the NUL, and values below 1 mean no limit. A text of 8 characters with
    // nMaxLen 5 keeps 4 and is stored as 5 bytes.
    if (nMaxLen >= 1 && length >= static_cast<unsigned long>(nMaxLen))
        length = static_cast<unsigned long>(nMaxLen) - 1;
    return StoreItem(cKey, reinterpret_cast<const unsigned char*>(psz), length, true, nullptr);
}

int CPolymer::DelData(unsigned char cKey) {
    unsigned char index = 0;
    unsigned long offset = FindKeyOffset(cKey, &index);
    if (offset == kNotFound) return 0;
    unsigned char count = *m_pcCount;
    unsigned char* entry = m_pIndex + index * kEntryBytes;
    unsigned long length = DecodeFixed32(entry + 1);
    // Closes the gap without reordering, since the offsets follow from the entry order. Deleting
    // index 1 of 4 moves two entries, and deleting the last one moves none.
    std::memmove(entry, entry + kEntryBytes, (count - 1u - index) * kEntryBytes);
    std::memset(m_pIndex + (count - 1u) * kEntryBytes, 0, kEntryBytes);

    unsigned char* item = m_pDataArea + offset;
    unsigned char* usedEnd = m_pBuffer + m_dwUsedLength;
    std::memmove(item, item + length, static_cast<std::size_t>(usedEnd - (item + length)));
    m_dwUsedLength -= length;

    unsigned char remaining = static_cast<unsigned char>(count - 1);
    // Going from 5 items to 4 frees a block, from 4 to 3 does not, and the last remaining block is
    // kept even with no items.
    if (CalcMaxIdxNum(remaining) < CalcMaxIdxNum(count)) {
        // The last index block is empty now: the data area moves back over it.
        unsigned long shrink = CalcIdxBufSizePerBlk();
        std::memmove(m_pDataArea - shrink, m_pDataArea,
                     static_cast<std::size_t>(m_pBuffer + m_dwUsedLength - m_pDataArea));
        m_pDataArea -= shrink;
        m_dwUsedLength -= shrink;
    }
    *m_pcCount = remaining;
    return 1;
}

int CPolymer::IsDataExist(unsigned char cKey) {
    return FindKeyOffset(cKey, nullptr) != kNotFound;
}

// Points into the buffer itself. A later store or delete may move the item, so the address has to
// be fetched again afterwards.
unsigned char* CPolymer::GetDataAddr(unsigned char cKey) {
    unsigned long offset = FindKeyOffset(cKey, nullptr);
    return offset == kNotFound ? nullptr : m_pDataArea + offset;
}

// An item stored with no bytes gives 0, which differs from the value for a missing key. For a text
// set by SetString the NUL is counted.
unsigned long CPolymer::GetDataLength(unsigned char cKey) {
    unsigned char index = 0;
    if (FindKeyOffset(cKey, &index) == kNotFound) return kNotFound;
    return DecodeFixed32(m_pIndex + index * kEntryBytes + 1);
}

// The destination is cleared first, so it holds zeros after a failed lookup. A null pBuf with
// dwSize 0 is accepted and succeeds only for an empty item.
unsigned long CPolymer::GetData(unsigned char cKey, unsigned char* pBuf, unsigned long dwSize) {
    if (!pBuf && dwSize) return kNotFound;
    if (dwSize) std::memset(pBuf, 0, dwSize);
    unsigned char index = 0;
    unsigned long offset = FindKeyOffset(cKey, &index);
    if (offset == kNotFound) return kNotFound;
    unsigned long length = DecodeFixed32(m_pIndex + index * kEntryBytes + 1);
    // An item that is too long is not truncated and gives the same result as a missing key;
    // GetDataLength tells the two apart.
    if (length > dwSize) return kNotFound;
    if (length) std::memcpy(pBuf, m_pDataArea + offset, length);
    return length;
}
