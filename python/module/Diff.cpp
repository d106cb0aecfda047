#include "Diff.h"

#include <shared_mutex>
#include <string>
#include <vector>

#include "DictDiff.h"
#include "Dictionary.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// This order is the order of the changes list that Python sees. A verdict left out here would get
// neither a count nor entries.
constexpr model::Verdict kClasses[] = {model::Verdict::Breaking, model::Verdict::Safe,
                                       model::Verdict::Display};

// The lock ends with this call, so the two sides are locked one after the other. Passing one
// dictionary as both old and new therefore does not lock its mutex twice on the same thread.
model::DiffSide SideOf(const Dictionary& d) {
    std::shared_lock<std::shared_mutex> lock(d.Lock());
    return model::MakeDiffSide(d.Loaded(), d.Model().mapped);
}

// "legacy,ix1" as it is, or the names of an iterable joined.
std::string WireText(py::handle wire) {
    if (wire.is_none()) return "";
    if (py::isinstance<py::str>(wire)) return py::cast<std::string>(wire);
    std::string text;
    // The comma goes in front of each name but the first: ("legacy", "ix1") gives "legacy", then
    // "legacy,ix1".
    for (py::handle name : wire)
        text += (text.empty() ? "" : ",") + py::cast<std::string>(py::str(name));
    return text;
}

// Text that comes from a dictionary is in its code page and has to be decoded; the other values go
// to py::str directly, which expects UTF-8.
py::object Value(const model::Change& c, const std::string& value, unsigned codePage) {
    if (c.codePageText) return ToStr(value, codePage);
    return py::str(value);
}

py::dict ChangeDict(const model::Change& c, model::Verdict v, const std::vector<model::Wire>& wires,
                    unsigned codePage) {
    py::dict effects;
    for (model::Wire w : wires) {
        py::dict byDirection;
        for (model::Direction d : {model::Direction::Request, model::Direction::Answer})
            byDirection[model::DirectionName(d)] = model::VerdictName(c.At(w, d));
        effects[model::WireName(w)] = byDirection;
    }
    py::dict out;
    out["class"] = model::VerdictName(v);
    out["subject"] = model::Change::SubjectName(c.subject);
    out["id"] = c.id;
    out["scope"] = c.scope;
    out["field"] = c.field;
    out["change"] = c.what;
    out["old"] = Value(c, c.oldValue, codePage);
    out["new"] = Value(c, c.newValue, codePage);
    out["effects"] = effects;
    out["why"] = c.why;
    return out;
}

py::dict Diff(const Dictionary& oldDict, const Dictionary& newDict, py::object wire) {
    const model::DiffSide oldSide = SideOf(oldDict), newSide = SideOf(newDict);
    const model::DictDiff diff = model::DiffDictionaries(oldSide, newSide);
    const std::vector<model::Wire> wires = model::ParseWires(WireText(wire), diff.ix, "wire");
    py::list wireNames, changes;
    for (model::Wire w : wires) wireNames.append(model::WireName(w));
    py::dict counts;
    for (model::Verdict v : kClasses) {
        const std::vector<const model::Change*> inClass = model::ChangesOfClass(diff, wires, v);
        counts[model::VerdictName(v)] = inClass.size();
        for (const model::Change* c : inClass)
            changes.append(ChangeDict(*c, v, wires, newSide.own.userCodePage));
    }
    py::dict out;
    out["generation"] = diff.ix ? "ix" : "legacy";
    out["wire"] = wireNames;
    out["breaking"] = model::BreaksAny(diff, wires);
    out["counts"] = counts;
    out["changes"] = changes;
    return out;
}

}  // namespace

void AddDiff(py::module_& m) {
    m.def("diff", &Diff, py::arg("old"), py::arg("new"), py::arg("wire") = py::none(),
          "What changed from ``old`` (the dictionary old readers still have) to ``new`` (the\n"
          "writers'), and what each change does to an old reader: a dict with the generation,\n"
          "the wire forms compared (``wire``: 'legacy', 'ix1', 'ix2', a comma-separated str or\n"
          "an iterable; default all of the generation), ``breaking`` (a change breaks one of\n"
          "them), the count per class and the changes, breaking first, then safe, then display,\n"
          "each with its verdict per wire form and direction (request: read by a host; answer:\n"
          "read by a node) and why. The same as ``rovodivur dict diff --json``. Dictionaries of\n"
          "two generations raise rovodivur.Error, an unknown wire form rovodivur.UsageError.");
}

}  // namespace pymodule
