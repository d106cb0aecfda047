/* A caller of Microsoft's C ABI: built by clang for i686-pc-windows-msvc and linked against
 * ROVodiVur.lib, it runs the demo's legacy and IX exchanges through the C interface from the
 * repository root and checks its requests against the bytes the rovodivur tool wrote into the
 * folder argv[1] (RunCaller.cmake), which also holds the field key. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ROVodiVurC.h"

/* GBK texts of the demo. */
#define GBK_ZHANGSAN "\xd5\xc5\xc8\xfd"                 /* 张三 */
#define GBK_LOGIN_OK "\xb5\xc7\xc2\xbc\xb3\xc9\xb9\xa6" /* 登录成功 */
#define GBK_QUERY_OK "\xb2\xe9\xd1\xaf\xb3\xc9\xb9\xa6" /* 查询成功 */
#define GBK_PUFA "\xc6\xd6\xb7\xa2\xd2\xf8\xd0\xd0"     /* 浦发银行 */
#define GBK_FILLED "\xd2\xd1\xb3\xc9"                   /* 已成 */
#define GBK_QUOTE "\xd0\xd0\xc7\xe9"                    /* 行情 */

static const char kDict[] = "examples/trading_session.xml";
static const char* g_work;

/* Every handle of the run, destroyed at its end whatever failed. */
static struct {
    ROVodiVurDict* dict;
    ROVodiVurIXDict* ixDict;
    ROVodiVurCache* cache;
    ROVodiVurCookies* cookies;
    ROVodiVurMsg *host, *node;
    ROVodiVurPkg *ixHost, *ixNode, *ixReply;
} g;

static int Failed(const char* call, int status, const void* handle) {
    int last = 0;
    const char* text = "";
    int64_t offset = -1;
    ROVodiVurLastError(handle, &last, &text, &offset);
    fprintf(stderr, "%s: status %d: %s (offset %lld)\n", call, status, text, (long long)offset);
    return 0;
}

/* A call that must succeed; h is the handle whose last error explains a failure. */
#define CALL(h, expr)                                                     \
    do {                                                                  \
        int status_ = (expr);                                             \
        if (status_ != ROVODIVUR_OK) return Failed(#expr, status_, (h)); \
    } while (0)
#define EXPECT(cond)                                                          \
    do {                                                                      \
        if (!(cond)) {                                                        \
            fprintf(stderr, "%s:%d: not so: %s\n", __FILE__, __LINE__, #cond); \
            return 0;                                                         \
        }                                                                     \
    } while (0)

/* Reads the file name of the work folder into buf; 0 when it cannot. */
static int ReadWorkFile(const char* name, char* buf, size_t size, size_t* len) {
    char path[1024];
    FILE* f;
    snprintf(path, sizeof path, "%s/%s", g_work, name);
    f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "%s: cannot open\n", path);
        return 0;
    }
    *len = fread(buf, 1, size, f);
    fclose(f);
    return *len < size;
}

/* The bytes written equal the tool's file name. */
static int SameAsTool(const void* bytes, size_t len, const char* name) {
    char expected[4096];
    size_t expectedLen, at;
    if (!ReadWorkFile(name, expected, sizeof expected, &expectedLen)) return 0;
    for (at = 0; at < len && at < expectedLen; ++at)
        if (((const char*)bytes)[at] != expected[at]) break;
    if (at == len && len == expectedLen) return 1;
    fprintf(stderr, "%s: %lu bytes from the tool, %lu written, first difference at %lu\n", name,
            (unsigned long)expectedLen, (unsigned long)len, (unsigned long)at);
    return 0;
}

/* A call refused with status expected, whose last error (on h) says so with a text. */
static int Refused(const void* h, int status, int expected) {
    int last = 0;
    const char* text = "";
    int64_t offset;
    ROVodiVurLastError(h, &last, &text, &offset);
    if (status == expected && last == expected && text[0]) return 1;
    fprintf(stderr, "status %d (last %d: \"%s\"), expected %d\n", status, last, text, expected);
    return 0;
}

static int TextIs(const char* text, const char* expected) {
    if (strcmp(text, expected) == 0) return 1;
    fprintf(stderr, "read \"%s\", expected \"%s\"\n", text, expected);
    return 0;
}

/* The legacy exchange: the login answer fills the node's cache, the node's query request
 * (account secret, session token from the cache) is the tool's byte for byte, and the host's
 * answer with return line, cookies, next page and attachment reads back. */
static int Legacy(void) {
    const void* bytes;
    size_t len, needed;
    char text[64];
    int64_t number, total;
    static const unsigned char receipt[] = {'R', 'C', 'P', 'T', 0x01};
    static const char* const order[] = {"A0001", "09:31:05", "600000", GBK_PUFA, "B",
                                        "7.85",  "1000",     "1000",   GBK_FILLED, ""};
    size_t i;

    CALL(NULL, ROVodiVurDictCreate(0, 0, &g.dict));
    CALL(g.dict, ROVodiVurDictLoadXmlFile(g.dict, kDict));
    CALL(NULL, ROVodiVurCacheCreate(&g.cache));
    CALL(NULL, ROVodiVurMsgCreate(g.dict, NULL, &g.host));
    CALL(NULL, ROVodiVurMsgCreate(g.dict, g.cache, &g.node));

    /* The host answers the login: session token and branch are cache fields, the branch
     * also travels as a cookie. */
    CALL(g.host, ROVodiVurMsgWrite(g.host, 101, NULL, 0));
    CALL(g.host, ROVodiVurMsgAddText(g.host, "8A3F2C9D", 0));
    CALL(g.host, ROVodiVurMsgAddText(g.host, GBK_ZHANGSAN, 0));
    CALL(g.host, ROVodiVurMsgAddText(g.host, "0101", 0));
    CALL(g.host, ROVodiVurMsgAddText(g.host, "12345678", 0));
    CALL(g.host, ROVodiVurMsgEndLine(g.host));
    CALL(NULL, ROVodiVurCookiesCreate(&g.cookies));
    CALL(g.cookies, ROVodiVurCookiesAdd(g.cookies, 1004, "0101"));
    CALL(g.host, ROVodiVurMsgSetReturnCookies(g.host, 0, GBK_LOGIN_OK, 1, g.cookies, NULL));
    CALL(g.host, ROVodiVurMsgBytes(g.host, &bytes, &len));
    CALL(g.node, ROVodiVurMsgRead(g.node, 101, bytes, len));
    CALL(g.node, ROVodiVurMsgExtractCache(g.node, NULL, 0, NULL));
    CALL(g.cache, ROVodiVurCacheGet(g.cache, 1003, text, sizeof text, &len));
    EXPECT(len == 8 && memcmp(text, "8A3F2C9D", 8) == 0);

    /* The node's request. */
    CALL(g.node, ROVodiVurMsgWrite(g.node, 108, NULL, 0));
    CALL(g.node, ROVodiVurMsgSetText(g.node, 1001, "12345678", ROVODIVUR_VALUE_SECRET));
    CALL(g.node, ROVodiVurMsgSetText(g.node, 1030, "20240101", 0));
    CALL(g.node, ROVodiVurMsgSetText(g.node, 1031, "20240131", 0));
    CALL(g.node, ROVodiVurMsgSetLong(g.node, 1033, 3));
    CALL(g.node, ROVodiVurMsgEndLineWithCache(g.node, NULL, 0));
    CALL(g.node, ROVodiVurMsgBytes(g.node, &bytes, &len));
    EXPECT(SameAsTool(bytes, len, "legacy_request.bin"));

    /* The host reads it: a request's values stand in line 0 (it has no return line). */
    CALL(g.host, ROVodiVurMsgRead(g.host, 108, bytes, len));
    CALL(g.host, ROVodiVurMsgMoveToLine(g.host, 0));
    CALL(g.host, ROVodiVurMsgGetText(g.host, 1001, ROVODIVUR_VALUE_SECRET, text, sizeof text,
                                     &needed));
    EXPECT(TextIs(text, "12345678"));
    CALL(g.host, ROVodiVurMsgGetText(g.host, 1003, 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, "8A3F2C9D"));
    CALL(g.host, ROVodiVurMsgGetLong(g.host, 1033, &number));
    EXPECT(number == 3);

    /* Its answer, one order. */
    CALL(g.host, ROVodiVurMsgWrite(g.host, 109, NULL, 0));
    for (i = 0; i < sizeof order / sizeof order[0]; ++i)
        CALL(g.host, ROVodiVurMsgAddText(g.host, order[i], 0));
    CALL(g.host, ROVodiVurMsgEndLine(g.host));
    CALL(g.host, ROVodiVurMsgSetReturn(g.host, 0, GBK_QUERY_OK, 1, "1004=0101", 9, "A0001",
                                       receipt, sizeof receipt));
    CALL(g.host, ROVodiVurMsgBytes(g.host, &bytes, &len));

    /* The node reads the answer. */
    CALL(g.node, ROVodiVurMsgRead(g.node, 109, bytes, len));
    CALL(g.node, ROVodiVurMsgReturn(g.node, &number, &total));
    EXPECT(number == 0 && total == 1);
    CALL(g.node, ROVodiVurMsgReturnText(g.node, ROVODIVUR_RETURN_ERRMSG, text, sizeof text,
                                        &needed));
    EXPECT(TextIs(text, GBK_QUERY_OK));
    CALL(g.node, ROVodiVurMsgReturnText(g.node, ROVODIVUR_RETURN_COOKIES, text, sizeof text,
                                        &needed));
    EXPECT(TextIs(text, "1004=0101"));
    CALL(g.node, ROVodiVurMsgAttachment(g.node, &bytes, &len));
    EXPECT(len == sizeof receipt && memcmp(bytes, receipt, len) == 0);
    CALL(g.node, ROVodiVurMsgGetText(g.node, 1023, 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, "A0001"));
    CALL(g.node, ROVodiVurMsgGetText(g.node, 1012, 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, GBK_PUFA));
    return 1;
}

/* The IX exchange: the node's quote request, a version 2 package whose fields it sets by key,
 * is the tool's byte for byte; the host reads it by key and answers in its format. */
static int Ix(void) {
    const void* bytes;
    size_t len, needed;
    char text[64];
    int64_t number, total;
    uint32_t format, mode;
    static const char* const quote[] = {"600000", GBK_PUFA, "7.85", "7.84", "7.86", "1520300"};
    size_t i;

    CALL(NULL, ROVodiVurIXDictCreate(0, 0, &g.ixDict));
    CALL(g.ixDict, ROVodiVurIXDictLoadXmlFile(g.ixDict, kDict));
    CALL(NULL, ROVodiVurPkgCreate(g.ixDict, NULL, &g.ixNode));
    CALL(NULL, ROVodiVurPkgCreate(g.ixDict, NULL, &g.ixHost));
    CALL(NULL, ROVodiVurPkgCreate(g.ixDict, NULL, &g.ixReply));

    CALL(g.ixNode, ROVodiVurPkgCreateAs(g.ixNode, 102, ROVODIVUR_MODE_WRITE,
                                        0x02u | ROVODIVUR_PKG_REQ | ROVODIVUR_OPT_RESERVED |
                                            ROVODIVUR_OPT_KEYS | ROVODIVUR_OPT_NOSTRUCT,
                                        NULL, 0, 0));
    CALL(g.ixNode, ROVodiVurPkgSetTextByKey(g.ixNode, "code", "600000", 0));
    CALL(g.ixNode, ROVodiVurPkgSetTextByKey(g.ixNode, "market", "SH", 0));
    CALL(g.ixNode, ROVodiVurPkgSetTextByKey(g.ixNode, "session", "8A3F2C9D", 0));
    CALL(g.ixNode, ROVodiVurPkgEndLine(g.ixNode));
    CALL(g.ixNode, ROVodiVurPkgEndRecord(g.ixNode));
    CALL(g.ixNode, ROVodiVurPkgBytes(g.ixNode, &bytes, &len));
    EXPECT(SameAsTool(bytes, len, "ix_request.bin"));

    CALL(g.ixHost, ROVodiVurPkgHostRead(g.ixHost, 102, bytes, len));
    CALL(g.ixHost, ROVodiVurPkgGetTextByKey(g.ixHost, "code", 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, "600000"));
    CALL(g.ixHost, ROVodiVurPkgFormat(g.ixHost, &format, &mode));
    CALL(g.ixReply, ROVodiVurPkgHostWrite(g.ixReply, 103, NULL, 0, format, 1));
    for (i = 0; i < sizeof quote / sizeof quote[0]; ++i)
        CALL(g.ixReply, ROVodiVurPkgAddText(g.ixReply, quote[i], 0));
    CALL(g.ixReply, ROVodiVurPkgEndLine(g.ixReply));
    CALL(g.ixReply, ROVodiVurPkgSetReturn(g.ixReply, 0, GBK_QUOTE, 1, NULL, 0, NULL, NULL, 0));
    CALL(g.ixReply, ROVodiVurPkgBytes(g.ixReply, &bytes, &len));

    CALL(g.ixNode, ROVodiVurPkgNodeRead(g.ixNode, 103, bytes, len));
    CALL(g.ixNode, ROVodiVurPkgReturn(g.ixNode, &number, &total));
    EXPECT(number == 0 && total == 1);
    CALL(g.ixNode, ROVodiVurPkgReturnText(g.ixNode, ROVODIVUR_RETURN_ERRMSG, text, sizeof text,
                                          &needed));
    EXPECT(TextIs(text, GBK_QUOTE));
    CALL(g.ixNode, ROVodiVurPkgGetText(g.ixNode, 1012, 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, GBK_PUFA));
    CALL(g.ixNode, ROVodiVurPkgGetText(g.ixNode, 1016, 0, text, sizeof text, &needed));
    EXPECT(TextIs(text, "1520300"));

    /* Refusals reach this caller as status codes with their texts: bytes that are no
     * package, and a dictionary handed over as a message. */
    EXPECT(Refused(g.ixNode, ROVodiVurPkgNodeRead(g.ixNode, 103, "IX,SPEC=1\r\nxx", 13),
                   ROVODIVUR_E_FORMAT));
    EXPECT(Refused(NULL, ROVodiVurMsgGetText((ROVodiVurMsg*)(void*)g.ixDict, 1011, 0, text,
                                             sizeof text, &needed),
                   ROVODIVUR_E_HANDLE));
    return 1;
}

int main(int argc, char** argv) {
    char key[256], version[16];
    size_t keyLen, needed;
    int ok;
    if (argc != 2) {
        fprintf(stderr, "usage: capi_msvc_caller WORK_DIR\n");
        return 2;
    }
    g_work = argv[1];
    if (!ReadWorkFile("key.bin", key, sizeof key, &keyLen)) return 1;
    ok = ROVodiVurVersionText(version, sizeof version, &needed) == ROVODIVUR_OK &&
         ROVodiVurFieldKeySet(key, keyLen) == ROVODIVUR_OK && Legacy() && Ix();
    ROVodiVurPkgDestroy(g.ixReply);
    ROVodiVurPkgDestroy(g.ixHost);
    ROVodiVurPkgDestroy(g.ixNode);
    ROVodiVurIXDictDestroy(g.ixDict);
    ROVodiVurMsgDestroy(g.node);
    ROVodiVurMsgDestroy(g.host);
    ROVodiVurCookiesDestroy(g.cookies);
    ROVodiVurCacheDestroy(g.cache);
    ROVodiVurDictDestroy(g.dict);
    ROVodiVurFieldKeyClear();
    if (!ok) return 1;
    printf("interface %s: the legacy and the IX exchange as the tool writes them\n", version);
    return 0;
}
