#include "ValueCodecs.h"

#include "Codecs.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// One codec as bytes -> bytes, run with the GIL released.
template <class Run>
py::bytes Apply(py::handle data, const char* name, Run run) {
    // Copied while the GIL is still held: reading the Python object needs it, and another thread
    // could change a bytearray during the run.
    std::string in = BytesOf(data, name);
    std::string out;
    {
        // The inner block ends the release before the bytes object is made; if run throws,
        // unwinding takes the GIL back too.
        py::gil_scoped_release released;
        // The second argument labels the input, for example "escape input".
        out = run(std::move(in), std::string(name) + " input");
    }
    return py::bytes(out);
}

}  // namespace

void AddCodecs(py::module_& m) {
    auto def = [&m](const char* name, auto run, const char* doc) {
        m.def(
            name, [name, run](py::handle data) { return Apply(data, name, run); }, py::arg("data"),
            doc);
    };
    def(
        "escape", [](std::string in, const std::string& w) { return model::Escape(in, w); },
        "The escape codec: separators, line ends and backslashes as backslash escapes.");
    def(
        "unescape",
        [](std::string in, const std::string& w) { return model::Unescape(std::move(in), w); },
        "The inverse of escape; rovodivur.Error (with offset) for an invalid escape.");
    def(
        "base64_encode",
        [](std::string in, const std::string& w) { return model::ToBase64(in, w); },
        "Base64 as the library writes it.");
    def(
        "base64_decode",
        [](std::string in, const std::string& w) { return model::FromBase64(in, w); },
        "The inverse of base64_encode (blanks and line breaks skipped); rovodivur.Error\n"
        "(with offset) for malformed input.");
    def(
        "encode_4x", [](std::string in, const std::string& w) { return model::To4X(in, w); },
        "The 4X digit codec: three decimal digits per byte; text only (no NUL byte).");
    def(
        "decode_4x",
        [](std::string in, const std::string& w) { return model::From4X(std::move(in), w); },
        "The inverse of encode_4x; rovodivur.Error (with offset) for anything but whole\n"
        "3-digit groups.");
    // The conversions take text: a str, or bytes that are text of the code page converted
    // from (checked, so that other bytes are refused rather than turned into garbage).
    auto convert = [&m](const char* name, unsigned from, unsigned to, const char* doc) {
        m.def(
            name,
            [name, from, to](py::handle data) {
                std::string in = CodePageText(data, from, std::string(name) + " input");
                std::string out;
                {
                    py::gil_scoped_release released;
                    out = model::ConvertCodePage(in, from, to, std::string(name) + " input");
                }
                return py::bytes(out);
            },
            py::arg("data"), doc);
    };
    convert("gbk_to_big5", 936, 950,
            "GBK (code page 936, simplified) text as Big5 (950, traditional): data is a str,\n"
            "or bytes in GBK; rovodivur.Error (with offset) for bytes that are not GBK text.");
    convert("big5_to_gbk", 950, 936,
            "Big5 (code page 950, traditional) text as GBK (936, simplified): data is a str,\n"
            "or bytes in Big5; rovodivur.Error (with offset) for bytes that are not Big5 text.");
}

}  // namespace pymodule
