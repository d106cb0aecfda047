/*
 * Converts strings between raw bytes and escaped text, Base64, 4X digits or another code page by
 * cutting them into pieces the message library accepts and joining the results. Escapes, Base64
 * and code pages go through Encode and Decode over a CIXCommon, while 4X goes through a small
 * message held by FourXMessage. Each public function builds its own codec object, so nothing
 * carries over between calls, and empty input gives empty output. Failures are thrown as Error,
 * with the byte offset in the caller's input where one is known, and the partial result is
 * dropped.
 */
#include "Codecs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ModelError.h"
#include "ROVodiVur.h"

namespace model {

namespace {

// Encode passes a piece's length as an unsigned short and Decode's output area is 65535 bytes, so
// pieces must stay well below 64 KB. The cut may run one byte past this size to keep an escape or
// a double-byte character whole.
constexpr std::size_t kEscapePiece = 16384;
constexpr std::size_t kBase64Piece = 3 * 4096;    // bytes: whole groups, no padding inside
constexpr std::size_t kUnbase64Piece = 4 * 4096;  // characters
constexpr std::size_t kCodePagePiece = 16384;
constexpr std::size_t k4XPiece = 341;  // bytes per 4X value (1023 digits)

std::string Offset(std::size_t at) {
    return "byte offset " + std::to_string(at);
}

// A byte of an error text: printable ASCII as it is, anything else as \xNN.
std::string ByteText(char c) {
    // Without the cast a signed char above 0x7F would be negative and index outside kDigits. Byte
    // 0xA4 gives digits 10 and 4, so \xA4.
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) return std::string(1, c);
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("\\x") + kDigits[b >> 4] + kDigits[b & 0x0F];
}

// IXEncode of one piece with the given stages; `what` names the input for errors.
std::string Encode(CIXCommon& pkg, std::string_view piece, bool base64, bool codePage,
                   const std::string& what) {
    // IXEncode takes a pointer to mutable bytes, so it gets a copy and not the caller's view.
    std::string data(piece);
    // Room for every byte doubled by escaping, plus Base64 growth and a margin: a piece of 16384
    // bytes gets 32768 + 21845 + 64 = 54677. The resize below cuts this to the length written.
    std::string out(2 * piece.size() + 4 * piece.size() / 3 + 64, '\0');
    unsigned long len = 0;
    if (pkg.IXEncode(reinterpret_cast<unsigned char*>(data.data()),
                     static_cast<unsigned short>(data.size()), 0, base64 ? 1 : 0, codePage ? 1 : 0,
                     out.data(), out.size(), len) != 1)
        throw Error(what + ": the codec refused the input (error " +
                    std::to_string(pkg.GetFatalError()) + ")");
    out.resize(len);
    return out;
}

// IXDecode of one piece; false when the codec refuses it.
bool Decode(CIXCommon& pkg, std::string_view piece, bool base64, std::string& out) {
    // 65535 is the largest size the unsigned short parameter can carry. Output is appended to out
    // only on success, so a refused piece leaves out as it was and the caller can retry smaller
    // parts.
    std::vector<unsigned char> area(65535);
    unsigned short len = 0;
    if (pkg.IXDecode(piece.data(), piece.size(), 0, base64 ? 1 : 0, 0, area.data(),
                     static_cast<unsigned short>(area.size()), len) != 1)
        return false;
    out.append(reinterpret_cast<const char*>(area.data()), len);
    return true;
}

void TrimLineEnds(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

bool IsBase64Text(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// Double-byte characters of GBK and Big5 start with a byte from 0x81 on; a piece ends after
// a whole character.
std::size_t CharacterCut(const std::string& in, std::size_t at, std::size_t limit) {
    // Steps by whole characters from a character start. With limit 16384 and a lead byte at offset
    // 16383 the cut falls at 16385; a lead byte that ends the input steps past the end, which the
    // min below takes back.
    std::size_t i = at;
    while (i < in.size() && i - at < limit) i += static_cast<unsigned char>(in[i]) >= 0x81 ? 2 : 1;
    return std::min(i, in.size());
}

// The 4X operations of the legacy message work on a message of one text field.
class FourXMessage {
public:
    FourXMessage() {
        tagFIELDINFO field = {};
        field.m_wFieldID = kField;
        const unsigned short structId = kStruct;
        m_dict.RegisterFieldInfo(&field, 1);
        m_dict.RegisterStruct(&structId, 1);
        m_dict.RegisterStructField(kStruct, &field.m_wFieldID, 1);
    }

    std::string Encode(const std::string& piece) {
        // Starting the message again makes field 0 of the line read below the value just added.
        Start();
        if (m_msg.AddItemValue4X(piece.c_str(), 1) != 1 || m_msg.AddLine() != 1)
            throw Error("the 4X codec refused the input");
        // 341 bytes become 1023 digits, and the NUL fills the last place, so a piece longer than
        // k4XPiece would not fit.
        char digits[1024];
        if (!m_msg.GetItemValue(0, digits, sizeof(digits), 0, 0))
            throw Error("the 4X codec refused the input");
        return digits;
    }

    std::string Decode(const std::string& digits) {
        Start();
        // The reverse of Encode: the digits go in as plain text and are read back as a 4X value.
        if (m_msg.AddItemValue(digits.c_str(), 0) != 1 || m_msg.AddLine() != 1)
            throw Error("the 4X codec refused the input");
        char bytes[k4XPiece + 1];
        m_msg.GetItemValue4X(0, bytes, sizeof(bytes), 1);
        return std::string(bytes, digits.size() / 3);  // one byte per group, NULs included
    }

private:
    static constexpr unsigned short kField = 1;
    static constexpr unsigned short kStruct = 4;

    void Start() {
        // CreateStruct reports success as 0, unlike the AddItemValue and AddLine calls, which
        // report it as 1.
        if (m_msg.CreateStruct(kStruct, m_buf, sizeof(m_buf)) != 0)
            throw Error("the 4X codec is not available");
        m_msg.InitBuffer();
    }

    // Declared before m_msg, which takes its address on construction, and therefore also destroyed
    // after it.
    CKzDict2 m_dict;
    CZuVezaon m_msg{&m_dict};
    char m_buf[4096];
};

}  // namespace

std::string Escape(const std::string& in, const std::string& what) {
    CIXCommon pkg;
    std::string out;
    for (std::size_t at = 0; at < in.size(); at += kEscapePiece)
        out += Encode(pkg, std::string_view(in).substr(at, kEscapePiece), false, false, what);
    return out;
}

std::string Unescape(std::string in, const std::string& what) {
    // Only the end is shortened, so offsets reported below still match the caller's text.
    TrimLineEnds(in);  // an escaped text never holds a raw line end
    CIXCommon pkg;
    std::string out;
    for (std::size_t at = 0; at < in.size();) {
        std::size_t end = std::min(in.size(), at + kEscapePiece);
        // A piece must not end between a backslash and its letter.
        std::size_t slashes = 0;
        while (end - slashes > at && in[end - slashes - 1] == '\\') ++slashes;
        // An odd run of backslashes leaves the last one opening an escape, so its letter is taken
        // in too; two are a complete escaped backslash and can be cut after. Counting may stop at
        // the piece's start because no piece begins inside an escape.
        if (slashes % 2 == 1 && end < in.size()) ++end;
        std::string_view piece = std::string_view(in).substr(at, end - at);
        if (!Decode(pkg, piece, false, out)) {
            // Find the escape the codec refuses: each one on its own.
            for (std::size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] != '\\') continue;
                std::string ignored;
                if (i + 1 >= piece.size())
                    throw Error(what + ": " + Offset(at + i) + ": the text ends inside an escape",
                                at + i);
                if (!Decode(pkg, piece.substr(i, 2), false, ignored))
                    throw Error(what + ": " + Offset(at + i) + ": invalid escape \"\\" +
                                    ByteText(piece[i + 1]) + "\"",
                                at + i);
                // Skips the escape's second character, so that the second backslash of an escaped
                // backslash is not taken for the start of another escape.
                ++i;
            }
            throw Error(what + ": the escape codec refused the text");
        }
        at = end;
    }
    return out;
}

std::string ToBase64(const std::string& in, const std::string& what) {
    CIXCommon pkg;
    std::string out;
    for (std::size_t at = 0; at < in.size(); at += kBase64Piece)
        out += Encode(pkg, std::string_view(in).substr(at, kBase64Piece), true, false, what);
    return out;
}

std::string FromBase64(const std::string& in, const std::string& what) {
    // Line breaks and blanks are layout, as in every Base64 file.
    std::string text;
    // Maps each kept character to its place in the input, so errors point at what the caller
    // passed. In "QUJD", CR, LF, "REVG" the second group is at 4 in text but at 6 in the input.
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (!IsBase64Text(c)) throw Error(what + ": " + Offset(i) + ": not a Base64 character", i);
        text += c;
        origin.push_back(i);
    }
    // From here every piece and every substr(g, 4) holds whole groups, as kUnbase64Piece is a
    // multiple of 4 as well.
    if (text.size() % 4 != 0)
        throw Error(what + ": " + std::to_string(text.size()) +
                    " Base64 characters, not a whole number of 4-character groups");
    CIXCommon pkg;
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += kUnbase64Piece) {
        std::string_view piece = std::string_view(text).substr(at, kUnbase64Piece);
        if (Decode(pkg, piece, true, out)) continue;
        for (std::size_t g = 0; g < piece.size(); g += 4) {
            std::string ignored;
            if (!Decode(pkg, piece.substr(g, 4), true, ignored))
                throw Error(what + ": " + Offset(origin[at + g]) + ": malformed Base64 group",
                            origin[at + g]);
        }
        // Reached when each group decodes alone but the piece as a whole was refused.
        throw Error(what + ": the Base64 codec refused the text");
    }
    return out;
}

std::string ConvertCodePage(const std::string& in, unsigned from, unsigned to,
                            const std::string& what) {
    // Values go from the user code page to the data code page when they are encoded.
    CIXDict dict;
    // The data code page comes first and the user code page second, hence to before from.
    dict.SetCodePage(to, from);
    CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
    std::string out;
    for (std::size_t at = 0; at < in.size();) {
        std::size_t end = CharacterCut(in, at, kCodePagePiece);
        std::string escaped =
            Encode(pkg, std::string_view(in).substr(at, end - at), false, true, what);
        // Decoding runs without the code page stage, so it only removes the escapes and the bytes
        // stay in the target code page.
        if (!Decode(pkg, escaped, false, out))
            throw Error(what + ": the escape codec refused its own text");
        at = end;
    }
    return out;
}

std::string To4X(const std::string& in, const std::string& what) {
    // Encode hands each piece over as a C string, which would silently drop everything after a
    // NUL.
    std::size_t nul = in.find('\0');
    if (nul != std::string::npos)
        throw Error(
            what + ": " + Offset(nul) + ": the 4X codec takes text, and a NUL byte ends a text",
            nul);
    FourXMessage msg;
    std::string out;
    for (std::size_t at = 0; at < in.size(); at += k4XPiece)
        out += msg.Encode(in.substr(at, k4XPiece));
    return out;
}

std::string From4X(std::string in, const std::string& what) {
    TrimLineEnds(in);
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i] < '0' || in[i] > '9')
            throw Error(what + ": " + Offset(i) + ": not a decimal digit", i);
    if (in.size() % 3 != 0)
        throw Error(what + ": " + std::to_string(in.size()) +
                    " digits, not a whole number of 3-digit groups");
    FourXMessage msg;
    std::string out;
    // Steps of 1023 digits keep the 3-digit groups whole and give at most 341 bytes each, which is
    // what Decode's buffer holds besides its NUL.
    for (std::size_t at = 0; at < in.size(); at += 3 * k4XPiece)
        out += msg.Decode(in.substr(at, 3 * k4XPiece));
    return out;
}

}  // namespace model
