// The packed GBK-to-Big5 and Big5-to-GBK tables (format in CodePageTable.h).
#ifndef ROVODIVUR_CODECS_CODEPAGETABLEDATA_H
#define ROVODIVUR_CODECS_CODEPAGETABLEDATA_H

#include <cstddef>
#include <cstdint>

namespace rovodivur {

extern const uint16_t kGbkToBig5Packed[];
extern const std::size_t kGbkToBig5PackedWords;
extern const uint16_t kBig5ToGbkPacked[];
extern const std::size_t kBig5ToGbkPackedWords;

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_CODEPAGETABLEDATA_H
