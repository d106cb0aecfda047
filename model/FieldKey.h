// The field key of secret values. The library encrypts and decrypts secret values with the key
// set here; until one is set it writes and reads none. Key material is wiped after use and
// never appears in an error text.
#ifndef ROVODIVUR_MODEL_FIELDKEY_H
#define ROVODIVUR_MODEL_FIELDKEY_H

#include <string>

namespace model {

// Blowfish takes keys of 32 to 448 bits.
constexpr std::size_t kMinKeyBytes = 4;
constexpr std::size_t kMaxKeyBytes = 56;

// Rekeys the library's field-cipher contexts; Error naming `what` when the key does not have
// 4 to 56 bytes or the library refuses it.
void SetFieldKey(const std::string& key, const std::string& what);

// Rekeys them from a key file by the library's own rule for the file of
// ROVODIVUR_FIELD_KEY_FILE (a regular file for its owner's eyes only, 4 to 56 key bytes in
// hex); Error "PATH: refused as a key file: it REASON" with the library's reason otherwise.
void SetFieldKeyFile(const std::string& path);

// Overwrites the bytes so that key material does not outlive its use.
void Wipe(std::string& bytes);

}  // namespace model

#endif  // ROVODIVUR_MODEL_FIELDKEY_H
