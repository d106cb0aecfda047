// The first-match indexes of an IX dictionary (see dictfile/FirstMatchIndex.h for the rules they
// keep): built-in fields by their key (owning structure, field ID) and by field ID alone,
// built-in structures, and the mapper's fields and structures.
#ifndef ROVODIVUR_IX_IXDICTINDEX_H
#define ROVODIVUR_IX_IXDICTINDEX_H

#include <cstdint>

#include "dictfile/FirstMatchIndex.h"

namespace rovodivur {

// The key of a field record: local fields of different structures and the global field
// (structure 0) with the same ID are different records.
inline uint32_t FieldKey(unsigned short wStructID, unsigned short wFieldID) {
    return (static_cast<uint32_t>(wStructID) << 16) | wFieldID;
}

struct IXDictIndex {
    FirstMatchIndex buildinFieldsByKey;
    FirstMatchIndex buildinFieldsByID;
    FirstMatchIndex buildinStructs;
    FirstMatchIndex mappedFieldsByKey;
    FirstMatchIndex mappedStructs;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXDICTINDEX_H
