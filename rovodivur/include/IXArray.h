// CIXArray<T>: the growable array of plain, byte-packed records used by the IX dictionary and
// the IX package. Elements are moved as raw bytes; every enlargement moves the storage, so
// pointers and references into it are valid only until the next call that may enlarge.
//
// Two growth rules, both binding because callers size their tables by them:
//   Expand(n)        (rule A) enlarges to count + n + grow step unless the capacity is already
//                    strictly above count + n;
//   Append, AppendEmpty (rule B) enlarge to 2 * count + 1 + grow step unless the capacity is
//                    already strictly above 2 * count + 1.
// A failed allocation leaves storage, capacity and count as they were.
//
// Exported for five element types only (see the explicit instantiations at the end of this
// header and in IXDict.h); the member functions are defined inside the library.
#ifndef ROVODIVUR_IXARRAY_H
#define ROVODIVUR_IXARRAY_H

#include <assert.h>

#include "ROVodiVurExport.h"
#include "ROVodiVurRecords.h"

template <class T>
class CIXArray {
public:
    explicit CIXArray(long lGrowBy = 128);
    // Deep copies: the copy owns storage of its own with the same elements. Assignment keeps
    // the grow step of the target; when the copy cannot be allocated the target is left as it
    // was (a copy-constructed array is then empty).
    CIXArray(const CIXArray& other);
    CIXArray& operator=(const CIXArray& other);
    ~CIXArray();

    // Makes room for n further elements (rule A). 1, or 0 when the allocation failed.
    int Expand(long n);
    // Copies the item to the end (rule B). 1, or 0 when the allocation failed. The item may be
    // an element of this array.
    int Append(const T& item);
    // Adds one element whose bytes are not cleared and returns it; null on allocation failure.
    T* AppendEmpty();

    // No range test in release builds; the index must lie below the capacity.
    T& operator[](long i) {
        assert(i >= 0 && i < m_lAllocCount);
        return m_pData[i];
    }
    const T& operator[](long i) const {
        assert(i >= 0 && i < m_lAllocCount);
        return m_pData[i];
    }

    long GetCount() const { return m_lCount; }
    long GetAllocCount() const { return m_lAllocCount; }
    T* GetData() const { return m_pData; }
    // Sets the count and nothing else; the caller keeps 0 <= n <= GetAllocCount().
    void SetCount(long n) { m_lCount = n; }
    // Frees the storage; count and capacity 0, the grow step stays.
    void Zero();

    long m_lGrowBy;
    T* m_pData;
    long m_lAllocCount;
    long m_lCount;

private:
    int EnlargeTo(long lCapacity);
};

extern template class ROVODIVUR_API CIXArray<unsigned short>;
extern template class ROVODIVUR_API CIXArray<tagFIELDINFO>;
extern template class ROVODIVUR_API CIXArray<tagIXSTRUCTINFO>;

#endif  // ROVODIVUR_IXARRAY_H
