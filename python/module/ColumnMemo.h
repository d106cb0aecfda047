// Equal values of one field share one str: answers repeat codes, sides and states from record
// to record, and a str found again costs less than a str made again (and less memory). A
// field whose values mostly differ stops being looked up after a trial.
//
// The table is small and open-addressed: values are a few bytes long, so they are hashed
// from their first and last bytes and compared whole.
#ifndef ROVODIVUR_PYTHON_COLUMNMEMO_H
#define ROVODIVUR_PYTHON_COLUMNMEMO_H

#include <Python.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace pymodule {

class ColumnMemo {
public:
    // Whether the field's values are still looked up.
    bool Active() const { return m_active; }

    // The str kept for these bytes (borrowed: the records hold it), or null.
    PyObject* Find(std::string_view bytes) {
        ++m_lookups;
        if (!m_slots) return nullptr;
        for (std::size_t i = Hash(bytes) & kMask;; i = (i + 1) & kMask) {
            const Slot& s = m_slots[i];
            if (!s.value) return nullptr;
            if (s.key.size() == bytes.size() && Same(s.key.data(), bytes.data(), bytes.size()))
                return s.value;
        }
    }

    // Keeps `shown` for the bytes that Find did not know; the bytes must outlive the memo.
    void Keep(std::string_view bytes, PyObject* shown) {
        if (m_lookups >= kTrial && m_kept * 2 > m_lookups) {
            m_active = false;
            m_slots.reset();
            return;
        }
        if (m_kept >= kMaxKept) return;
        if (!m_slots) m_slots.reset(new Slot[kSize]());
        std::size_t i = Hash(bytes) & kMask;
        while (m_slots[i].value) i = (i + 1) & kMask;
        m_slots[i] = Slot{bytes, shown};
        ++m_kept;
    }

private:
    static constexpr std::size_t kSize = 256, kMask = kSize - 1;
    // Lookups before a field is judged, and the values kept at most (a quarter of the table
    // stays free, so a search ends soon).
    static constexpr std::size_t kTrial = 256, kMaxKept = kSize * 3 / 4;

    struct Slot {
        std::string_view key;
        PyObject* value;
    };

    static std::uint64_t Load(const char* p, std::size_t n) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, n);
        return v;
    }

    // Equal bytes; the second text was just written by a reader, as words from its start and
    // its end, and is loaded the same way (a wider load over such fresh stores would wait for
    // them to be written through).
    static bool Same(const char* a, const char* b, std::size_t n) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        if (n >= 8)
            return Load(a, 8) == Load(b, 8) && Load(a + n - 8, 8) == Load(b + n - 8, 8);
        if (n >= 4)
            return Load(a, 4) == Load(b, 4) && Load(a + n - 4, 4) == Load(b + n - 4, 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    static std::size_t Hash(std::string_view b) {
        const std::size_t n = b.size();
        const char* p = b.data();
        std::uint64_t a = 0, z = 0;
        if (n >= 8) {
            a = Load(p, 8);
            z = Load(p + n - 8, 8);
        } else if (n >= 4) {
            a = Load(p, 4);
            z = Load(p + n - 4, 4);
        } else if (n > 0) {
            a = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
                static_cast<unsigned char>(p[n - 1]) << 16;
        }
        const std::uint64_t h = (a ^ (z << 32 | z >> 32) ^ n) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 56);
    }

    bool m_active = true;
    std::size_t m_lookups = 0, m_kept = 0;
    std::unique_ptr<Slot[]> m_slots;
};

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_COLUMNMEMO_H
