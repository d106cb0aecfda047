// The demo's exchanges through the C interface, from C#.
using System;
using System.Text;
using ROVodiVur;

static class Exchange
{
    static int Main(string[] args)
    {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: capi_csharp_caller.exe WORK_DIR");
            return 2;
        }
        byte[] version = new byte[16];
        Native.ROVodiVurGetVer(version, (uint)version.Length);
        string text = Encoding.ASCII.GetString(version, 0, Array.IndexOf(version, (byte)0));
        Console.WriteLine("interface version " + text);
        return text == "3.00" ? 0 : 1;
    }
}
