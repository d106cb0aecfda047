// The demo's legacy and IX exchanges through the C interface, from C#: the requests must be
// the rovodivur tool's bytes (files in the folder of the argument, with the field key), the
// answers must read back. Run from the repository root (RunCaller.cmake).
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;
using ROVodiVur;

class CallFailed : Exception
{
    public CallFailed(string what) : base(what) {}
}

static class Exchange
{
    static string work;
    static readonly List<Func<int>> destroy = new List<Func<int>>();

    // An ASCII text, or GBK bytes, as the library takes them: ending in NUL.
    static byte[] Z(string ascii) { return Encoding.ASCII.GetBytes(ascii + "\0"); }
    static byte[] Gbk(params byte[] text)
    {
        byte[] z = new byte[text.Length + 1];
        Array.Copy(text, z, text.Length);
        return z;
    }
    static readonly byte[] Zhangsan = Gbk(0xd5, 0xc5, 0xc8, 0xfd);
    static readonly byte[] LoginOk = Gbk(0xb5, 0xc7, 0xc2, 0xbc, 0xb3, 0xc9, 0xb9, 0xa6);
    static readonly byte[] QueryOk = Gbk(0xb2, 0xe9, 0xd1, 0xaf, 0xb3, 0xc9, 0xb9, 0xa6);
    static readonly byte[] Pufa = Gbk(0xc6, 0xd6, 0xb7, 0xa2, 0xd2, 0xf8, 0xd0, 0xd0);
    static readonly byte[] Filled = Gbk(0xd2, 0xd1, 0xb3, 0xc9);
    static readonly byte[] Quote = Gbk(0xd0, 0xd0, 0xc7, 0xe9);
    static readonly byte[] DictPath = Z("examples/trading_session.xml");
    static UIntPtr Size(long n) { return new UIntPtr((ulong)n); }

    // A call that must succeed; h is the handle whose last error explains a failure.
    static void Call(IntPtr h, int status, string what)
    {
        if (status == Native.OK) return;
        int last;
        IntPtr text;
        long offset;
        Native.ROVodiVurLastError(h, out last, out text, out offset);
        throw new CallFailed(what + ": status " + status + ": " + Marshal.PtrToStringAnsi(text) +
                             " (offset " + offset + ")");
    }
    static void Expect(bool ok, string what)
    {
        if (!ok) throw new CallFailed("not so: " + what);
    }
    // A call refused with status expected, whose last error (on h) says so with a text.
    static void Refused(IntPtr h, int status, int expected, string what)
    {
        int last;
        IntPtr text;
        long offset;
        Native.ROVodiVurLastError(h, out last, out text, out offset);
        string said = Marshal.PtrToStringAnsi(text);
        Expect(status == expected && last == expected && said.Length > 0,
               what + ": status " + status + " (last " + last + ": \"" + said + "\"), expected " +
               expected);
    }
    static IntPtr Created(int status, IntPtr h, Func<IntPtr, int> destroyer, string what)
    {
        Call(IntPtr.Zero, status, what);
        destroy.Add(() => destroyer(h));
        return h;
    }

    static byte[] View(IntPtr p, UIntPtr len)
    {
        byte[] bytes = new byte[(long)len.ToUInt64()];
        if (bytes.Length > 0) Marshal.Copy(p, bytes, 0, bytes.Length);
        return bytes;
    }
    static void SameAsTool(byte[] bytes, string name)
    {
        byte[] expected = File.ReadAllBytes(Path.Combine(work, name));
        int at = 0;
        while (at < bytes.Length && at < expected.Length && bytes[at] == expected[at]) ++at;
        Expect(at == bytes.Length && at == expected.Length,
               name + ": " + expected.Length + " bytes from the tool, " + bytes.Length +
               " written, first difference at " + at);
    }
    // The text of a NUL-terminated output equals the expected NUL-terminated bytes.
    static void TextIs(byte[] buf, byte[] expected, string what)
    {
        int len = Array.IndexOf(buf, (byte)0);
        bool same = len == expected.Length - 1;
        for (int i = 0; same && i < len; ++i) same = buf[i] == expected[i];
        Expect(same, what + ": read \"" + Encoding.ASCII.GetString(buf, 0, Math.Max(len, 0)) +
                     "\"");
    }

    // The legacy exchange: the login answer fills the node's cache, the node's query request
    // (account secret, session token from the cache) is the tool's, the host's answer with
    // return line, cookies, next page and attachment reads back.
    static void Legacy()
    {
        IntPtr h, bytes;
        UIntPtr len, needed;
        long number, total;
        byte[] text = new byte[64];
        IntPtr dict = Created(Native.ROVodiVurDictCreate(0, 0, out h), h,
                              Native.ROVodiVurDictDestroy, "ROVodiVurDictCreate");
        Call(dict, Native.ROVodiVurDictLoadXmlFile(dict, DictPath), "ROVodiVurDictLoadXmlFile");
        IntPtr cache = Created(Native.ROVodiVurCacheCreate(out h), h, Native.ROVodiVurCacheDestroy,
                               "ROVodiVurCacheCreate");
        IntPtr host = Created(Native.ROVodiVurMsgCreate(dict, IntPtr.Zero, out h), h,
                              Native.ROVodiVurMsgDestroy, "ROVodiVurMsgCreate");
        IntPtr node = Created(Native.ROVodiVurMsgCreate(dict, cache, out h), h,
                              Native.ROVodiVurMsgDestroy, "ROVodiVurMsgCreate");

        // The host answers the login; the node keeps its cache fields.
        Call(host, Native.ROVodiVurMsgWrite(host, 101, IntPtr.Zero, UIntPtr.Zero), "MsgWrite 101");
        foreach (byte[] v in new[] { Z("8A3F2C9D"), Zhangsan, Z("0101"), Z("12345678") })
            Call(host, Native.ROVodiVurMsgAddText(host, v, 0), "MsgAddText");
        Call(host, Native.ROVodiVurMsgEndLine(host), "MsgEndLine");
        IntPtr cookies = Created(Native.ROVodiVurCookiesCreate(out h), h,
                                 Native.ROVodiVurCookiesDestroy, "ROVodiVurCookiesCreate");
        Call(cookies, Native.ROVodiVurCookiesAdd(cookies, 1004, Z("0101")), "CookiesAdd");
        Call(host, Native.ROVodiVurMsgSetReturnCookies(host, 0, LoginOk, 1, cookies, null),
             "MsgSetReturnCookies");
        Call(host, Native.ROVodiVurMsgBytes(host, out bytes, out len), "MsgBytes");
        byte[] login = View(bytes, len);
        Call(node, Native.ROVodiVurMsgRead(node, 101, login, Size(login.Length)), "MsgRead 101");
        Call(node, Native.ROVodiVurMsgExtractCache(node, IntPtr.Zero, UIntPtr.Zero, IntPtr.Zero),
             "MsgExtractCache");
        Call(cache, Native.ROVodiVurCacheGet(cache, 1003, text, Size(text.Length), out len),
             "CacheGet 1003");
        Expect(len.ToUInt64() == 8 && Encoding.ASCII.GetString(text, 0, 8) == "8A3F2C9D",
               "the session token is cached");

        // The node's request.
        Call(node, Native.ROVodiVurMsgWrite(node, 108, IntPtr.Zero, UIntPtr.Zero), "MsgWrite 108");
        Call(node, Native.ROVodiVurMsgSetText(node, 1001, Z("12345678"), Native.ValueSecret),
             "MsgSetText 1001");
        Call(node, Native.ROVodiVurMsgSetText(node, 1030, Z("20240101"), 0), "MsgSetText 1030");
        Call(node, Native.ROVodiVurMsgSetText(node, 1031, Z("20240131"), 0), "MsgSetText 1031");
        Call(node, Native.ROVodiVurMsgSetLong(node, 1033, 3), "MsgSetLong 1033");
        Call(node, Native.ROVodiVurMsgEndLineWithCache(node, IntPtr.Zero, UIntPtr.Zero),
             "MsgEndLineWithCache");
        Call(node, Native.ROVodiVurMsgBytes(node, out bytes, out len), "MsgBytes");
        byte[] request = View(bytes, len);
        SameAsTool(request, "legacy_request.bin");

        // The host reads it (a request's values stand in line 0) and answers, one order.
        Call(host, Native.ROVodiVurMsgRead(host, 108, request, Size(request.Length)), "MsgRead 108");
        Call(host, Native.ROVodiVurMsgMoveToLine(host, UIntPtr.Zero), "MsgMoveToLine 0");
        Call(host, Native.ROVodiVurMsgGetText(host, 1001, Native.ValueSecret, text,
                                              Size(text.Length), out needed), "MsgGetText 1001");
        TextIs(text, Z("12345678"), "the account");
        Call(host, Native.ROVodiVurMsgGetText(host, 1003, 0, text, Size(text.Length), out needed),
             "MsgGetText 1003");
        TextIs(text, Z("8A3F2C9D"), "the session token");
        Call(host, Native.ROVodiVurMsgGetLong(host, 1033, out number), "MsgGetLong 1033");
        Expect(number == 3, "the count is 3");
        Call(host, Native.ROVodiVurMsgWrite(host, 109, IntPtr.Zero, UIntPtr.Zero), "MsgWrite 109");
        foreach (byte[] v in new[] { Z("A0001"), Z("09:31:05"), Z("600000"), Pufa, Z("B"),
                                     Z("7.85"), Z("1000"), Z("1000"), Filled, Z("") })
            Call(host, Native.ROVodiVurMsgAddText(host, v, 0), "MsgAddText");
        Call(host, Native.ROVodiVurMsgEndLine(host), "MsgEndLine");
        byte[] receipt = { (byte)'R', (byte)'C', (byte)'P', (byte)'T', 0x01 };
        Call(host, Native.ROVodiVurMsgSetReturn(host, 0, QueryOk, 1, Z("1004=0101"), Size(9),
                                                Z("A0001"), receipt, Size(receipt.Length)),
             "MsgSetReturn");
        Call(host, Native.ROVodiVurMsgBytes(host, out bytes, out len), "MsgBytes");
        byte[] answer = View(bytes, len);

        // The node reads the answer.
        Call(node, Native.ROVodiVurMsgRead(node, 109, answer, Size(answer.Length)), "MsgRead 109");
        Call(node, Native.ROVodiVurMsgReturn(node, out number, out total), "MsgReturn");
        Expect(number == 0 && total == 1, "return 0, total 1");
        Call(node, Native.ROVodiVurMsgReturnText(node, Native.ReturnErrmsg, text,
                                                 Size(text.Length), out needed), "MsgReturnText");
        TextIs(text, QueryOk, "the return text");
        Call(node, Native.ROVodiVurMsgReturnText(node, Native.ReturnCookies, text,
                                                 Size(text.Length), out needed), "MsgReturnText");
        TextIs(text, Z("1004=0101"), "the cookies");
        Call(node, Native.ROVodiVurMsgAttachment(node, out bytes, out len), "MsgAttachment");
        Expect(Convert.ToBase64String(View(bytes, len)) == Convert.ToBase64String(receipt),
               "the attachment is the receipt");
        Call(node, Native.ROVodiVurMsgGetText(node, 1023, 0, text, Size(text.Length), out needed),
             "MsgGetText 1023");
        TextIs(text, Z("A0001"), "the order number");
        Call(node, Native.ROVodiVurMsgGetText(node, 1012, 0, text, Size(text.Length), out needed),
             "MsgGetText 1012");
        TextIs(text, Pufa, "the security name");
    }

    // The IX exchange: the node's quote request, a version 2 package whose fields it sets by
    // key, is the tool's; the host reads it by key and answers in its format.
    static void Ix()
    {
        IntPtr h, bytes;
        UIntPtr len, needed;
        long number, total;
        uint format, mode;
        byte[] text = new byte[64];
        IntPtr dict = Created(Native.ROVodiVurIXDictCreate(0, 0, out h), h,
                              Native.ROVodiVurIXDictDestroy, "ROVodiVurIXDictCreate");
        Call(dict, Native.ROVodiVurIXDictLoadXmlFile(dict, DictPath), "IXDictLoadXmlFile");
        IntPtr node = Created(Native.ROVodiVurPkgCreate(dict, IntPtr.Zero, out h), h,
                              Native.ROVodiVurPkgDestroy, "ROVodiVurPkgCreate");
        IntPtr host = Created(Native.ROVodiVurPkgCreate(dict, IntPtr.Zero, out h), h,
                              Native.ROVodiVurPkgDestroy, "ROVodiVurPkgCreate");
        IntPtr reply = Created(Native.ROVodiVurPkgCreate(dict, IntPtr.Zero, out h), h,
                               Native.ROVodiVurPkgDestroy, "ROVodiVurPkgCreate");

        uint requestFormat = 0x02 | Native.PkgReq | Native.OptReserved | Native.OptKeys |
                             Native.OptNoStruct;
        Call(node, Native.ROVodiVurPkgCreateAs(node, 102, Native.ModeWrite, requestFormat,
                                               IntPtr.Zero, UIntPtr.Zero, UIntPtr.Zero),
             "PkgCreateAs");
        Call(node, Native.ROVodiVurPkgSetTextByKey(node, Z("code"), Z("600000"), 0), "code");
        Call(node, Native.ROVodiVurPkgSetTextByKey(node, Z("market"), Z("SH"), 0), "market");
        Call(node, Native.ROVodiVurPkgSetTextByKey(node, Z("session"), Z("8A3F2C9D"), 0),
             "session");
        Call(node, Native.ROVodiVurPkgEndLine(node), "PkgEndLine");
        Call(node, Native.ROVodiVurPkgEndRecord(node), "PkgEndRecord");
        Call(node, Native.ROVodiVurPkgBytes(node, out bytes, out len), "PkgBytes");
        byte[] request = View(bytes, len);
        SameAsTool(request, "ix_request.bin");

        Call(host, Native.ROVodiVurPkgHostRead(host, 102, request, Size(request.Length)),
             "PkgHostRead");
        Call(host, Native.ROVodiVurPkgGetTextByKey(host, Z("code"), 0, text, Size(text.Length),
                                                   out needed), "PkgGetTextByKey code");
        TextIs(text, Z("600000"), "the code");
        Call(host, Native.ROVodiVurPkgFormat(host, out format, out mode), "PkgFormat");
        Call(reply, Native.ROVodiVurPkgHostWrite(reply, 103, IntPtr.Zero, UIntPtr.Zero, format, 1),
             "PkgHostWrite");
        foreach (byte[] v in new[] { Z("600000"), Pufa, Z("7.85"), Z("7.84"), Z("7.86"),
                                     Z("1520300") })
            Call(reply, Native.ROVodiVurPkgAddText(reply, v, 0), "PkgAddText");
        Call(reply, Native.ROVodiVurPkgEndLine(reply), "PkgEndLine");
        Call(reply, Native.ROVodiVurPkgSetReturn(reply, 0, Quote, 1, null, UIntPtr.Zero, null,
                                                 null, UIntPtr.Zero), "PkgSetReturn");
        Call(reply, Native.ROVodiVurPkgBytes(reply, out bytes, out len), "PkgBytes");
        byte[] answer = View(bytes, len);

        Call(node, Native.ROVodiVurPkgNodeRead(node, 103, answer, Size(answer.Length)),
             "PkgNodeRead");
        Call(node, Native.ROVodiVurPkgReturn(node, out number, out total), "PkgReturn");
        Expect(number == 0 && total == 1, "return 0, total 1");
        Call(node, Native.ROVodiVurPkgReturnText(node, Native.ReturnErrmsg, text,
                                                 Size(text.Length), out needed), "PkgReturnText");
        TextIs(text, Quote, "the return text");
        Call(node, Native.ROVodiVurPkgGetText(node, 1012, 0, text, Size(text.Length), out needed),
             "PkgGetText 1012");
        TextIs(text, Pufa, "the security name");
        Call(node, Native.ROVodiVurPkgGetText(node, 1016, 0, text, Size(text.Length), out needed),
             "PkgGetText 1016");
        TextIs(text, Z("1520300"), "the volume");

        // Refusals reach this caller as status codes with their texts: bytes that are no
        // package, and a dictionary handed over as a message (IntPtr does not tell them apart).
        byte[] garbage = Encoding.ASCII.GetBytes("IX,SPEC=1\r\nxx");
        Refused(node, Native.ROVodiVurPkgNodeRead(node, 103, garbage, Size(garbage.Length)),
                Native.EFormat, "bytes that are no package");
        Refused(IntPtr.Zero, Native.ROVodiVurMsgGetText(dict, 1011, 0, text, Size(text.Length),
                                                        out needed),
                Native.EHandle, "a dictionary as a message");
    }

    static int Main(string[] args)
    {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: capi_csharp_caller.exe WORK_DIR");
            return 2;
        }
        work = args[0];
        try {
            byte[] version = new byte[16];
            UIntPtr needed;
            Call(IntPtr.Zero, Native.ROVodiVurVersionText(version, Size(version.Length),
                                                          out needed), "VersionText");
            byte[] key = File.ReadAllBytes(Path.Combine(work, "key.bin"));
            Call(IntPtr.Zero, Native.ROVodiVurFieldKeySet(key, Size(key.Length)), "FieldKeySet");
            Legacy();
            Ix();
            Console.WriteLine("interface " + Encoding.ASCII.GetString(version, 0, 4) +
                              ": the legacy and the IX exchange as the tool writes them");
            return 0;
        } catch (CallFailed e) {
            Console.Error.WriteLine(e.Message);
            return 1;
        } finally {
            // Bound handles before those they are bound to.
            for (int i = destroy.Count - 1; i >= 0; --i) destroy[i]();
            Native.ROVodiVurFieldKeyClear();
        }
    }
}
