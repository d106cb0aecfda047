// What CZuVezaon asks of its dictionary beyond the CKzDict lookups: the code pages and the
// field mapper's index translation, which only the extended dictionary has.
#ifndef ROVODIVUR_LEGACY_ZUVEZAONDICT_H
#define ROVODIVUR_LEGACY_ZUVEZAONDICT_H

#include "KzDict.h"
#include "wire/ValuePipeline.h"

namespace rovodivur {

// The dictionary's code pages; false without a dictionary (nothing is converted then). A
// registry that is not an extended dictionary has the default pair 936/936.
inline bool DictCodePages(const CKzDict* pDict, ValueCodePages& pages) {
    if (!pDict) return false;
    const CKzDict2* pExt = pDict->GetExtended();
    pages.uData = pExt ? pExt->GetDataCodePage() : 936;
    pages.uUser = pExt ? pExt->GetUserCodePage() : 936;
    return true;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_ZUVEZAONDICT_H
