#include "GrowingBuffer.h"

#include "ModelError.h"

namespace model {

std::string WriteGrowing(std::size_t first, std::size_t max, const std::string& tooLarge,
                         const std::function<unsigned long(std::string& buffer)>& write) {
    for (std::size_t size = first; size <= max; size *= 2) {
        std::string buf(size, '\0');
        try {
            buf.resize(write(buf));
            return buf;
        } catch (const BufferFull&) {
        }
    }
    throw Error(tooLarge);
}

}  // namespace model
