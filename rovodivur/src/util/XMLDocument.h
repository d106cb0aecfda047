// The small, non-validating XML reader behind the dictionary and mapper imports. It reads a
// whole document into its own copy, builds a tree of declaration, element and text nodes in
// place over that copy (names, texts and values are NUL-terminated inside it, never copied)
// and answers slash-path, text and attribute questions.
//
// Accepted: elements, attributes in single or double quotes, text and <?...?> declarations.
// Anything else (comments, DOCTYPE, CDATA, text outside an element) fails the whole load.
// Nothing is decoded: every string handed out is the raw bytes of the document. All name
// comparisons are ASCII case-insensitive.
//
// Untrusted input: any byte sequence either loads or fails (0, document empty). Parsing and
// freeing never recurse, so nesting depth costs heap, never stack.
//
// Pointers handed out stay valid until the document is cleared, reloaded or destroyed.
#ifndef ROVODIVUR_UTIL_XMLDOCUMENT_H
#define ROVODIVUR_UTIL_XMLDOCUMENT_H

#include <cstddef>

namespace rovodivur {

// Node types (m_nType); the importers test these exact values.
constexpr unsigned long XML_NODE_DECL = 0;     // <?name attr="v" ...?>
constexpr unsigned long XML_NODE_EMPTY = 1;    // <name attr="v" .../>
constexpr unsigned long XML_NODE_ELEMENT = 2;  // <name attr="v" ...> content </name>
constexpr unsigned long XML_NODE_TEXT = 3;     // character data between tags

struct tagXMLATTR {
    tagXMLATTR* m_pNext;      // next attribute of the same element, in written order
    char* m_pszName;          // NUL-terminated
    char* m_pszValue;         // without its quotes, NUL-terminated; may be empty
    tagXMLATTR* m_pNextAttr;  // next attribute in document order
};

struct tagXMLNODE {
    tagXMLNODE* m_pParent;      // enclosing element; null at the top level
    tagXMLNODE* m_pNext;        // next sibling
    tagXMLNODE* m_pFirstChild;  // first child, null if none
    char* m_pszName;            // element or declaration name; for a text node the text
    long m_nNameLen;            // length of m_pszName in bytes
    tagXMLATTR* m_pFirstAttr;   // first attribute of this element
    unsigned long m_nType;      // XML_NODE_*
    tagXMLNODE* m_pNextNode;    // next node in document order
};

class CXMLDocument {
public:
    CXMLDocument();
    virtual ~CXMLDocument();
    CXMLDocument(const CXMLDocument&) = delete;
    CXMLDocument& operator=(const CXMLDocument&) = delete;

    // 1 when the file was read and parsed; 0 (document empty) when it cannot be opened or
    // read, or does not parse. An empty file loads as an empty document.
    int LoadFile(const char* pszPath);
    // 1 when the nLen bytes at pText parsed; 0 (document empty) otherwise. The bytes are
    // copied; an embedded NUL ends the document early.
    int LoadBuffer(const char* pText, long nLen);
    // Frees every node, attribute and the text copy.
    void Clear();

    // The node at a slash-separated path such as "root/fields/field": at each level the first
    // non-text child of that name. Leading slashes and blanks around segments are ignored.
    tagXMLNODE* FindNode(const char* pszPath);
    const char* GetNodeText(const char* pszPath);
    // The text of the node's first child when that child is a text node, else null.
    const char* GetText(tagXMLNODE* pNode);
    // First non-text child of pParent (null: of the top level) named pszName.
    tagXMLNODE* FindChild(tagXMLNODE* pParent, const char* pszName);
    // pNode's first child; for null, the first top-level node.
    tagXMLNODE* GetFirstChild(tagXMLNODE* pNode);
    tagXMLNODE* GetNextSibling(tagXMLNODE* pNode);
    const char* GetAttribute(tagXMLNODE* pNode, const char* pszName);
    tagXMLATTR* FindAttribute(tagXMLNODE* pNode, const char* pszName);
    tagXMLATTR* GetFirstAttribute(tagXMLNODE* pNode);
    tagXMLATTR* GetNextAttribute(tagXMLATTR* pAttr);

private:
    struct PoolBlock;

    // Takes ownership of m_pszText (m_nTextLen bytes and a NUL) and parses it; on failure the
    // document is cleared.
    int ParseOwnedText();
    int Parse();
    // Node and attribute records are carved from a few large blocks rather than one heap
    // block each: a dictionary holds tens of thousands of attributes, and per-record heap
    // calls would dominate the load. Null when a block cannot be allocated.
    void* AllocRecord(std::size_t nBytes);

    char* m_pszText;           // the document's own copy, m_nTextLen + 1 bytes, owned
    long m_nTextLen;           // without the terminating NUL
    tagXMLNODE* m_pFirstNode;  // first node in document order and of the top level
    tagXMLATTR* m_pFirstAttr;  // first attribute in document order
    PoolBlock* m_pBlocks;      // record blocks, newest first
    char* m_pPoolNext;         // free space in the newest block
    char* m_pPoolEnd;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_XMLDOCUMENT_H
