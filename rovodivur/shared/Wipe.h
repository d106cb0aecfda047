// Wiping key material. A plain memset of a buffer that is about to die may be dropped by the
// compiler; writing through a volatile pointer keeps every store. Shared (README.md beside
// it): the library's key handling and its clients' wipe their key bytes with this one loop.
#ifndef ROVODIVUR_SHARED_WIPE_H
#define ROVODIVUR_SHARED_WIPE_H

#include <cstddef>

namespace rovodivur {

inline void WipeBytes(void* p, std::size_t n) {
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = 0;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_SHARED_WIPE_H
