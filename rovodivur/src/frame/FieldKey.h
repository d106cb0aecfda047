// The field-cipher key setting. Both field-cipher contexts are keyed from it at load and
// rekeyed whenever it changes. The default is a placeholder of ours that deployments replace
// (ROVodiVurSetFieldKey) with the key their peers use.
#ifndef ROVODIVUR_FRAME_FIELDKEY_H
#define ROVODIVUR_FRAME_FIELDKEY_H

#include <cstddef>

namespace rovodivur {

// The key schedule reads at most 72 key bytes (18 words); longer settings keep their first
// kMaxFieldKeyLen bytes, which gives the same cipher.
constexpr std::size_t kMaxFieldKeyLen = 72;

// The current key; valid until the next ROVodiVurSetFieldKey.
const unsigned char* FieldKey(std::size_t* pnLen);

}  // namespace rovodivur

#endif  // ROVODIVUR_FRAME_FIELDKEY_H
