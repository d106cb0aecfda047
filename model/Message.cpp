#include "Message.h"

#include <cstring>
#include <optional>

#include "MessageRead.h"

namespace model {

namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

bool LooksEncrypted(std::string_view text) {
    if (text.size() < 12 || text.size() % 4 != 0) return false;
    std::size_t pad = 0;
    while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
    for (std::size_t i = 0; i + pad < text.size(); ++i)
        if (!IsBase64Char(text[i])) return false;
    return (text.size() / 4 * 3 - pad) % 8 == 0;
}

std::string DescText(const tagFIELDINFO* f) {
    if (!f) return std::string();
    return std::string(f->m_szDesc, strnlen(f->m_szDesc, sizeof(f->m_szDesc)));
}

std::string Text(const char* p) {
    return p ? std::string(p) : std::string();
}

void KeepAttachment(const unsigned char* data, unsigned long size, DecodedMessage& m) {
    if (!data) return;
    m.hasAttachment = true;
    m.attachment.assign(reinterpret_cast<const char*>(data), size);
}

ReceivedText::ReceivedText(std::string_view bytes) : m_view(bytes) {
    if (!bytes.empty() && bytes.back() == '\0') return;
    m_copy.reserve(bytes.size() + 1);
    m_copy.assign(bytes);
    m_copy.push_back('\0');
    m_view = m_copy;
}

std::string FailureText(unsigned long fatal, unsigned long common) {
    if (fatal == 1)
        return "the request does not fit in " + std::to_string(kRequestBuffer) + " bytes";
    if (fatal) return "the library recorded fatal error " + std::to_string(fatal);
    if (common == 600) return "the field is not in the request";
    return "the library refused it (error " + std::to_string(common) + ")";
}

std::vector<std::pair<unsigned, std::string>> CookiePairs(const std::string& text) {
    std::vector<std::pair<unsigned, std::string>> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('&', at);
        if (end == std::string_view::npos) end = text.size();
        std::size_t eq = text.find('=', at);
        unsigned id = 0;
        std::size_t digits = 0;
        for (std::size_t i = at; i < eq && i < end && digits <= 5; ++i, ++digits) {
            if (text[i] < '0' || text[i] > '9') {
                digits = 6;
                break;
            }
            id = id * 10 + static_cast<unsigned>(text[i] - '0');
        }
        if (eq < end && digits > 0 && digits <= 5 && id <= 65535)
            pairs.emplace_back(id, text.substr(eq + 1, end - eq - 1));
        at = end + 1;
    }
    return pairs;
}

std::string CookieText(const std::vector<std::pair<unsigned, std::string>>& pairs) {
    std::string text;
    for (const auto& [id, value] : pairs)
        text += (text.empty() ? "" : "&") + std::to_string(id) + "=" + value;
    return text;
}

}  // namespace model
