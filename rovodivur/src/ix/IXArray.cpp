// Member functions of CIXArray and its five exported instances. The element types are plain
// byte-packed records, so elements are moved with memcpy.
#include "IXArray.h"

#include <climits>
#include <cstring>

#include "IXDict.h"
#include "util/Alloc.h"

namespace rovodivur {
namespace {

// A negative grow step would make a new capacity smaller than the need; it adds nothing.
inline long SpareElements(long lGrowBy) {
    return lGrowBy > 0 ? lGrowBy : 0;
}

}  // namespace
}  // namespace rovodivur

template <class T>
CIXArray<T>::CIXArray(long lGrowBy)
    : m_lGrowBy(lGrowBy), m_pData(nullptr), m_lAllocCount(0), m_lCount(0) {}

template <class T>
CIXArray<T>::CIXArray(const CIXArray& other)
    : m_lGrowBy(other.m_lGrowBy), m_pData(nullptr), m_lAllocCount(0), m_lCount(0) {
    *this = other;
}

template <class T>
CIXArray<T>& CIXArray<T>::operator=(const CIXArray& other) {
    if (this == &other) return *this;
    long lCount = other.m_lCount > 0 ? other.m_lCount : 0;
    long lCapacity = other.m_lAllocCount > lCount ? other.m_lAllocCount : lCount;
    T* pData = nullptr;
    if (lCapacity > 0) {
        pData = rovodivur::RvAllocArray<T>(static_cast<std::size_t>(lCapacity));
        if (!pData) return *this;
        if (lCount > 0) std::memcpy(pData, other.m_pData, sizeof(T) * lCount);
    }
    rovodivur::RvFree(m_pData);
    m_pData = pData;
    m_lAllocCount = lCapacity;
    m_lCount = lCount;
    return *this;
}

template <class T>
CIXArray<T>::~CIXArray() {
    Zero();
}

template <class T>
int CIXArray<T>::EnlargeTo(long lCapacity) {
    // Room for no element at all needs no storage.
    if (lCapacity <= 0) return 1;
    T* pData = rovodivur::RvAllocArray<T>(static_cast<std::size_t>(lCapacity));
    if (!pData) return 0;
    if (m_lCount > 0 && m_pData) std::memcpy(pData, m_pData, sizeof(T) * m_lCount);
    m_lAllocCount = lCapacity;
    rovodivur::RvFree(m_pData);
    m_pData = pData;
    return 1;
}

template <class T>
int CIXArray<T>::Expand(long n) {
    long lSpare = rovodivur::SpareElements(m_lGrowBy);
    if (n > LONG_MAX - lSpare - m_lCount) return 0;
    long lNeed = m_lCount + n;
    if (m_lAllocCount > lNeed) return 1;
    return EnlargeTo(lNeed + lSpare);
}

template <class T>
T* CIXArray<T>::AppendEmpty() {
    long lSpare = rovodivur::SpareElements(m_lGrowBy);
    if (m_lCount > (LONG_MAX - 1 - lSpare) / 2) return nullptr;
    long lThreshold = 2 * m_lCount + 1;
    if (m_lAllocCount <= lThreshold && !EnlargeTo(lThreshold + lSpare)) return nullptr;
    return &m_pData[m_lCount++];
}

template <class T>
int CIXArray<T>::Append(const T& item) {
    // The item may live in the storage that an enlargement frees.
    const T value = item;
    T* pSlot = AppendEmpty();
    if (!pSlot) return 0;
    std::memcpy(static_cast<void*>(pSlot), &value, sizeof(T));
    return 1;
}

template <class T>
void CIXArray<T>::Zero() {
    rovodivur::RvFree(m_pData);
    m_pData = nullptr;
    m_lAllocCount = 0;
    m_lCount = 0;
}

// The five exported instances; their declarations in the public headers carry the export
// attribute.
template class CIXArray<unsigned short>;
template class CIXArray<tagFIELDINFO>;
template class CIXArray<tagIXSTRUCTINFO>;
template class CIXArray<tagIXSTRUCTRELOC>;
template class CIXArray<tagIXREMAPSTRUCT>;
