#include "RecordTable.h"

#include <algorithm>
#include <cstring>

#include "ModelError.h"

namespace model {

RecordTable::RecordTable(const RecordTable& other)
    : m_width(other.m_width), m_rows(other.m_rows), m_slots(other.m_slots) {
    Area(other.m_used);
    if (other.m_used) std::memcpy(m_bytes.get(), other.m_bytes.get(), other.m_used);
    m_used = other.m_used;
}

RecordTable& RecordTable::operator=(const RecordTable& other) {
    if (this != &other) *this = RecordTable(other);
    return *this;
}

void RecordTable::Reserve(std::size_t values, std::size_t bytes) {
    m_slots.reserve(values);
    Area(bytes);
}

void RecordTable::Grow(std::size_t size) {
    const std::size_t room = std::max(m_room * 2, m_used + size);
    std::unique_ptr<char[]> grown(new char[room]);
    if (m_used) std::memcpy(grown.get(), m_bytes.get(), m_used);
    m_bytes = std::move(grown);
    m_room = room;
}

void RecordTable::TooLong() {
    throw Error("the message's values come to over " + std::to_string(kMaxBytes) + " bytes");
}

void RecordTable::Append(std::string_view bytes) {
    char* area = Area(bytes.size());
    if (!bytes.empty()) std::memcpy(area, bytes.data(), bytes.size());
    Push(bytes.size(), 0);
}

void RecordTable::ReplaceLast(std::string_view bytes) {
    m_used = OffsetOf(m_slots.back());
    m_slots.pop_back();
    Append(bytes);
}

void RecordTable::MarkLast(bool secret, bool hidden) {
    const std::uint32_t flags = (secret ? kSecret : 0) | (hidden ? kHidden : 0);
    Slot& s = m_slots.back();
    s = MakeSlot(OffsetOf(s), (LengthAndFlagsOf(s) & kLengthMask) | flags << kFlagShift);
}

}  // namespace model
