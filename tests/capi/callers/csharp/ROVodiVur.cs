// A P/Invoke binding of ROVodiVur's C interface (ROVodiVurC.h), the functions of the
// exchanges: every function cdecl, handles as IntPtr, size_t as UIntPtr, texts as byte
// arrays ending in NUL (the library's texts are GBK bytes, not UTF-16), views as IntPtr.
using System;
using System.Runtime.InteropServices;

namespace ROVodiVur
{
    public static class Native
    {
        const string Library = "ROVodiVur";
        const CallingConvention Cdecl = CallingConvention.Cdecl;

        public const int OK = 0, EHandle = -2, EFormat = -9;
        public const uint ValueSecret = 0x01;
        public const int ReturnErrmsg = 0, ReturnCookies = 1;
        public const uint PkgReq = 0x0010, OptReserved = 0x0100, OptKeys = 0x0200,
                          OptNoStruct = 0x0800, ModeWrite = 2;

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurLastError(IntPtr hAny, out int pnStatus,
                                                    out IntPtr ppszText, out long pnOffset);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurVersionText(byte[] pszBuf, UIntPtr nSize,
                                                      out UIntPtr pnNeeded);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurFieldKeySet(byte[] pKey, UIntPtr nLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurFieldKeyClear();

        // Legacy dictionary, cache, cookies.
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurDictCreate(ushort wVersion, ushort wBuildNo,
                                                     out IntPtr ppDict);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurDictDestroy(IntPtr hDict);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurDictLoadXmlFile(IntPtr hDict, byte[] pszPath);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCacheCreate(out IntPtr ppCache);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCacheDestroy(IntPtr hCache);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCacheGet(IntPtr hCache, ushort wFieldID, byte[] pOut,
                                                   UIntPtr nSize, out UIntPtr pnLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCookiesCreate(out IntPtr ppCookies);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCookiesDestroy(IntPtr hCookies);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurCookiesAdd(IntPtr hCookies, ushort wFieldID,
                                                     byte[] pszValue);

        // Legacy message.
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgCreate(IntPtr hDict, IntPtr hCache, out IntPtr ppMsg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgDestroy(IntPtr hMsg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgWrite(IntPtr hMsg, ushort wStructID, IntPtr pBuf,
                                                   UIntPtr nSize);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgRead(IntPtr hMsg, ushort wStructID, byte[] pBytes,
                                                  UIntPtr nLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgBytes(IntPtr hMsg, out IntPtr ppBytes,
                                                   out UIntPtr pnLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgAddText(IntPtr hMsg, byte[] pszValue, uint uFlags);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgSetText(IntPtr hMsg, ushort wFieldID,
                                                     byte[] pszValue, uint uFlags);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgSetLong(IntPtr hMsg, ushort wFieldID, long nValue);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgEndLine(IntPtr hMsg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgEndLineWithCache(IntPtr hMsg, IntPtr pItems,
                                                              UIntPtr nLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgSetReturn(IntPtr hMsg, long nRetNo, byte[] pszErrmsg,
            long nTotal, byte[] pszCookies, UIntPtr nCookiesLen, byte[] pszNextPageId,
            byte[] pAttach, UIntPtr nAttachLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgSetReturnCookies(IntPtr hMsg, long nRetNo,
            byte[] pszErrmsg, long nTotal, IntPtr hCookies, byte[] pszNextPageId);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgReturn(IntPtr hMsg, out long pnRetNo, out long pnTotal);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgReturnText(IntPtr hMsg, int nWhich, byte[] pszBuf,
                                                        UIntPtr nSize, out UIntPtr pnNeeded);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgMoveToLine(IntPtr hMsg, UIntPtr nLine);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgGetText(IntPtr hMsg, ushort wFieldID, uint uFlags,
                                                     byte[] pszBuf, UIntPtr nSize,
                                                     out UIntPtr pnNeeded);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgGetLong(IntPtr hMsg, ushort wFieldID, out long pnValue);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgAttachment(IntPtr hMsg, out IntPtr ppData,
                                                        out UIntPtr pnLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurMsgExtractCache(IntPtr hMsg, IntPtr pItems, UIntPtr nSize,
                                                          IntPtr pnUsed);

        // IX dictionary and package.
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurIXDictCreate(ushort wVersion, ushort wBuildNo,
                                                       out IntPtr ppDict);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurIXDictDestroy(IntPtr hDict);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurIXDictLoadXmlFile(IntPtr hDict, byte[] pszPath);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgCreate(IntPtr hDict, IntPtr hCache, out IntPtr ppPkg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgDestroy(IntPtr hPkg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgCreateAs(IntPtr hPkg, ushort wStructID, uint dwMode,
            uint dwPkgFormat, IntPtr pBuf, UIntPtr nUsed, UIntPtr nSize);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgHostRead(IntPtr hPkg, ushort wStructID, byte[] pBytes,
                                                      UIntPtr nLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgHostWrite(IntPtr hPkg, ushort wStructID, IntPtr pBuf,
            UIntPtr nSize, uint dwPkgFormat, int bKeepStruct);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgNodeRead(IntPtr hPkg, ushort wStructID, byte[] pBytes,
                                                      UIntPtr nLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgFormat(IntPtr hPkg, out uint pdwPkgFormat,
                                                    out uint pdwMode);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgBytes(IntPtr hPkg, out IntPtr ppBytes,
                                                   out UIntPtr pnLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgAddText(IntPtr hPkg, byte[] pszValue, uint uFlags);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgSetTextByKey(IntPtr hPkg, byte[] pszKey,
                                                          byte[] pszValue, uint uFlags);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgEndLine(IntPtr hPkg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgEndRecord(IntPtr hPkg);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgSetReturn(IntPtr hPkg, long nRetNo, byte[] pszErrmsg,
            long nTotal, byte[] pszCookies, UIntPtr nCookiesLen, byte[] pszNextPageId,
            byte[] pAttach, UIntPtr nAttachLen);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgReturn(IntPtr hPkg, out long pnRetNo, out long pnTotal);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgReturnText(IntPtr hPkg, int nWhich, byte[] pszBuf,
                                                        UIntPtr nSize, out UIntPtr pnNeeded);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgGetText(IntPtr hPkg, ushort wFieldID, uint uFlags,
                                                     byte[] pszBuf, UIntPtr nSize,
                                                     out UIntPtr pnNeeded);
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ROVodiVurPkgGetTextByKey(IntPtr hPkg, byte[] pszKey, uint uFlags,
                                                          byte[] pszBuf, UIntPtr nSize,
                                                          out UIntPtr pnNeeded);
    }
}
