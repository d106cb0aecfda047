// The XML reader over any bytes: a load either fails with an empty document or gives a tree
// whose every node, attribute and path lookup can be walked without leaving the document.
#include <strings.h>

#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLATTR;
using rovodivur::tagXMLNODE;
using rovodivur::XML_NODE_TEXT;

namespace {

// Paths the importers ask for, so that lookups also run down trees the fuzzer grows.
const char* const kImporterPaths[] = {"root",
                                      "root/version",
                                      "root/fields/field",
                                      "root/structs/struct",
                                      "/root//fields/ field ",
                                      "mapper/fields/field",
                                      "root/mapper",
                                      "",
                                      "///",
                                      nullptr};

// Visits every attribute of a node through both the list and the name lookups.
void WalkAttributes(CXMLDocument& doc, tagXMLNODE* node) {
    for (tagXMLATTR* attr = doc.GetFirstAttribute(node); attr; attr = doc.GetNextAttribute(attr)) {
        FUZZ_CHECK(attr->m_pszName && attr->m_pszValue);
        // The first attribute of a name is what the lookups return; it precedes this one.
        tagXMLATTR* found = doc.FindAttribute(node, attr->m_pszName);
        FUZZ_CHECK(found != nullptr);
        FUZZ_CHECK(doc.GetAttribute(node, attr->m_pszName) == found->m_pszValue);
    }
}

// Rebuilds the slash path of a node from its ancestors' names, when none holds a slash or a
// blank (which a path segment cannot express), and checks it finds a node of that name.
void CheckPathLookup(CXMLDocument& doc, tagXMLNODE* node) {
    std::string path;
    int depth = 0;
    for (tagXMLNODE* n = node; n; n = n->m_pParent) {
        if (n->m_nType == XML_NODE_TEXT || ++depth > 8) return;
        if (std::strpbrk(n->m_pszName, "/ \t")) return;
        path = std::string(n->m_pszName) + (path.empty() ? "" : "/") + path;
    }
    tagXMLNODE* found = doc.FindNode(path.c_str());
    // Only nodes linked into the top-level chain are reachable, so absence is allowed.
    if (found) FUZZ_CHECK(strcasecmp(found->m_pszName, node->m_pszName) == 0);
    doc.GetNodeText(path.c_str());
}

void WalkDocument(CXMLDocument& doc) {
    long nodes = 0;
    // Document order reaches every node, linked into the top-level chain or not.
    for (tagXMLNODE* node = doc.GetFirstChild(nullptr); node; node = node->m_pNextNode) {
        FUZZ_CHECK(node->m_pszName != nullptr);
        FUZZ_CHECK(std::strlen(node->m_pszName) == static_cast<std::size_t>(node->m_nNameLen));
        if (node->m_nType != XML_NODE_TEXT) {
            WalkAttributes(doc, node);
            if (nodes < 64) CheckPathLookup(doc, node);
        }
        doc.GetText(node);
        for (tagXMLNODE* child = doc.GetFirstChild(node); child;
             child = doc.GetNextSibling(child)) {
            FUZZ_CHECK(child->m_pParent == node);
            if (child->m_nType != XML_NODE_TEXT) doc.FindChild(node, child->m_pszName);
        }
        ++nodes;
    }
    for (const char* const* path = kImporterPaths; *path; ++path) {
        doc.FindNode(*path);
        doc.GetNodeText(*path);
    }
    doc.FindNode(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXMLDocument doc;
    static const char kNothing = '\0';
    const char* text = size ? reinterpret_cast<const char*>(data) : &kNothing;
    if (!doc.LoadBuffer(text, static_cast<long>(size))) {
        FUZZ_CHECK(doc.GetFirstChild(nullptr) == nullptr);
        FUZZ_CHECK(doc.FindNode("root") == nullptr);
        return 0;
    }
    WalkDocument(doc);
    // A second load over a loaded document discards the first tree and must give the same.
    FUZZ_CHECK(doc.LoadBuffer(text, static_cast<long>(size)) == 1);
    WalkDocument(doc);
    return 0;
}
