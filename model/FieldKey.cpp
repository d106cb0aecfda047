/*
 * Hands field keys, given as bytes or as a key file, to the library and turns its refusals into
 * Error.
 */
#include "FieldKey.h"

#include "ModelError.h"
#include "ROVodiVur.h"
#include "Wipe.h"

namespace model {

void Wipe(std::string& bytes) { rovodivur::WipeBytes(bytes.data(), bytes.size()); }

void SetFieldKey(const std::string& key, const std::string& what) {
    // Must precede the cast to unsigned short below, which would turn a length of 65540 into 4.
    if (key.size() < kMinKeyBytes || key.size() > kMaxKeyBytes)
        throw Error(what + ": the key must have 4 to 56 bytes");
    if (ROVodiVurSetFieldKey(reinterpret_cast<const unsigned char*>(key.data()),
                             static_cast<unsigned short>(key.size())) != 1)
        throw Error(what + ": the library refused the key");
}

void SetFieldKeyFile(const std::string& path) {
    char why[256];
    if (ROVodiVurSetFieldKeyFile(path.c_str(), why, sizeof why) != 1)
        throw Error(path + ": refused as a key file: it " + why);
}

}  // namespace model
