// The values of a decoded message's records: every value's bytes in one block, row after row,
// and a slot per value that says where its bytes are and what kind of value it is. A capture
// of ten thousand records is then two allocations instead of one per record and per long
// value, and readers fill the block in place.
#ifndef ROVODIVUR_MODEL_RECORDTABLE_H
#define ROVODIVUR_MODEL_RECORDTABLE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace model {

// One value as the table hands it out; `bytes` points into the table.
struct MsgValue {
    std::string_view bytes;
    bool absent = false;
    bool secret = false;  // an encrypted value
    bool hidden = false;  // secret and not decrypted: `bytes` is the wire text
};

class RecordTable;

// One record of the table: `size()` values, read by position.
class RecordRow {
public:
    class iterator {
    public:
        iterator(const RecordRow& row, std::size_t i) : m_row(row), m_i(i) {}
        MsgValue operator*() const { return m_row[m_i]; }
        iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_i != other.m_i; }

    private:
        const RecordRow& m_row;
        std::size_t m_i;
    };

    RecordRow(const RecordTable& table, std::size_t first, std::size_t width)
        : m_table(table), m_first(first), m_width(width) {}
    std::size_t size() const { return m_width; }
    MsgValue operator[](std::size_t i) const;
    iterator begin() const { return iterator(*this, 0); }
    iterator end() const { return iterator(*this, m_width); }

private:
    const RecordTable& m_table;
    std::size_t m_first, m_width;
};

class RecordTable {
public:
    explicit RecordTable(std::size_t width = 0) : m_width(width) {}
    RecordTable(const RecordTable& other);
    RecordTable& operator=(const RecordTable& other);
    RecordTable(RecordTable&&) noexcept = default;
    RecordTable& operator=(RecordTable&&) noexcept = default;

    // Records, and values per record.
    std::size_t size() const { return m_rows; }
    std::size_t width() const { return m_width; }
    RecordRow operator[](std::size_t row) const { return RecordRow(*this, row * m_width, m_width); }
    MsgValue Value(std::size_t row, std::size_t column) const {
        return At(row * m_width + column);
    }

    // ---- Filling, one record after the other ----

    // Room for `values` values and their `bytes` bytes (about what the input holds); the
    // table grows past either when it must.
    void Reserve(std::size_t values, std::size_t bytes);
    // Starts the next record; its values follow one by one, `width()` of them.
    void BeginRow() { ++m_rows; }
    // An area of `size` bytes behind the last value, for a reader to write the next value
    // into; valid until the next call that adds a value.
    char* Area(std::size_t size) {
        if (m_room - m_used < size) Grow(size);
        return m_bytes.get() + m_used;
    }
    // The next value: the first `length` bytes of the last Area, or other bytes.
    void Commit(std::size_t length) { Push(length, 0); }
    void Append(std::string_view bytes);
    void AppendAbsent() { Push(0, kAbsent); }
    // The last value (still behind every other value): other bytes, with no flags; its flags.
    void ReplaceLast(std::string_view bytes);
    void MarkLast(bool secret, bool hidden);

private:
    static constexpr std::uint32_t kAbsent = 1, kSecret = 2, kHidden = 4;
    // A value's slot: its offset in the bytes (low half), and its length (a value is read
    // into at most 65535 bytes) with its flags above it (high half). One word, made in a
    // register: a slot put together in memory from two halves and read back whole would
    // wait for both stores.
    static constexpr unsigned kFlagShift = 24;
    using Slot = std::uint64_t;
    static Slot MakeSlot(std::size_t offset, std::uint32_t lengthAndFlags) {
        return static_cast<Slot>(offset) | static_cast<Slot>(lengthAndFlags) << 32;
    }
    static std::size_t OffsetOf(Slot s) { return static_cast<std::size_t>(s & 0xFFFFFFFFu); }
    static std::uint32_t LengthAndFlagsOf(Slot s) { return static_cast<std::uint32_t>(s >> 32); }

    friend class RecordRow;
    static constexpr std::uint32_t kLengthMask = (1u << kFlagShift) - 1;
    // Offsets are 32-bit: a table holds at most this many value bytes.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

    MsgValue At(std::size_t slot) const {
        const Slot s = m_slots[slot];
        const std::uint32_t flags = LengthAndFlagsOf(s) >> kFlagShift;
        MsgValue v;
        v.bytes = std::string_view(m_bytes.get() + OffsetOf(s), LengthAndFlagsOf(s) & kLengthMask);
        v.absent = flags & kAbsent;
        v.secret = flags & kSecret;
        v.hidden = flags & kHidden;
        return v;
    }
    void Push(std::size_t length, std::uint32_t flags) {
        if (length > kLengthMask || length > kMaxBytes - m_used) TooLong();
        m_slots.push_back(MakeSlot(m_used, static_cast<std::uint32_t>(length) | flags << kFlagShift));
        m_used += length;
    }
    void Grow(std::size_t size);
    [[noreturn]] static void TooLong();

    std::size_t m_width;
    std::size_t m_rows = 0;
    // m_room bytes, left uninitialised until a value is read into them: a page of the block
    // is touched only when a value lands in it.
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_room = 0;
    std::size_t m_used = 0;
    std::vector<Slot> m_slots;
};

inline MsgValue RecordRow::operator[](std::size_t i) const {
    return m_table.At(m_first + i);
}

}  // namespace model

#endif  // ROVODIVUR_MODEL_RECORDTABLE_H
