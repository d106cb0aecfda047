{ An external unit over ROVodiVur's C interface (ROVodiVurC.h), the functions of the
  exchanges: every function cdecl, handles as untyped pointers, size_t as SizeUInt, texts as
  PAnsiChar (GBK bytes), views as pointers. }
unit ROVodiVurC;

interface

const
    ROVodiVurLib = 'ROVodiVur';
    ROVODIVUR_OK = 0;
    ROVODIVUR_E_HANDLE = -2;
    ROVODIVUR_E_FORMAT = -9;
    ROVODIVUR_VALUE_SECRET = $01;
    ROVODIVUR_RETURN_ERRMSG = 0;
    ROVODIVUR_RETURN_COOKIES = 1;
    ROVODIVUR_PKG_REQ = $0010;
    ROVODIVUR_OPT_RESERVED = $0100;
    ROVODIVUR_OPT_KEYS = $0200;
    ROVODIVUR_OPT_NOSTRUCT = $0800;
    ROVODIVUR_MODE_WRITE = 2;

type
    HROVodiVur = Pointer; { every handle kind }
    PSizeUInt = ^SizeUInt;

function ROVodiVurLastError(hAny: HROVodiVur; out nStatus: LongInt; out pszText: PAnsiChar;
    out nOffset: Int64): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurVersionText(pszBuf: PAnsiChar; nSize: SizeUInt; out nNeeded: SizeUInt): LongInt;
    cdecl; external ROVodiVurLib;
function ROVodiVurFieldKeySet(pKey: Pointer; nLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurFieldKeyClear: LongInt; cdecl; external ROVodiVurLib;

{ Legacy dictionary, cache, cookies. }
function ROVodiVurDictCreate(wVersion, wBuildNo: Word; out hDict: HROVodiVur): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurDictDestroy(hDict: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurDictLoadXmlFile(hDict: HROVodiVur; pszPath: PAnsiChar): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurCacheCreate(out hCache: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurCacheDestroy(hCache: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurCacheGet(hCache: HROVodiVur; wFieldID: Word; pOut: Pointer; nSize: SizeUInt;
    out nLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurCookiesCreate(out hCookies: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurCookiesDestroy(hCookies: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurCookiesAdd(hCookies: HROVodiVur; wFieldID: Word; pszValue: PAnsiChar): LongInt;
    cdecl; external ROVodiVurLib;

{ Legacy message. }
function ROVodiVurMsgCreate(hDict, hCache: HROVodiVur; out hMsg: HROVodiVur): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgDestroy(hMsg: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgWrite(hMsg: HROVodiVur; wStructID: Word; pBuf: Pointer; nSize: SizeUInt): LongInt;
    cdecl; external ROVodiVurLib;
function ROVodiVurMsgRead(hMsg: HROVodiVur; wStructID: Word; pBytes: Pointer; nLen: SizeUInt): LongInt;
    cdecl; external ROVodiVurLib;
function ROVodiVurMsgBytes(hMsg: HROVodiVur; out pBytes: Pointer; out nLen: SizeUInt): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgAddText(hMsg: HROVodiVur; pszValue: PAnsiChar; uFlags: Cardinal): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgSetText(hMsg: HROVodiVur; wFieldID: Word; pszValue: PAnsiChar;
    uFlags: Cardinal): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgSetLong(hMsg: HROVodiVur; wFieldID: Word; nValue: Int64): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgEndLine(hMsg: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgEndLineWithCache(hMsg: HROVodiVur; pItems: Pointer; nLen: SizeUInt): LongInt;
    cdecl; external ROVodiVurLib;
function ROVodiVurMsgSetReturn(hMsg: HROVodiVur; nRetNo: Int64; pszErrmsg: PAnsiChar; nTotal: Int64;
    pszCookies: PAnsiChar; nCookiesLen: SizeUInt; pszNextPageId: PAnsiChar; pAttach: Pointer;
    nAttachLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgSetReturnCookies(hMsg: HROVodiVur; nRetNo: Int64; pszErrmsg: PAnsiChar;
    nTotal: Int64; hCookies: HROVodiVur; pszNextPageId: PAnsiChar): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgReturn(hMsg: HROVodiVur; out nRetNo, nTotal: Int64): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgReturnText(hMsg: HROVodiVur; nWhich: LongInt; pszBuf: PAnsiChar; nSize: SizeUInt;
    out nNeeded: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgMoveToLine(hMsg: HROVodiVur; nLine: SizeUInt): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgGetText(hMsg: HROVodiVur; wFieldID: Word; uFlags: Cardinal; pszBuf: PAnsiChar;
    nSize: SizeUInt; out nNeeded: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurMsgGetLong(hMsg: HROVodiVur; wFieldID: Word; out nValue: Int64): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurMsgAttachment(hMsg: HROVodiVur; out pData: Pointer; out nLen: SizeUInt): LongInt;
    cdecl; external ROVodiVurLib;
function ROVodiVurMsgExtractCache(hMsg: HROVodiVur; pItems: Pointer; nSize: SizeUInt;
    pnUsed: PSizeUInt): LongInt; cdecl; external ROVodiVurLib;

{ IX dictionary and package. }
function ROVodiVurIXDictCreate(wVersion, wBuildNo: Word; out hDict: HROVodiVur): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurIXDictDestroy(hDict: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurIXDictLoadXmlFile(hDict: HROVodiVur; pszPath: PAnsiChar): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgCreate(hDict, hCache: HROVodiVur; out hPkg: HROVodiVur): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgDestroy(hPkg: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgCreateAs(hPkg: HROVodiVur; wStructID: Word; dwMode, dwPkgFormat: Cardinal;
    pBuf: Pointer; nUsed, nSize: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgHostRead(hPkg: HROVodiVur; wStructID: Word; pBytes: Pointer;
    nLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgHostWrite(hPkg: HROVodiVur; wStructID: Word; pBuf: Pointer; nSize: SizeUInt;
    dwPkgFormat: Cardinal; bKeepStruct: LongInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgNodeRead(hPkg: HROVodiVur; wStructID: Word; pBytes: Pointer;
    nLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgFormat(hPkg: HROVodiVur; out dwPkgFormat, dwMode: Cardinal): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgBytes(hPkg: HROVodiVur; out pBytes: Pointer; out nLen: SizeUInt): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgAddText(hPkg: HROVodiVur; pszValue: PAnsiChar; uFlags: Cardinal): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgSetTextByKey(hPkg: HROVodiVur; pszKey, pszValue: PAnsiChar;
    uFlags: Cardinal): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgEndLine(hPkg: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgEndRecord(hPkg: HROVodiVur): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgSetReturn(hPkg: HROVodiVur; nRetNo: Int64; pszErrmsg: PAnsiChar; nTotal: Int64;
    pszCookies: PAnsiChar; nCookiesLen: SizeUInt; pszNextPageId: PAnsiChar; pAttach: Pointer;
    nAttachLen: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgReturn(hPkg: HROVodiVur; out nRetNo, nTotal: Int64): LongInt; cdecl;
    external ROVodiVurLib;
function ROVodiVurPkgReturnText(hPkg: HROVodiVur; nWhich: LongInt; pszBuf: PAnsiChar; nSize: SizeUInt;
    out nNeeded: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgGetText(hPkg: HROVodiVur; wFieldID: Word; uFlags: Cardinal; pszBuf: PAnsiChar;
    nSize: SizeUInt; out nNeeded: SizeUInt): LongInt; cdecl; external ROVodiVurLib;
function ROVodiVurPkgGetTextByKey(hPkg: HROVodiVur; pszKey: PAnsiChar; uFlags: Cardinal;
    pszBuf: PAnsiChar; nSize: SizeUInt; out nNeeded: SizeUInt): LongInt; cdecl;
    external ROVodiVurLib;

implementation

end.
