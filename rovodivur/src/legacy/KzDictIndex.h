// The first-match indexes of a legacy registry's own two tables (see dictfile/FirstMatchIndex.h
// for the rules every index keeps).
#ifndef ROVODIVUR_LEGACY_KZDICTINDEX_H
#define ROVODIVUR_LEGACY_KZDICTINDEX_H

#include "dictfile/FirstMatchIndex.h"

namespace rovodivur {

// The indexes of a legacy registry's own two tables.
struct KzDictIndex {
    FirstMatchIndex fields;
    FirstMatchIndex structs;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_KZDICTINDEX_H
