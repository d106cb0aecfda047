#include "Findings.h"

#include "ModelError.h"

namespace model {

namespace {

void Add(DecodedMessage& m, std::size_t offset, std::string what) {
    m.findings.push_back(Finding{offset, std::move(what)});
}

// The offset of value `index` of the line at `offset` (the line's end when it has fewer).
std::size_t ValueStart(std::string_view text, std::size_t offset, std::size_t index) {
    std::size_t at = offset;
    for (std::size_t k = 0; k < index && at < text.size() && text[at] != '\r'; ++at)
        k += text[at] == '|';
    return at;
}

std::string_view ValueAt(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '|' && text[end] != '\r') ++end;
    return text.substr(start, end - start);
}

bool IsDecimal(std::string_view v) {
    if (!v.empty() && v[0] == '-') v.remove_prefix(1);
    if (v.empty() || v.size() > 19) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::size_t SeparatorsInLine(std::string_view text, std::size_t offset) {
    std::size_t end = text.find('\r', offset);
    if (end == std::string_view::npos) end = text.size();
    std::size_t n = 0;
    for (std::size_t i = offset; i < end; ++i) n += text[i] == '|';
    return n;
}

void CheckValueCount(DecodedMessage& m, std::string_view text, std::size_t offset) {
    std::size_t n = SeparatorsInLine(text, offset);
    if (n != m.columns.size())
        Add(m, offset,
            "record " + std::to_string(m.records.size() + 1) + " holds " + std::to_string(n) +
                " values, the message has " + std::to_string(m.columns.size()) + " fields");
}

void CheckReturnLine(DecodedMessage& m, std::string_view text, std::size_t offset) {
    const char* const names[] = {"the return number", "the total"};
    const std::size_t indexes[] = {0, 2};
    for (int k = 0; k < 2; ++k) {
        const std::size_t at = ValueStart(text, offset, indexes[k]);
        const std::string_view v = ValueAt(text, at);
        if (!IsDecimal(v))
            Add(m, at, std::string(names[k]) + " '" + std::string(v) + "' is not a number");
    }
    // "P" and the identifier; the empty text for none.
    std::string mark = std::move(m.nextPage);
    m.hasNextPage = !mark.empty();
    m.nextPage = mark;
    if (mark.empty()) return;
    if (mark[0] == 'P')
        m.nextPage.erase(0, 1);
    else
        Add(m, ValueStart(text, offset, 4), "the next-page mark does not start with P");
}

void CheckEnd(DecodedMessage& m, std::string_view text, std::string_view received) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        Add(m, text.size(), "the text ends inside a line: it was cut");
    // A capture without its NUL got one when it was read.
    const std::size_t behind =
        received.size() > text.size() ? received.size() - text.size() - 1 : 0;
    if (behind > 0 && !m.hasAttachment)
        Add(m, text.size() + 1,
            std::to_string(behind) + " bytes behind the text are no attachment trailer");
    const std::size_t records = m.records.size();
    if (m.hasReturn && m.total >= 0) {
        const auto total = static_cast<unsigned long>(m.total);
        // A page of a longer answer (with a next-page mark) may hold fewer than the total.
        if (records > total || (!m.hasNextPage && records < total))
            Add(m, text.size(),
                "the return line states " + std::to_string(total) + " records, the message holds " +
                    std::to_string(records));
    } else if (!m.hasReturn && records == 0) {
        Add(m, text.size(), "the request holds no record");
    }
}

void CheckLegacyGeneration(DecodedMessage& m, std::string_view text) {
    if (text.compare(0, 3, "IX,") == 0)
        Add(m, 0, "the text starts with an IX version tag: an IX package, not a legacy message");
}

void Finish(const DecodedMessage& m, const DecodeSettings& s) {
    if (!s.strict || m.findings.empty()) return;
    const Finding& f = m.findings.front();
    throw Error(s.what + ": byte offset " + std::to_string(f.offset) + ": " + f.what, f.offset);
}

}  // namespace model
