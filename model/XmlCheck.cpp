#include "XmlCheck.h"

#if ROVODIVUR_MODEL_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace model {

#if ROVODIVUR_MODEL_PUGIXML

namespace {

// "line L, column C" of a byte offset (both from 1; the column counts bytes).
std::string Place(const std::string& bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
    const std::size_t lineStart = bytes.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t column =
        lineStart == std::string::npos || offset == 0 ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's reader compares names ASCII case-insensitively.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* ForeignNode(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_comment:
            return "a comment";
        case pugi::node_doctype:
            return "a DOCTYPE";
        case pugi::node_cdata:
            return "a CDATA section";
        case pugi::node_pi:
            return "a processing instruction";
        default:
            return nullptr;
    }
}

// The first node in document order that the library's reader does not take.
struct ForeignFinder : pugi::xml_tree_walker {
    pugi::xml_node found;
    bool for_each(pugi::xml_node& node) override {
        if (!ForeignNode(node.type())) return true;
        found = node;
        return false;
    }
};

}  // namespace

std::string XmlRefusalPlace(const std::string& bytes) {
    pugi::xml_document doc;
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_doctype |
                           pugi::parse_pi | pugi::parse_declaration;
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), flags);
    if (!r)
        return "malformed XML, " + Place(bytes, static_cast<std::size_t>(r.offset)) + ": " +
               r.description();
    ForeignFinder finder;
    doc.traverse(finder);
    if (!finder.found) return std::string();
    // The node's offset is that of its text, just behind the markup that opens it.
    const ptrdiff_t at = finder.found.offset_debug();
    const std::size_t open = bytes.rfind('<', at < 0 ? 0 : static_cast<std::size_t>(at));
    return Place(bytes, open == std::string::npos ? 0 : open) + ": " +
           ForeignNode(finder.found.type()) + ", which a dictionary file cannot hold";
}

std::string NotADictionaryFile(const std::string& bytes) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return std::string();
    const pugi::xml_node root = doc.document_element();
    if (!root) return "it holds no element";
    static const char* const kElements[] = {"version", "buildno", "types",
                                            "aligns",  "fields",  "sessions"};
    std::string held;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = Lower(child.name());
        if (Lower(root.name()) == "root" &&
            std::find(std::begin(kElements), std::end(kElements), name) != std::end(kElements))
            return std::string();
        if (held.size() < 200)
            held += (held.empty() ? "<" : ", <") + std::string(child.name()) + ">";
    }
    return "its root element is <" + std::string(root.name()) + ">, holding " +
           (held.empty() ? std::string("no element") : held);
}

#else

std::string XmlRefusalPlace(const std::string&) {
    return std::string();
}

std::string NotADictionaryFile(const std::string&) {
    return std::string();
}

#endif

}  // namespace model
