#include "util/XMLDocument.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/Alloc.h"
#include "util/scan/Words.h"

namespace rovodivur {

namespace {

// Character classes of the grammar.
constexpr unsigned char kBlank = 1;    // space, tab, CR, LF
constexpr unsigned char kNameEnd = 2;  // ends a name: NUL and the ten delimiters
// A name may not end on NUL or a line break: "<field" followed directly by a line break is a
// syntax error, while a space or tab there is fine.
constexpr unsigned char kBadNameEnd = 4;

struct CharClasses {
    unsigned char v[256];
    constexpr CharClasses() : v() {
        for (unsigned char c : {' ', '\t', '\r', '\n'}) v[c] |= kBlank;
        // The single quote is not a delimiter: it may stand inside names.
        for (unsigned char c : {'\0', ' ', '\t', '\r', '\n', '<', '>', '/', '?', '=', '"'})
            v[c] |= kNameEnd;
        for (unsigned char c : {'\0', '\r', '\n'}) v[c] |= kBadNameEnd;
    }
};
constexpr CharClasses kClasses;

inline unsigned char ClassOf(char c) {
    return kClasses.v[static_cast<unsigned char>(c)];
}

inline char* SkipBlanks(char* p) {
    while (ClassOf(*p) & kBlank) ++p;
    return p;
}

inline char* ScanName(char* p) {
    while (!(ClassOf(*p) & kNameEnd)) ++p;
    return p;
}

// The document's copy carries this many zero bytes behind its terminating NUL, so a scan may
// load a whole word at any position up to the NUL without leaving the allocation.
constexpr std::size_t kTextPadding = sizeof(uint64_t);

// The next c (never NUL) from p on, or null when the text's NUL comes first. Eight bytes at a
// time: values and texts are mostly short, and a word test beats both a byte loop and a
// library call's setup.
inline char* FindChar(char* p, char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    for (;; p += sizeof(uint64_t)) {
        const uint64_t word = scan::LoadWord64(p);
        const uint64_t marks = scan::ZeroBytes(word) | scan::BytesEqual(word, b);
        if (marks) {
            p += scan::FirstMarkedByte(marks);
            return *p == c ? p : nullptr;
        }
    }
}

// A zeroed-tail buffer for a text of nLen bytes, or null.
char* NewTextCopy(std::size_t nLen) {
    char* text = static_cast<char*>(RvMalloc(nLen + 1 + kTextPadding));
    if (text) std::memset(text + nLen, 0, 1 + kTextPadding);
    return text;
}

inline unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool SameNameN(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The first non-text node from pNode on whose name is the n bytes at pszName.
tagXMLNODE* FindNamedSibling(tagXMLNODE* pNode, const char* pszName, std::size_t n) {
    for (; pNode; pNode = pNode->m_pNext) {
        if (pNode->m_nType != XML_NODE_TEXT && static_cast<std::size_t>(pNode->m_nNameLen) == n &&
            SameNameN(pNode->m_pszName, pszName, n))
            return pNode;
    }
    return nullptr;
}

bool SameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = FoldCase(static_cast<unsigned char>(*a));
        if (ca != FoldCase(static_cast<unsigned char>(*b))) return false;
        if (ca == 0) return true;
    }
}

// Appends item to a list known by its head and tail, through the given link member.
template <class T>
inline void Append(T*& head, T*& tail, T* item, T* T::*link) {
    if (tail)
        tail->*link = item;
    else
        head = item;
    tail = item;
}

// The first block is sized from the text, which covers a typical dictionary file in one
// block; later blocks double the pool so a hostile document costs few allocations.
constexpr std::size_t kMinPoolBlock = 16 * 1024;
constexpr std::size_t kPoolBytesPerTextByte = 3;

}  // namespace

struct CXMLDocument::PoolBlock {
    PoolBlock* m_pNext;
    std::size_t m_nSize;  // payload bytes behind the header
};

CXMLDocument::CXMLDocument()
    : m_pszText(nullptr),
      m_nTextLen(0),
      m_pFirstNode(nullptr),
      m_pFirstAttr(nullptr),
      m_pBlocks(nullptr),
      m_pPoolNext(nullptr),
      m_pPoolEnd(nullptr) {}

CXMLDocument::~CXMLDocument() {
    Clear();
}

void CXMLDocument::Clear() {
    while (m_pBlocks) {
        PoolBlock* next = m_pBlocks->m_pNext;
        RvFree(m_pBlocks);
        m_pBlocks = next;
    }
    RvFree(m_pszText);
    m_pszText = nullptr;
    m_nTextLen = 0;
    m_pFirstNode = nullptr;
    m_pFirstAttr = nullptr;
    m_pPoolNext = nullptr;
    m_pPoolEnd = nullptr;
}

void* CXMLDocument::AllocRecord(std::size_t nBytes) {
    if (static_cast<std::size_t>(m_pPoolEnd - m_pPoolNext) < nBytes) {
        std::size_t size = m_pBlocks ? m_pBlocks->m_nSize * 2
                                     : static_cast<std::size_t>(m_nTextLen) * kPoolBytesPerTextByte;
        if (size < kMinPoolBlock) size = kMinPoolBlock;
        void* raw = RvMalloc(sizeof(PoolBlock) + size);
        if (!raw) return nullptr;
        PoolBlock* block = static_cast<PoolBlock*>(raw);
        block->m_pNext = m_pBlocks;
        block->m_nSize = size;
        m_pBlocks = block;
        m_pPoolNext = static_cast<char*>(raw) + sizeof(PoolBlock);
        m_pPoolEnd = m_pPoolNext + size;
    }
    void* record = m_pPoolNext;
    m_pPoolNext += nBytes;
    return record;
}

// Both record types are pointer-aligned multiples of the pointer size, so records carved one
// after another from a block stay aligned.
static_assert(sizeof(tagXMLNODE) % alignof(tagXMLNODE) == 0 &&
                  sizeof(tagXMLATTR) % alignof(tagXMLNODE) == 0 &&
                  alignof(tagXMLATTR) <= alignof(tagXMLNODE),
              "records must pack without padding");

int CXMLDocument::LoadBuffer(const char* pText, long nLen) {
    Clear();
    if (!pText || nLen < 0) return 0;
    char* text = NewTextCopy(static_cast<std::size_t>(nLen));
    if (!text) return 0;
    std::memcpy(text, pText, static_cast<std::size_t>(nLen));
    m_pszText = text;
    m_nTextLen = nLen;
    return ParseOwnedText();
}

int CXMLDocument::LoadFile(const char* pszPath) {
    Clear();
    if (!pszPath) return 0;
    std::FILE* file = std::fopen(pszPath, "rb");
    if (!file) return 0;
    long len = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) len = std::ftell(file);
    if (len < 0 || len == LONG_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return 0;
    }
    // The file is read straight into the document's own copy: one allocation and no second
    // copy, then the same parser as LoadBuffer.
    char* text = NewTextCopy(static_cast<std::size_t>(len));
    if (!text) {
        std::fclose(file);
        return 0;
    }
    std::size_t got = std::fread(text, 1, static_cast<std::size_t>(len), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        RvFree(text);
        return 0;
    }
    // A file that shrank since its length was taken: the zero tail starts at its real end.
    std::memset(text + got, 0, static_cast<std::size_t>(len) - got + 1 + kTextPadding);
    m_pszText = text;
    m_nTextLen = static_cast<long>(got);
    return ParseOwnedText();
}

int CXMLDocument::ParseOwnedText() {
    if (Parse()) return 1;
    Clear();
    return 0;
}

// One pass over m_pszText with an explicit current element: depth costs no stack. Every scan
// stops at a NUL, and the copy ends in one, so nothing past the text is ever read. NULs are
// written only behind the scan position, so they never cut a construct still being read.
int CXMLDocument::Parse() {
    char* p = m_pszText;
    tagXMLNODE* current = nullptr;      // innermost open element
    tagXMLNODE* lastSibling = nullptr;  // the next node is linked after this one
    tagXMLNODE* lastNode = nullptr;     // tail of the document-order node list
    tagXMLATTR* lastAttr = nullptr;     // tail of the document-order attribute list
    // A text node ends at a blank or at the '<' that follows it; its NUL is written once that
    // '<' has been read.
    char* textEnd = nullptr;

    auto newNode = [&](unsigned long type, char* name, char* nameEnd) -> tagXMLNODE* {
        tagXMLNODE* node = static_cast<tagXMLNODE*>(AllocRecord(sizeof(tagXMLNODE)));
        if (!node) return nullptr;
        node->m_pParent = current;
        node->m_pNext = nullptr;
        node->m_pFirstChild = nullptr;
        node->m_pszName = name;
        node->m_nNameLen = nameEnd - name;
        node->m_pFirstAttr = nullptr;
        node->m_nType = type;
        node->m_pNextNode = nullptr;
        // After a top-level end tag there is no last sibling: what follows at the top level
        // is parsed but joins no chain that a lookup walks.
        if (lastSibling)
            lastSibling->m_pNext = node;
        else if (current)
            current->m_pFirstChild = node;
        lastSibling = node;
        Append(m_pFirstNode, lastNode, node, &tagXMLNODE::m_pNextNode);
        return node;
    };

    for (;;) {
        p = SkipBlanks(p);
        if (*p == '\0') break;  // the end, or an embedded NUL that ends the document early

        if (*p != '<') {
            char* lt = FindChar(p, '<');
            if (!lt || !current) return 0;  // unterminated text, or text at the top level
            char* end = lt;
            while (ClassOf(end[-1]) & kBlank) --end;  // stops at p, which is not a blank
            if (!newNode(XML_NODE_TEXT, p, end)) return 0;
            textEnd = end;
            p = lt;
            continue;
        }

        const char next = p[1];
        if (textEnd) {
            *textEnd = '\0';
            textEnd = nullptr;
        }

        if (next == '/') {
            char* name = SkipBlanks(p + 2);
            if (*name == '\0' || *name == '>') return 0;
            char* gt = FindChar(name, '>');
            if (!gt || !current) return 0;
            char* end = gt;
            while (ClassOf(end[-1]) & kBlank) --end;
            *end = '\0';
            std::size_t len = static_cast<std::size_t>(end - name);
            if (len != static_cast<std::size_t>(current->m_nNameLen) ||
                !SameNameN(name, current->m_pszName, len))
                return 0;
            // The closed element is its parent's last child, so later siblings follow it.
            tagXMLNODE* closed = current;
            current = current->m_pParent;
            lastSibling = current ? closed : nullptr;
            p = gt + 1;
            continue;
        }

        const bool decl = next == '?';
        char* q = SkipBlanks(p + (decl ? 2 : 1));
        if (ClassOf(*q) & kNameEnd) return 0;  // no name
        char* name = q;
        q = ScanName(q);
        if (ClassOf(*q) & kBadNameEnd) return 0;
        char* nameEnd = q;
        tagXMLNODE* node = newNode(XML_NODE_DECL, name, nameEnd);
        if (!node) return 0;

        tagXMLATTR* lastOwnAttr = nullptr;
        for (;;) {
            q = SkipBlanks(q);
            if (ClassOf(*q) & kNameEnd) break;
            char* attrName = q;
            q = ScanName(q);
            if (ClassOf(*q) & kBadNameEnd) return 0;
            char* attrNameEnd = q;
            q = SkipBlanks(q);
            if (*q != '=') return 0;
            q = SkipBlanks(q + 1);
            const char quote = *q;
            if (quote != '"' && quote != '\'') return 0;
            // Verbatim up to the same quote: the other quote, '<', '>', '&' and line breaks
            // belong to the value.
            char* value = q + 1;
            char* valueEnd = FindChar(value, quote);
            if (!valueEnd) return 0;
            *attrNameEnd = '\0';
            *valueEnd = '\0';
            q = valueEnd + 1;

            tagXMLATTR* attr = static_cast<tagXMLATTR*>(AllocRecord(sizeof(tagXMLATTR)));
            if (!attr) return 0;
            attr->m_pNext = nullptr;
            attr->m_pszName = attrName;
            attr->m_pszValue = value;
            attr->m_pNextAttr = nullptr;
            Append(node->m_pFirstAttr, lastOwnAttr, attr, &tagXMLATTR::m_pNext);
            Append(m_pFirstAttr, lastAttr, attr, &tagXMLATTR::m_pNextAttr);
        }

        if (q[0] == '?' && q[1] == '>' && decl) {
            p = q + 2;
        } else if (q[0] == '/' && q[1] == '>' && !decl) {
            node->m_nType = XML_NODE_EMPTY;
            p = q + 2;
        } else if (q[0] == '>' && !decl) {
            node->m_nType = XML_NODE_ELEMENT;
            current = node;
            lastSibling = nullptr;  // its children start a new chain
            p = q + 1;
        } else {
            return 0;
        }
        // The name may end on the '/', '?' or '>' just read: terminate it only now.
        *nameEnd = '\0';
    }
    return current ? 0 : 1;  // an element left open fails the load
}

tagXMLNODE* CXMLDocument::FindNode(const char* pszPath) {
    if (!pszPath) return nullptr;
    tagXMLNODE* node = nullptr;
    const char* s = pszPath;
    for (;;) {
        while (*s == '/' || *s == ' ' || *s == '\t') ++s;
        if (*s == '\0') return node;
        const char* segEnd = s;
        while (*segEnd && *segEnd != '/') ++segEnd;
        const char* nameEnd = segEnd;
        while (nameEnd[-1] == ' ' || nameEnd[-1] == '\t') --nameEnd;  // stops at s
        node = FindNamedSibling(GetFirstChild(node), s, static_cast<std::size_t>(nameEnd - s));
        if (!node) return nullptr;
        s = segEnd;
    }
}

const char* CXMLDocument::GetNodeText(const char* pszPath) {
    return GetText(FindNode(pszPath));
}

const char* CXMLDocument::GetText(tagXMLNODE* pNode) {
    if (!pNode || !pNode->m_pFirstChild || pNode->m_pFirstChild->m_nType != XML_NODE_TEXT)
        return nullptr;
    return pNode->m_pFirstChild->m_pszName;
}

tagXMLNODE* CXMLDocument::FindChild(tagXMLNODE* pParent, const char* pszName) {
    if (!pszName) return nullptr;
    return FindNamedSibling(GetFirstChild(pParent), pszName, std::strlen(pszName));
}

tagXMLNODE* CXMLDocument::GetFirstChild(tagXMLNODE* pNode) {
    return pNode ? pNode->m_pFirstChild : m_pFirstNode;
}

tagXMLNODE* CXMLDocument::GetNextSibling(tagXMLNODE* pNode) {
    return pNode ? pNode->m_pNext : nullptr;
}

const char* CXMLDocument::GetAttribute(tagXMLNODE* pNode, const char* pszName) {
    tagXMLATTR* attr = FindAttribute(pNode, pszName);
    return attr ? attr->m_pszValue : nullptr;
}

tagXMLATTR* CXMLDocument::FindAttribute(tagXMLNODE* pNode, const char* pszName) {
    if (!pNode || !pszName) return nullptr;
    for (tagXMLATTR* attr = pNode->m_pFirstAttr; attr; attr = attr->m_pNext) {
        if (SameName(attr->m_pszName, pszName)) return attr;
    }
    return nullptr;
}

tagXMLATTR* CXMLDocument::GetFirstAttribute(tagXMLNODE* pNode) {
    return pNode ? pNode->m_pFirstAttr : nullptr;
}

tagXMLATTR* CXMLDocument::GetNextAttribute(tagXMLATTR* pAttr) {
    return pAttr ? pAttr->m_pNext : nullptr;
}

}  // namespace rovodivur
