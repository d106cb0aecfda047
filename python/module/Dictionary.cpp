#include "Dictionary.h"

#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include "DictWrite.h"
#include "ModelError.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// A field record with the code page its description is in.
struct FieldInfo {
    model::Field f;
    unsigned codePage;  // the user code page of its dictionary
};

// Accepts a str or any os.PathLike, since os.fspath returns a str unchanged and asks other objects
// for their path.
std::string PathOf(py::handle source) {
    std::string path = py::str(py::module_::import("os").attr("fspath")(source));
    if (path.empty()) throw model::Error("an empty path names no dictionary file");
    // The model reads standard input for "-"; from Python that is a file of that name.
    return path == "-" ? "./-" : path;
}

// A file that is removed when the scope ends.
struct TempFile {
    // The owned path. Copying is deleted so that two objects can't both unlink the same file.
    std::string path;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        // A destructor that throws while another exception unwinds ends the process, so a failed
        // unlink is swallowed. The call into Python needs the interpreter lock, which Load keeps
        // throughout.
        try {
            py::module_::import("os").attr("unlink")(path);
        } catch (const py::error_already_set&) {
        }
    }
};

// The library imports XML from files only: bytes of an XML file go through a temporary file,
// which errors do not name.
model::LoadedDict LoadXmlBytes(const std::string& bytes, model::DictFormat format, bool ix) {
    // mkstemp returns a pair: an open descriptor at index 0, which this function must close
    // itself, and the path at index 1. TempFile takes the path before anything is written, so the
    // file is removed on every later exit, including a failed write.
    py::module_ os = py::module_::import("os");
    py::tuple made = py::module_::import("tempfile").attr("mkstemp")(".xml");
    TempFile file{py::str(made[1])};
    try {
        os.attr("write")(made[0], py::bytes(bytes));
    } catch (...) {
        // Closes the descriptor on the failure path too; TempFile only removes the name and would
        // leave it open.
        os.attr("close")(made[0]);
        throw;
    }
    // Closed before LoadDict opens the file again by name. os.write is unbuffered, so no flush is
    // needed first.
    os.attr("close")(made[0]);
    try {
        // The temporary file is gone once this function returns, so the recorded path is replaced
        // by a label that the path property and the repr can show.
        model::LoadedDict d = model::LoadDict(file.path, format, ix);
        d.path = "<bytes>";
        return d;
    } catch (const model::Error& e) {
        // Replaces every occurrence of the temporary path, so "/tmp/a.xml: bad tag" becomes
        // "<bytes>: bad tag". The loop ends because the replacement doesn't contain the path. The
        // offset is carried over unchanged, as it refers to the same bytes the caller passed.
        std::string what = e.what();
        for (std::size_t at; (at = what.find(file.path)) != std::string::npos;)
            what.replace(at, file.path.size(), "<bytes>");
        throw model::Error(what, e.Offset());
    }
}

model::LoadedDict LoadSource(py::object source, std::optional<std::string> kind, bool ix) {
    model::DictFormat format = model::ParseDictFormat(kind.value_or(""), "kind");
    if (PyUnicode_Check(source.ptr()) ||
        py::isinstance(source, py::module_::import("os").attr("PathLike")))
        return model::LoadDict(PathOf(source), format, ix);
    std::string bytes = BytesOf(source, "Dictionary.load");
    if (format == model::DictFormat::Xml ||
        (format == model::DictFormat::Auto && model::LooksLikeXml(bytes)))
        return LoadXmlBytes(bytes, format, ix);
    return model::LoadDictImage(std::move(bytes), format, ix, "<bytes>");
}

// The code pages (data, user) a caller gives the dictionary: a file or image does not carry
// them, and the library converts only between GBK and Big5.
using CodePages = std::optional<std::tuple<unsigned, unsigned>>;

void SetCodePages(model::LoadedDict& d, const CodePages& pages) {
    if (!pages) return;
    const unsigned data = std::get<0>(*pages), user = std::get<1>(*pages);
    for (unsigned cp : {data, user})
        if (cp != 936 && cp != 950)
            throw model::Error("code_pages: " + std::to_string(cp) +
                               " is neither 936 (GBK) nor 950 (Big5)");
    if (d.ix)
        d.ix->SetCodePage(data, user);
    else
        d.legacy->SetCodePage(data, user);
}

std::shared_ptr<Dictionary> Load(py::object source, std::optional<std::string> kind, bool ix,
                                 const CodePages& codePages) {
    model::LoadedDict d = LoadSource(source, kind, ix);
    SetCodePages(d, codePages);
    return std::make_shared<Dictionary>(std::move(d));
}

py::list Fields(const Dictionary& d) {
    py::list out;
    // Builds new objects at each access, so changing the returned list doesn't affect the
    // dictionary.
    for (const model::Field& f : d.Model().fields) out.append(FieldInfo{f, d.UserCodePage()});
    return out;
}

py::dict Structures(const Dictionary& d) {
    py::dict out;
    for (const model::StructEntry& s : d.Model().structs) {
        py::list ids;
        for (const model::FieldRef& r : s.refs) ids.append(r.fieldId);
        // Tuples keep the order of the references. Should two entries share an ID, the later one
        // replaces the earlier in the dict.
        out[py::int_(s.id)] = py::tuple(ids);
    }
    return out;
}

py::list StructureRefs(const Dictionary& d, unsigned short id) {
    const model::StructEntry* s = model::FindStruct(d.Model(), id);
    // The null result becomes a Python KeyError, so an unknown structure differs from one without
    // references, which gives an empty list.
    if (!s) throw py::key_error("structure " + std::to_string(id));
    py::list out;
    for (const model::FieldRef& r : s->refs)
        out.append(py::make_tuple(r.fieldId, r.structId, r.aliasId));
    return out;
}

FieldInfo FieldById(const Dictionary& d, unsigned short id, unsigned short structId) {
    const model::Field* f = model::FindField(d.Model(), id, structId);
    if (!f) throw py::key_error("field " + std::to_string(id));
    // Copies the record out of the model instead of handing Python a pointer into it.
    return FieldInfo{*f, d.UserCodePage()};
}

py::bytes Write(const Dictionary& d, const std::string& to, unsigned short formatWord) {
    std::string out;
    {
        // Shared, so several writers may read at once while LoadMapper's exclusive lock is kept
        // out. This thread may wait here holding the interpreter lock, so code that runs under the
        // exclusive lock must not call into Python, or both threads would block. The lock is
        // dropped before the bytes object is made.
        std::shared_lock<std::shared_mutex> lock(d.Lock());
        out = model::WriteDict(d.Loaded(), to, formatWord);
    }
    return py::bytes(out);
}

}  // namespace

// The model is built from m_dict, not from the moved-from parameter, so m_dict must be declared
// before m_model in the class. The false leaves mapper handling off until LoadMapper passes true.
Dictionary::Dictionary(model::LoadedDict dict)
    : m_dict(std::move(dict)), m_model(model::BuildDictModel(m_dict, false)) {}

void Dictionary::LoadMapper(const std::string& path) {
    std::unique_lock<std::shared_mutex> lock(m_lock);
    model::LoadMapperFile(m_dict, path);
    // Assigned only after the build succeeds: if the mapper load or the build throws, the previous
    // model stays in place.
    m_model = model::BuildDictModel(m_dict, true);
}

void AddDictionary(py::module_& m) {
    py::class_<FieldInfo>(m, "Field", "One field record of a dictionary.")
        .def_property_readonly(
            "id", [](const FieldInfo& f) { return f.f.id; }, "Field ID.")
        .def_property_readonly(
            "type", [](const FieldInfo& f) { return f.f.type; }, "Type code.")
        .def_property_readonly(
            "align", [](const FieldInfo& f) { return f.f.align; }, "Alignment code.")
        .def_property_readonly(
            "width", [](const FieldInfo& f) { return f.f.width; }, "Display width.")
        .def_property_readonly(
            "description", [](const FieldInfo& f) { return ToStr(f.f.description, f.codePage); },
            "The description (the field's readable name).")
        .def_property_readonly(
            "description_bytes", [](const FieldInfo& f) { return py::bytes(f.f.description); },
            "The description as the dictionary holds it.")
        .def_property_readonly(
            "hidden", [](const FieldInfo& f) { return f.f.hidden; }, "Hidden flag.")
        .def_property_readonly(
            "cache", [](const FieldInfo& f) { return f.f.cache; },
            "Cache flag: the value travels from answers to later requests.")
        .def_property_readonly(
            "struct_id", [](const FieldInfo& f) { return f.f.structId; },
            "IX: the structure owning a local field; 0 for a global field.")
        .def("__repr__", [](const FieldInfo& f) {
            return py::str("Field(id={}, type={}, align={}, width={}, description={!r})")
                .format(f.f.id, f.f.type, f.f.align, f.f.width, ToStr(f.f.description, f.codePage));
        });

    py::class_<Dictionary, std::shared_ptr<Dictionary>>(
        m, "Dictionary",
        "A data dictionary of either generation (legacy or IX), loaded from an XML dictionary\n"
        "file, a legacy image or an IX image.")
        .def_static("load", &Load, py::arg("source"), py::arg("kind") = py::none(),
                    py::arg("ix") = false, py::arg("code_pages") = py::none(),
                    "Load a dictionary from a path (str or os.PathLike) or from bytes.\n\n"
                    "kind: None (told apart by content: XML starts with '<', an image is the\n"
                    "kind whose import reads exactly all bytes), 'xml', 'legacy-image',\n"
                    "'ix-image' or 'ix-image:1' (an IX image without its format word).\n"
                    "ix: read XML as an IX dictionary (and prefer IX for an image that reads\n"
                    "as both).\n"
                    "code_pages: (data, user), each 936 (GBK) or 950 (Big5): the code page of\n"
                    "texts in messages and images, and the one values are handed in and out\n"
                    "in; None keeps 936 for both. Raises rovodivur.Error for anything that\n"
                    "does not load.")
        .def("load_mapper", &Dictionary::LoadMapper, py::arg("path"),
             py::call_guard<py::gil_scoped_release>(),
             "Load and enable a mapper file; fields and structures then show its view.")
        .def_property_readonly(
            "generation", [](const Dictionary& d) { return d.IsIx() ? "ix" : "legacy"; },
            "'legacy' or 'ix'.")
        .def_property_readonly(
            "source", [](const Dictionary& d) { return d.Model().kind; },
            "'XML file', 'legacy image' or 'IX image'.")
        .def_property_readonly(
            "path", [](const Dictionary& d) { return d.Model().path; },
            "The file it was loaded from, or '<bytes>'.")
        .def_property_readonly(
            "version", [](const Dictionary& d) { return d.Model().version; },
            "Version: major in the high byte, minor in the low byte.")
        .def_property_readonly(
            "version_text",
            [](const Dictionary& d) { return model::VersionText(d.Model().version); },
            "The version as '1.50 (0x0132)'.")
        .def_property_readonly(
            "build", [](const Dictionary& d) { return d.Model().build; }, "Build number.")
        .def_property_readonly(
            "data_code_page", [](const Dictionary& d) { return d.Model().dataCodePage; },
            "Code page of texts in messages and images (936 or 950).")
        .def_property_readonly(
            "user_code_page", [](const Dictionary& d) { return d.Model().userCodePage; },
            "Code page values are handed in and out in.")
        .def_property_readonly(
            "format_word", [](const Dictionary& d) { return d.Model().dictFormat; },
            "IX: the image format word; 0 for a legacy dictionary.")
        .def_property_readonly(
            "attributes", [](const Dictionary& d) { return d.Model().extendAttrib; },
            "IX: the extended attributes; 0 for a legacy dictionary.")
        .def_property_readonly("fields", &Fields, "The field records, in the dictionary's order.")
        .def_property_readonly("structures", &Structures,
                               "Structure ID -> tuple of its field IDs, in order.")
        .def("structure_refs", &StructureRefs, py::arg("struct_id"),
             "The references of a structure as (field_id, struct_id, alias_id) tuples: IX\n"
             "local fields name their structure, aliases the ID shown instead.")
        .def("field", &FieldById, py::arg("field_id"), py::arg("struct_id") = 0,
             "The record of a field (struct_id: the owning structure of an IX local field);\n"
             "KeyError when there is none.")
        .def(
            "to_xml", [](const Dictionary& d) { return Write(d, "xml", 0); },
            "The dictionary as an XML dictionary file that loads back into the same fields\n"
            "and structures.")
        .def(
            "to_image",
            [](const Dictionary& d, unsigned short formatWord) {
                return Write(d, d.IsIx() ? "ix-image" : "legacy-image", formatWord);
            },
            py::arg("format_word") = 4,
            "The dictionary's binary image: a legacy image for a legacy dictionary, an IX\n"
            "image (with this format word) for an IX one.")
        .def("__repr__", [](const Dictionary& d) {
            return "<rovodivur.Dictionary " + std::string(d.IsIx() ? "ix" : "legacy") + " " +
                   d.Model().kind + " " + d.Model().path + ", " +
                   std::to_string(d.Model().fields.size()) + " fields, " +
                   std::to_string(d.Model().structs.size()) + " structures>";
        });
}

}  // namespace pymodule
