// The field key of the tests. The library has no key of its own, so every test program runs
// with this one: rovodivur_add_test_area links TestFieldKey.cpp, which sets it before the
// first test and clears it after the last. The field_key tests opt out to see the library
// without a key.
#ifndef ROVODIVUR_TESTS_SUPPORT_TESTFIELDKEY_H
#define ROVODIVUR_TESTS_SUPPORT_TESTFIELDKEY_H

#include "ROVodiVurFrame.h"

namespace rovodivur_test {

// "ROVodiVur tests!"
constexpr unsigned char kTestFieldKey[16] = {'R', 'O', 'V', 'o', 'd', 'i', 'V', 'u',
                                             'r', ' ', 't', 'e', 's', 't', 's', '!'};

// Keys both field-cipher contexts with kTestFieldKey; false when the library refuses it.
inline bool UseTestFieldKey() {
    return ROVodiVurSetFieldKey(kTestFieldKey, sizeof kTestFieldKey) == 1;
}

}  // namespace rovodivur_test

#endif  // ROVODIVUR_TESTS_SUPPORT_TESTFIELDKEY_H
