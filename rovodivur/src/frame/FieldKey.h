// The field key: the key of both field-cipher contexts (legacy message and IX package). There
// is no key at load: both contexts stay unkeyed, and every secret value is refused, until a key
// is set. A key comes from ROVodiVurSetFieldKey or, once at load, from the key file named by
// the environment variable ROVODIVUR_FIELD_KEY_FILE; ROVodiVurClearFieldKey drops it. The
// library keeps no copy of a key: the contexts hold only the key schedule, and every buffer
// that held key bytes is wiped once the schedule is built.
#ifndef ROVODIVUR_FRAME_FIELDKEY_H
#define ROVODIVUR_FRAME_FIELDKEY_H

namespace rovodivur {

// Keys both contexts from the key file, when the environment names one. A file that is
// missing, malformed, or open to other users than its owner is refused with one line through
// the debug-output hook (never with key material in it); the contexts then stay unkeyed.
void UseFieldKeyFile();

}  // namespace rovodivur

#endif  // ROVODIVUR_FRAME_FIELDKEY_H
