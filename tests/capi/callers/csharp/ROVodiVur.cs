// A P/Invoke binding of ROVodiVur's C interface: every function cdecl, texts as byte arrays
// (the library's texts are GBK bytes, not UTF-16), sizes as UIntPtr (size_t).
using System;
using System.Runtime.InteropServices;

namespace ROVodiVur
{
    public static class Native
    {
        const string Library = "ROVodiVur";

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void ROVodiVurGetVer(byte[] pszVer, uint nSize);
    }
}
