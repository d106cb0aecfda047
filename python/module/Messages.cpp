#include "Messages.h"

#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Codecs.h"
#include "Dictionary.h"
#include "KeySetting.h"
#include "Message.h"
#include "MessageArguments.h"
#include "MessageClasses.h"
#include "MessageRecords.h"
#include "ModelError.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

Message Decode(py::handle data, const std::shared_ptr<Dictionary>& d,
               std::optional<long long> structId, py::handle key, bool strict) {
    // A bytes object is read where it is (it cannot change while the GIL is released), with
    // the NUL that every bytes object holds behind its data; anything else is copied.
    std::string copy;
    std::string_view bytes;
    if (PyBytes_Check(data.ptr())) {
        const char* p = PyBytes_AS_STRING(data.ptr());
        const auto n = static_cast<std::size_t>(PyBytes_GET_SIZE(data.ptr()));
        bytes = std::string_view(p, n > 0 && p[n - 1] == '\0' ? n : n + 1);
    } else {
        copy = BytesOf(data, "decode");
        bytes = copy;
    }
    model::DecodeSettings s;
    s.haveKey = UseKey(key);
    s.what = "the message";
    s.strict = strict;
    if (!d->IsIx() && !structId)
        throw model::UsageError("a legacy message does not carry its structure ID: give struct");
    unsigned short id = structId ? StructId(*structId, "struct") : 0;
    model::DecodedMessage decoded;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        decoded = d->IsIx() ? model::DecodeIx(*d->Loaded().ix, id, bytes, s)
                            : model::DecodeLegacy(*d->Loaded().legacy, id, bytes, s);
    }
    Message m;
    m.data = std::make_shared<MessageData>(decoded.columns, d->UserCodePage(),
                                           std::exchange(decoded.records, model::RecordTable()));
    m.records = MakeRecords(m.data);
    m.decoded = std::move(decoded);
    return m;
}

py::bytes Encode(const std::shared_ptr<Dictionary>& d, long long structId, py::handle values,
                 py::iterable secret, std::optional<unsigned> version, py::handle key) {
    UseKey(key);
    const unsigned packageVersion = PackageVersion(version, 0);  // 0: the library's choice
    Request r = Prepare(d, structId);
    std::vector<model::Assignment> list = RecordOf(r, values, 0);
    MarkSecret(SecretFields(r, secret), list);
    std::string out;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        out = d->IsIx() ? model::EncodeIx(*d->Loaded().ix, r.structId, packageVersion, list)
                        : model::EncodeLegacy(*d->Loaded().legacy, r.structId, list);
    }
    return py::bytes(out);
}

py::bytes EncodeAnswer(const std::shared_ptr<Dictionary>& d, long long structId,
                       py::iterable records, long returnCode, py::handle returnText,
                       std::optional<long> total, py::handle cookies, py::handle nextPage,
                       py::handle attachment, py::iterable secret, std::optional<unsigned> version,
                       std::optional<Message*> request, py::handle key) {
    UseKey(key);
    Request r = Prepare(d, structId);
    const unsigned cp = d->UserCodePage();
    const std::vector<NamedField> secretFields = SecretFields(r, secret);
    std::vector<std::vector<model::Assignment>> lines;
    if (PyList_Check(records.ptr()))
        lines.reserve(static_cast<std::size_t>(PyList_GET_SIZE(records.ptr())));
    for (py::handle record : records) {
        const std::size_t n = lines.size() + 1;
        lines.push_back(RecordOf(r, record, n));
        MarkSecret(secretFields, lines.back());
    }
    model::ReturnLine ret;
    ret.returnNo = returnCode;
    // The return line takes its text as it travels (its readers convert it from the data code
    // page), so the conversion the value writers make is made here.
    ret.errmsg = ToCodePage(returnText, cp, "return_text");
    const unsigned dataCp = d->Model().dataCodePage;
    if (dataCp != cp) ret.errmsg = model::ConvertCodePage(ret.errmsg, cp, dataCp, "return_text");
    ret.total = total.value_or(static_cast<long>(lines.size()));
    ret.cookies = CookiesOf(cookies, cp);
    ret.nextPage = ToCodePage(nextPage, cp, "next_page");
    if (!attachment.is_none()) {
        ret.hasAttachment = true;
        ret.attachment = BytesOf(attachment, "attachment");
    }
    unsigned long format = PackageVersion(version, 2);
    if (request && *request) format = (*request)->decoded.pkgFormat;
    std::string out;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        out = d->IsIx() ? model::EncodeIxAnswer(*d->Loaded().ix, r.structId, format, lines, ret)
                        : model::EncodeLegacyAnswer(*d->Loaded().legacy, r.structId, lines, ret);
    }
    return py::bytes(out);
}

}  // namespace

void AddMessages(py::module_& m) {
    AddMessageClasses(m);
    m.def("decode", &Decode, py::arg("data"), py::arg("dictionary"), py::arg("struct") = py::none(),
          py::arg("key") = py::none(), py::kw_only(), py::arg("strict") = false,
          "Decode a received legacy message or IX package into a Message.\n\n"
          "struct: the structure ID; required for a legacy message and a version 1 IX\n"
          "package, read from the package itself for IX version 2.\n"
          "key: the field key (bytes) to set first; secret values are decrypted once a key\n"
          "is set, else they read as Secret. Raises rovodivur.Error for bytes that are not\n"
          "such a message. A damaged message (a cut text, lines with more or fewer values,\n"
          "numbers that do not read) is decoded as far as it reads and its damage listed in\n"
          "Message.findings; with strict=True it raises rovodivur.Error at the first\n"
          "finding's offset instead.");
    m.def("encode", &Encode, py::arg("dictionary"), py::arg("struct"), py::arg("values"),
          py::arg("secret") = py::tuple(), py::arg("version") = py::none(),
          py::arg("key") = py::none(),
          "Encode a request: its bytes (text and NUL) ready to send.\n\n"
          "values: a mapping of field (ID, or IX key, or legacy description) to value (str,\n"
          "bytes in the dictionary's code page, or int; None sets nothing), or a sequence\n"
          "of values in field order. secret: the fields whose values travel encrypted (needs a "
          "key).\n"
          "version: IX package version 1 or 2 (default: the library's choice; 2 when a\n"
          "field is named by key). key: the field key (bytes) to set first.");
    m.def("encode_answer", &EncodeAnswer, py::arg("dictionary"), py::arg("struct"),
          py::arg("records"), py::kw_only(), py::arg("return_code") = 0,
          py::arg("return_text") = "", py::arg("total") = py::none(),
          py::arg("cookies") = py::none(), py::arg("next_page") = "",
          py::arg("attachment") = py::none(), py::arg("secret") = py::tuple(),
          py::arg("version") = py::none(), py::arg("request") = py::none(),
          py::arg("key") = py::none(),
          "Encode an answer, the host's side of an exchange: the records (each a mapping or\n"
          "a sequence, as for encode; a field a record does not set is empty), the return\n"
          "line (return_code, return_text, total: default the number of records, cookies:\n"
          "a mapping of field ID to value or the cookie text, next_page), and an attachment\n"
          "(bytes, at most 65535). IX: the answer takes the format of `request` (a decoded\n"
          "request Message) or of a plain request of `version` (default 2).");
}

}  // namespace pymodule
