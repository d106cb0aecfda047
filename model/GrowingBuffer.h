// Writing into a buffer whose needed size is known only afterwards: the library's message
// writers take a caller buffer and fail when it is too small, so the work is done again in a
// buffer twice the size until it fits. (Dictionary images need none of this: the library
// tells their size first.)
#ifndef ROVODIVUR_MODEL_GROWINGBUFFER_H
#define ROVODIVUR_MODEL_GROWINGBUFFER_H

#include <cstddef>
#include <functional>
#include <string>

namespace model {

// Thrown by a writer whose buffer is too small.
struct BufferFull {};

// The bytes `write(buffer)` leaves in the buffer (it returns their count, or throws
// BufferFull), with buffers from `first` bytes doubling up to `max`; Error `tooLarge` when
// even that does not suffice.
std::string WriteGrowing(std::size_t first, std::size_t max, const std::string& tooLarge,
                         const std::function<unsigned long(std::string& buffer)>& write);

}  // namespace model

#endif  // ROVODIVUR_MODEL_GROWINGBUFFER_H
