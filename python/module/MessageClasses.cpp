#include "MessageClasses.h"

#include <pybind11/stl.h>

#include <string>
#include <string_view>

#include "MessageRecords.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// One field of a decoded message, with the code page its texts are in.
struct Column {
    model::MsgColumn c;
    unsigned codePage;  // the user code page of the message's dictionary
};

py::dict CookieDict(const Message& m) {
    py::dict out;
    for (const auto& [id, value] : model::CookiePairs(m.decoded.cookies))
        out[py::int_(id)] = ToStr(value, m.data->codePage);
    return out;
}

py::object NextPage(const Message& m) {
    if (!m.decoded.hasNextPage) return py::none();
    return ToStr(m.decoded.nextPage, m.data->codePage);
}

}  // namespace

void AddMessageClasses(py::module_& m) {
    py::class_<Secret>(m, "Secret",
                       "A secret value read without the field key: it shows as <secret>.")
        .def_property_readonly(
            "wire", [](const Secret& s) { return py::bytes(s.wire); },
            "The encrypted value as it travels (Base64 text).")
        .def("__str__", [](const Secret&) { return "<secret>"; })
        .def("__repr__", [](const Secret&) { return "<secret>"; })
        .def("__eq__",
             [](const Secret& a, py::object b) {
                 return py::isinstance<Secret>(b) && b.cast<const Secret&>().wire == a.wire;
             })
        .def("__hash__", [](const Secret& s) { return py::hash(py::bytes(s.wire)); });

    py::class_<model::Finding>(m, "Finding",
                               "A sign of damage in a decoded message, and where it is.")
        .def_readonly("offset", &model::Finding::offset,
                      "The byte offset in the received bytes.")
        .def_readonly("what", &model::Finding::what, "What is wrong there.")
        .def("__repr__", [](const model::Finding& f) {
            return py::str("Finding(offset={}, what={!r})").format(f.offset, f.what);
        });

    py::class_<Column>(m, "Column", "One field of a decoded message.")
        .def_property_readonly(
            "id", [](const Column& c) { return c.c.id; }, "Field ID.")
        .def_property_readonly(
            "key", [](const Column& c) { return ToStr(c.c.key, c.codePage); },
            "IX: the field's key; '' for none.")
        .def_property_readonly(
            "description", [](const Column& c) { return ToStr(c.c.description, c.codePage); },
            "The field's description; '' when the dictionary has no record of it.")
        .def("__repr__", [](const Column& c) {
            return py::str("Column(id={}, key={!r}, description={!r})")
                .format(c.c.id, ToStr(c.c.key, c.codePage), ToStr(c.c.description, c.codePage));
        });

    py::class_<MessageData, std::shared_ptr<MessageData>>(m, "_MessageData",
                                                          "What the records of a message refer to.")
        .def("_field_id",
             [](const MessageData& d, py::handle name) -> py::object {
                 long i = d.Find(name);
                 return i < 0 ? py::none()
                              : py::object(py::int_(d.list[static_cast<std::size_t>(i)].id));
             })
        .def("_raw",
             [](const MessageData& d, Py_ssize_t row, py::handle field) -> py::object {
                 const model::MsgValue v = d.Value(row, field);
                 return v.absent ? py::none() : py::object(py::bytes(v.bytes));
             })
        .def("_is_secret", [](const MessageData& d, Py_ssize_t row, py::handle field) {
            return d.Value(row, field).secret;
        });

    py::class_<Message>(m, "Message",
                        "A decoded legacy message or IX package; a sequence of its records.")
        .def_property_readonly("generation",
                               [](const Message& x) { return x.decoded.ix ? "ix" : "legacy"; },
                               "'legacy' (a CZuVezaon message) or 'ix' (a CIXCommon package).")
        .def_property_readonly(
            "role", [](const Message& x) { return x.decoded.role; },
            "'request', 'answer' or 'RS package'.")
        .def_property_readonly("struct_id", [](const Message& x) { return x.decoded.structId; },
                               "The structure ID the message was read with.")
        .def_property_readonly(
            "format",
            [](const Message& x) -> py::object {
                return x.decoded.ix ? py::object(py::int_(x.decoded.pkgFormat)) : py::none();
            },
            "IX: the package's format word (version, type and options); None for legacy.")
        .def_property_readonly(
            "package_version",
            [](const Message& x) -> py::object {
                return x.decoded.ix ? py::object(py::int_(x.decoded.pkgFormat & 0x0F)) : py::none();
            },
            "IX: the package version, 1 or 2; None for legacy.")
        .def_property_readonly(
            "code_page", [](const Message& x) { return x.data->codePage; },
            "The code page text values were decoded from.")
        .def_property_readonly(
            "return_code",
            [](const Message& x) -> py::object {
                return x.decoded.hasReturn ? py::object(py::int_(x.decoded.returnNo)) : py::none();
            },
            "The return number of an answer; None for a request.")
        .def_property_readonly(
            "return_text",
            [](const Message& x) { return ToStr(x.decoded.errmsg, x.data->codePage); },
            "The return (error) text of an answer.")
        .def_property_readonly(
            "total", [](const Message& x) { return x.decoded.total; },
            "The record total an answer states.")
        .def_property_readonly("cookies", &CookieDict,
                               "The cookies of an answer as field ID -> value.")
        .def_property_readonly(
            "cookies_text",
            [](const Message& x) { return ToStr(x.decoded.cookies, x.data->codePage); },
            "The cookie text as it travels ('1004=0101&...').")
        .def_property_readonly("next_page", &NextPage,
                               "The next-page identifier of an answer, as its writer gave it\n"
                               "(the mark travels as 'P' and the identifier); None for a\n"
                               "request and for an answer without the mark.")
        .def_property_readonly(
            "attachment",
            [](const Message& x) -> py::object {
                return x.decoded.hasAttachment ? py::object(py::bytes(x.decoded.attachment))
                                               : py::none();
            },
            "The attachment's bytes, or None.")
        .def_property_readonly(
            "fields",
            [](const Message& x) {
                py::list out;
                for (const auto& c : x.data->list) out.append(Column{c, x.data->codePage});
                return out;
            },
            "The message's fields, in order.")
        .def_property_readonly(
            "records", [](const Message& x) { return x.records; }, "The records, each a Record.")
        .def_property_readonly(
            "findings", [](const Message& x) { return x.decoded.findings; },
            "The damage found, each a Finding (offset, what); empty when the message was\n"
            "read whole.")
        .def_property_readonly(
            "notes",
            [](const Message& x) {
                std::vector<std::string> texts;
                for (const auto& f : x.decoded.findings) texts.push_back(f.what);
                return texts;
            },
            "The texts of the findings.")
        .def("__len__", [](const Message& x) { return x.records.size(); })
        .def("__getitem__", [](const Message& x, py::object i) { return x.records[i]; })
        .def("__iter__", [](const Message& x) { return py::iter(x.records); })
        .def("__repr__", [](const Message& x) {
            return "<rovodivur.Message " + std::string(x.decoded.ix ? "IX " : "legacy ") +
                   x.decoded.role + ", structure " + std::to_string(x.decoded.structId) + ", " +
                   std::to_string(x.records.size()) + " records>";
        });
}

}  // namespace pymodule
