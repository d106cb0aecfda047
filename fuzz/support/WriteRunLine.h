// The one line a write run of the message targets writes, in either generation: the four
// values of SplitValues, through four pipelines of the writer.
#ifndef ROVODIVUR_FUZZ_WRITE_RUN_LINE_H
#define ROVODIVUR_FUZZ_WRITE_RUN_LINE_H

#include <string>
#include <vector>

#include "MessageBuilder.h"

namespace rovodivur_fuzz {

// A text, a block of bytes (encrypted, then Base64), a secret text and a 4X text.
inline MessageRows WriteRunLine(const std::vector<std::string>& values) {
    return {{{values[0], MessageValue::Binary(values[1], 1, 1), MessageValue::Secret(values[2]),
              MessageValue::FourX(values[3])}}};
}

}  // namespace rovodivur_fuzz

#endif  // ROVODIVUR_FUZZ_WRITE_RUN_LINE_H
