/*
 * Lists the fields of a structure and resolves the text a person typed to one of their IDs.
 * FieldsOf fills two parallel vectors from the dictionary, and ResolveField searches them: digits
 * as an ID, other text as a legacy description.
 */
#include "FieldNames.h"

#include <cctype>
#include <cstring>

#include "ModelError.h"

namespace model {

namespace {

bool IsNumber(const std::string& t) {
    // Five digits at most keep stoul from overflowing; 65536 passes here and fails the range test
    // below. A longer text such as 000123 does not count as a number.
    if (t.empty() || t.size() > 5) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::stoul(t) <= 65535;
}

// ASCII letters in lower case; the second byte of a double-byte character (GBK and Big5 lead
// bytes are 0x81 and above) is part of that character and stays as it is.
std::string FoldCase(const std::string& t) {
    std::string out = t;
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        // Steps over the second byte: 0x81 0x41 stays as it is, while a 0x41 standing alone
        // becomes 0x61. A lead byte at the very end moves i past the size, which the loop test
        // still catches.
        if (b >= 0x81)
            ++i;
        else
            out[i] = static_cast<char>(std::tolower(b));
    }
    return out;
}

}  // namespace

StructFields FieldsOf(const LoadedDict& d, unsigned short structId) {
    StructFields f;
    // A missing record gives an empty description, which keeps both vectors the same length.
    auto desc = [](const tagFIELDINFO* info) {
        return info ? std::string(info->m_szDesc, strnlen(info->m_szDesc, sizeof(info->m_szDesc)))
                    : std::string();
    };
    if (d.legacy) {
        if (!d.legacy->GetStructInfo(structId))
            throw Error("structure " + std::to_string(structId) + ": not in " + d.path);
        for (unsigned short i = 0; i < d.legacy->GetFieldNum(structId); ++i) {
            unsigned short id = d.legacy->GetFieldID(structId, i);
            f.ids.push_back(id);
            f.descriptions.push_back(desc(d.legacy->GetFieldInfo(id)));
        }
        return f;
    }
    const tagIXSTRUCTINFO* s = d.ix->FindBuildinStructInfo(structId);
    if (!s) throw Error("structure " + std::to_string(structId) + ": not in " + d.path);
    for (unsigned short i = 0; i < s->m_wFieldNum; ++i) {
        const tagFIELDREF& r = s->m_pFieldRefs[i];
        f.ids.push_back(r.m_wFieldID);
        // Looks up by the structure ID in the reference, not by structId, because a reference may
        // name a global field, stored under 0.
        f.descriptions.push_back(desc(d.ix->FindBuildinFieldInfo(r.m_wStructID, r.m_wFieldID)));
    }
    return f;
}

unsigned short ResolveField(const std::string& field, const std::string& shown,
                            const StructFields& f, bool ix, unsigned short structId,
                            const std::string& arg) {
    if (IsNumber(field)) {
        auto id = static_cast<unsigned short>(std::stoul(field));
        // A number is matched against IDs alone and otherwise refused, so a description made up of
        // such digits cannot be reached by its text.
        for (unsigned short known : f.ids)
            if (known == id) return id;
        throw Error("argument '" + arg + "': field " + field + " is not in structure " +
                    std::to_string(structId));
    }
    if (ix) return 0;
    const std::string folded = FoldCase(field);
    unsigned short found = 0;
    // Runs to the end even after a match, so that a second one is reported rather than the first
    // taken silently.
    for (std::size_t i = 0; i < f.ids.size(); ++i) {
        if (FoldCase(f.descriptions[i]) != folded) continue;
        if (found)
            throw Error("argument '" + arg + "': several fields of structure " +
                        std::to_string(structId) + " are described as '" + shown +
                        "'; give the field ID");
        found = f.ids[i];
    }
    if (!found)
        throw Error("argument '" + arg + "': structure " + std::to_string(structId) +
                    " has no field with ID or description '" + shown + "'");
    return found;
}

}  // namespace model
