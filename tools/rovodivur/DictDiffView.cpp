/*
 * Turns a finished dictionary diff into text tables or into one JSON document. Both renderers ask
 * ChangesOfClass for the changes of one verdict at a time, judged over view.wires alone, and take
 * the verdicts in the order of kGroups. The text helpers build the table cells, while the JSON
 * path writes plain numbers and one verdict per direction; code-page values go through
 * ReadableValue in both. The view's two side pointers must be set before either renderer is
 * called.
 */
#include "DictDiffView.h"

#include "Display.h"
#include "Json.h"
#include "Table.h"

namespace tool {

using model::BreaksAny;
using model::Change;
using model::ChangesOfClass;
using model::Direction;
using model::DirectionName;
using model::Verdict;
using model::VerdictName;
using model::VersionText;
using model::WireName;

namespace {

// This order sets the sequence of the tables, of the counts and of the JSON changes. Verdict::None
// is left out, so it never forms a group of its own.
constexpr Verdict kGroups[] = {Verdict::Breaking, Verdict::Safe, Verdict::Display};
constexpr Direction kDirections[] = {Direction::Request, Direction::Answer};

// A change to the dictionary itself has no number to show. Otherwise the ID follows the subject's
// name, and a nonzero scope is added: ID 12 in scope 4 ends in "12 (local to 4)".
std::string SubjectText(const Change& c) {
    if (c.subject == Change::Subject::Dictionary) return "dictionary";
    std::string t = std::string(Change::SubjectName(c.subject)) + " " + std::to_string(c.id);
    if (c.scope) t += " (local to " + std::to_string(c.scope) + ")";
    return t;
}

// Field 0 means that the change concerns no single field, so only the change text is shown; with
// field 7 it is followed by " field 7".
std::string ChangeText(const Change& c) {
    return c.field ? c.what + " field " + std::to_string(c.field) : c.what;
}

// The dash keeps an absent value visible in the table. Only values marked codePageText are
// decoded; the others are already display text and pass through as they are.
std::string ValueText(const Change& c, const std::string& value, unsigned codePage) {
    if (value.empty()) return "-";
    return c.codePageText ? ReadableValue(value, codePage) : value;
}

const char* CellWord(Verdict v) {
    return v == Verdict::Breaking ? "breaks" : VerdictName(v);
}

// One wire form's verdicts: a word when both directions agree, else each direction's own.
std::string CellText(const Change& c, Wire w) {
    const Verdict req = c.At(w, Direction::Request), ans = c.At(w, Direction::Answer);
    if (req == ans) return req == Verdict::None ? "-" : CellWord(req);
    std::string t;
    for (Direction d : kDirections) {
        const Verdict v = c.At(w, d);
        // This point is reached only when the directions differ, so at most one of them is None
        // and the cell never ends up empty. With a breaking request and an untouched answer, the
        // cell names the request direction alone, followed by "breaks".
        if (v == Verdict::None) continue;
        t += (t.empty() ? "" : ", ") + std::string(DirectionName(d)) + ": " + CellWord(v);
    }
    return t;
}

// Kind, path, version and build come from the side's own model even when a mapper is in use; the
// mapper is only mentioned.
std::string SideText(const DiffSide& s) {
    const model::DictModel& m = s.own;
    return std::string(m.ix ? "IX" : "legacy") + ", " + m.kind + " " + m.path +
           (s.mapped ? " through its mapper" : "") + ", version " + VersionText(m.version) +
           ", build " + std::to_string(m.build);
}

std::string WireList(const std::vector<Wire>& wires) {
    std::string t;
    for (Wire w : wires) t += (t.empty() ? "" : ", ") + std::string(WireName(w));
    return t;
}

// Gives the number of changes in each group, zeros included, and then the wire forms that break.
std::string ResultText(const DictDiff& diff, const DiffView& view) {
    std::string t;
    for (Verdict v : kGroups)
        t += (t.empty() ? "" : ", ") + std::to_string(ChangesOfClass(diff, view.wires, v).size()) +
             " " + VerdictName(v);
    std::string broken;
    // Each wire form is tested in a list of its own, so the text names exactly those that break
    // and not merely that one of them does.
    for (Wire w : view.wires)
        if (BreaksAny(diff, {w})) broken += (broken.empty() ? "" : ", ") + std::string(WireName(w));
    return t + (broken.empty() ? ": no wire form breaks" : ": breaks " + broken);
}

}  // namespace

std::string RenderDiffTables(const DictDiff& diff, const DiffView& view) {
    KeyValueList head;
    head.Add("old", SideText(*view.oldSide));
    head.Add("new", SideText(*view.newSide));
    head.Add("wire forms", WireList(view.wires));
    head.Add("result", ResultText(diff, view));
    std::string out = head.Render();
    for (Verdict v : kGroups) {
        const std::vector<const Change*> changes = ChangesOfClass(diff, view.wires, v);
        // An empty group gets no table here; its zero still shows in the result line above.
        if (changes.empty()) continue;
        std::vector<std::string> header = {"subject", "change", "old", "new"};
        // The wire columns stand between "new" and "why". The row loop below runs over the same
        // list in the same order, which keeps each cell under its heading.
        for (Wire w : view.wires) header.push_back(WireName(w));
        header.push_back("why");
        Table t(header);
        for (const Change* c : changes) {
            std::vector<std::string> row = {SubjectText(*c), ChangeText(*c),
                                            ValueText(*c, c->oldValue, view.codePage),
                                            ValueText(*c, c->newValue, view.codePage)};
            for (Wire w : view.wires) row.push_back(CellText(*c, w));
            row.push_back(c->why);
            t.AddRow(row);
        }
        out += "\n" + std::string(VerdictName(v)) + " (" + std::to_string(changes.size()) + ")\n" +
               t.Render();
    }
    return out;
}

std::string RenderDiffJson(const DictDiff& diff, const DiffView& view) {
    JsonWriter w;
    auto side = [&](const char* name, const DiffSide& s) {
        w.Key(name)
            .BeginObject()
            .Member("source", s.own.kind)
            .Member("path", s.own.path)
            .MemberBool("mapped", s.mapped)
            .Member("version", static_cast<long long>(s.own.version))
            .Member("build", static_cast<long long>(s.own.build))
            .EndObject();
    };
    w.BeginObject().Member("generation", diff.ix ? "ix" : "legacy");
    side("old", *view.oldSide);
    side("new", *view.newSide);
    w.Key("wire").BeginArray();
    for (Wire x : view.wires) w.String(WireName(x));
    // The flag and the counts cover the requested wire forms only, so the same diff can give other
    // values for another selection.
    w.EndArray().MemberBool("breaking", BreaksAny(diff, view.wires)).Key("counts").BeginObject();
    for (Verdict v : kGroups)
        w.Member(VerdictName(v),
                 static_cast<long long>(ChangesOfClass(diff, view.wires, v).size()));
    w.EndObject().Key("changes").BeginArray();
    for (Verdict v : kGroups) {
        for (const Change* c : ChangesOfClass(diff, view.wires, v)) {
            w.BeginObject()
                .Member("class", VerdictName(v))
                .Member("subject", Change::SubjectName(c->subject))
                .Member("id", static_cast<long long>(c->id))
                .Member("scope", static_cast<long long>(c->scope))
                .Member("field", static_cast<long long>(c->field))
                .Member("change", c->what)
                .Member("old",
                        c->codePageText ? ReadableValue(c->oldValue, view.codePage) : c->oldValue)
                .Member("new",
                        c->codePageText ? ReadableValue(c->newValue, view.codePage) : c->newValue)
                .Key("effects")
                .BeginObject();
            // Both directions are written for each requested wire form, even when they agree or
            // are None; the merging done by CellText is for the tables only.
            for (Wire x : view.wires) {
                w.Key(WireName(x)).BeginObject();
                for (Direction d : kDirections)
                    w.Member(DirectionName(d), VerdictName(c->At(x, d)));
                w.EndObject();
            }
            w.EndObject().Member("why", c->why).EndObject();
        }
    }
    w.EndArray().EndObject();
    return w.Text();
}

}  // namespace tool
