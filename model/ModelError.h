// The one way the model reports refused input. An Error names what was wrong (the file or
// input, the field, the structure) in one line; for received bytes it also carries the byte
// offset where reading stopped, when that is known. A UsageError is a request the model cannot
// carry out as asked (an option combination, a format name): the caller's fault, not the
// input's. Nothing else leaves the model except std::bad_alloc.
#ifndef ROVODIVUR_MODEL_MODELERROR_H
#define ROVODIVUR_MODEL_MODELERROR_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace model {

class Error : public std::runtime_error {
public:
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

    explicit Error(const std::string& what, std::size_t offset = kNoOffset)
        : std::runtime_error(what), m_offset(offset) {}
    // The byte offset in the received input, or kNoOffset.
    std::size_t Offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace model

#endif  // ROVODIVUR_MODEL_MODELERROR_H
