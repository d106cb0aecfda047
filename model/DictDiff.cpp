/*
 * Compares two dictionaries of one generation and turns each difference found into a Change record
 * holding old and new values, a reason and a grid of verdicts by wire form and direction.
 * DiffDictionaries drives the work: it refuses mixed generations, then collects dictionary
 * attributes, fields and structures in that order into one list. Field records are compared on the
 * mapped view, structure sequences on the dictionaries' own records. A structure's field list is
 * aligned by a longest common subsequence, and what falls outside it is reported as removed,
 * inserted, appended or moved. The query functions at the end weigh the finished list for the wire
 * forms a caller selects.
 */
#include "DictDiff.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "ModelError.h"

namespace model {

namespace {

using Subject = Change::Subject;
using FieldKey = std::pair<unsigned short, unsigned short>;  // (scope, field ID)

// The direction comes from the parity of the ID: even structures are requests, odd ones answers.
// Structure 20 affects hosts that read requests, structure 21 nodes that read answers.
Direction RoleOf(unsigned short structId) {
    return structId % 2 == 0 ? Direction::Request : Direction::Answer;
}

// Positional readers: the legacy message and the bare IX package; the tagged IX package
// finds values through its field tag.
std::vector<Wire> PositionalWires(bool ix) {
    return {ix ? Wire::Ix1 : Wire::Legacy};
}
// Empty for a legacy dictionary, so a caller can pass the result to SetWires without testing the
// generation; the loop there then does nothing.
std::vector<Wire> TaggedWires(bool ix) {
    return ix ? std::vector<Wire>{Wire::Ix2} : std::vector<Wire>{};
}

// The enum values index the effect grid directly, so the order of Wire and Direction is part of
// its layout. A later call overwrites an earlier verdict, which is why callers set a general
// verdict first and the exceptions after it.
void Set(Change& c, Wire w, Direction d, Verdict v) {
    c.effect[static_cast<int>(w)][static_cast<int>(d)] = v;
}

void SetWires(Change& c, const std::vector<Wire>& wires, Direction d, Verdict v) {
    for (Wire w : wires) Set(c, w, d, v);
}

// Fills both directions for the wire forms of the generation and leaves the other generation's
// cells at None. On a legacy change the ix1 and ix2 rows therefore stay None.
void SetEverywhere(Change& c, bool ix, Verdict v) {
    for (Direction d : {Direction::Request, Direction::Answer}) SetWires(c, WiresOf(ix), d, v);
}

std::string Num(unsigned long n) {
    return std::to_string(n);
}

std::string Hex4(unsigned n) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04X", n);
    return text;
}

// IDs 3 and 5 give "3, 5"; an empty list gives an empty text.
std::string IdList(const std::vector<unsigned short>& ids) {
    std::string t;
    for (unsigned short id : ids) t += (t.empty() ? "" : ", ") + Num(id);
    return t;
}

// The index in the result is the field's position in the structure. Repeated IDs are kept, since
// dropping one would shift the positions of those behind it.
std::vector<unsigned short> FieldIds(const StructEntry& s) {
    std::vector<unsigned short> ids;
    for (const FieldRef& r : s.refs) ids.push_back(r.fieldId);
    return ids;
}

FieldKey KeyOf(const DictModel& m, const Field& f) {
    // Legacy fields are keyed by ID alone; IX fields by their structure scope too.
    return {m.ix ? f.structId : static_cast<unsigned short>(0), f.id};
}

// The map holds pointers into m.fields, so the model must outlive it and its field list must not
// change meanwhile. Iteration runs by scope first, then by ID.
std::map<FieldKey, const Field*> FieldsByKey(const DictModel& m) {
    std::map<FieldKey, const Field*> byKey;
    for (const Field& f : m.fields) byKey.emplace(KeyOf(m, f), &f);  // first wins
    return byKey;
}

// The structures of one role that list a field ID.
std::vector<unsigned short> StructsListing(const DictModel& m, unsigned short fieldId,
                                           Direction role) {
    std::vector<unsigned short> ids;
    for (const StructEntry& s : m.structs) {
        if (RoleOf(s.id) != role) continue;
        for (const FieldRef& r : s.refs)
            if (r.fieldId == fieldId) {
                ids.push_back(s.id);
                // A structure that lists the field twice is still reported once.
                break;
            }
    }
    return ids;
}

Change FieldChange(const FieldKey& key, std::string what, std::string oldValue,
                   std::string newValue) {
    Change c;
    c.subject = Subject::Field;
    c.scope = key.first;
    c.id = key.second;
    c.what = std::move(what);
    c.oldValue = std::move(oldValue);
    c.newValue = std::move(newValue);
    return c;
}

Change StructChange(unsigned short structId, unsigned short fieldId, std::string what) {
    Change c;
    c.subject = Subject::Structure;
    c.id = structId;
    c.field = fieldId;
    c.what = std::move(what);
    return c;
}

// ---- dictionary ----

// Dictionaries of versions 1 to 3 describe no IX structures: a node with one writes tagged
// requests only, and a package of version 1 can be neither written nor read with it.
bool DescribesIxStructures(unsigned dictFormat) {
    // The low four bits of the format word hold the version. 0x0013 gives 3 and describes no
    // structures, 0x0014 gives 4 and does; a version of 0 counts as describing them.
    const unsigned v = dictFormat & 0x0F;
    return v == 0 || v >= 4;
}

void DiffIxDictVersion(const DictModel& o, const DictModel& n, std::vector<Change>& out) {
    if (o.dictFormat == n.dictFormat) return;
    Change c;
    c.what = "format word";
    c.oldValue = Hex4(o.dictFormat);
    c.newValue = Hex4(n.dictFormat);
    const bool oldFull = DescribesIxStructures(o.dictFormat);
    const bool newFull = DescribesIxStructures(n.dictFormat);
    // What matters is whether the ability to describe structures changed, not the version number
    // itself. A step from 4 to 5 or from 1 to 3 is display only; 3 to 4 and 4 to 3 take the
    // branches below.
    if (oldFull == newFull) {
        c.why = "the dictionary version keeps the same package versions; nothing on the wire";
        SetEverywhere(c, true, Verdict::Display);
    } else if (newFull) {
        // Old nodes write tagged requests only, so their answers come tagged too.
        c.why = "new nodes write version 1 requests, which old hosts (dictionary version " +
                Num(o.dictFormat & 0x0F) + ") cannot read; tagged packages stay readable";
        SetEverywhere(c, true, Verdict::Safe);
        Set(c, Wire::Ix1, Direction::Request, Verdict::Breaking);
        // None instead of Safe, because no old node asks in version 1 and so no such answer
        // reaches one. The ix1 form as a whole still weighs Breaking through its request cell.
        Set(c, Wire::Ix1, Direction::Answer, Verdict::None);
    } else {
        c.why =
            "new hosts cannot lay out answers from the dictionary's structures (dictionary "
            "version " +
            Num(n.dictFormat & 0x0F) +
            " describes none); new nodes write tagged requests, which old hosts read";
        // Requests keep this Safe verdict in both package versions; the next two calls replace it
        // for answers, which the new host would have to lay out from structures its dictionary
        // lacks.
        SetEverywhere(c, true, Verdict::Safe);
        Set(c, Wire::Ix1, Direction::Answer, Verdict::Breaking);
        Set(c, Wire::Ix2, Direction::Answer, Verdict::Breaking);
    }
    out.push_back(c);
}

void DiffDictionary(const DictModel& o, const DictModel& n, std::vector<Change>& out) {
    // The subject is not set here because a new Change starts as a Dictionary change with ID 0.
    // All verdicts in this group are the same for both directions.
    auto add = [&](const char* what, std::string ov, std::string nv, Verdict v, const char* why) {
        Change c;
        c.what = what;
        c.oldValue = std::move(ov);
        c.newValue = std::move(nv);
        c.why = why;
        SetEverywhere(c, o.ix, v);
        out.push_back(c);
    };
    if (o.dataCodePage != n.dataCodePage)
        add("data code page", Num(o.dataCodePage), Num(n.dataCodePage), Verdict::Breaking,
            "texts travel in the data code page: old readers convert them from the old one");
    if (o.userCodePage != n.userCodePage)
        add("user code page", Num(o.userCodePage), Num(n.userCodePage), Verdict::Safe,
            "each side converts between its own user code page and the data code page");
    if (o.version != n.version)
        add("version", VersionText(o.version), VersionText(n.version), Verdict::Display,
            "no message carries it");
    if (o.build != n.build)
        add("build", Num(o.build), Num(n.build), Verdict::Display, "no message carries it");
    if (o.ix) DiffIxDictVersion(o, n, out);
}

// ---- fields ----

struct FieldAttribute {
    const char* what;
    // A pointer to member lets one loop compare all the plain numeric attributes. Another display
    // attribute of type unsigned needs just a new row in the table.
    unsigned Field::*member;
};

// Two attributes are compared elsewhere: the caption is text and must be marked as code page text,
// and the cache flag can change what tagged peers send, so it cannot share the Display verdict.
const FieldAttribute kDisplayAttributes[] = {
    {"type", &Field::type},
    {"align", &Field::align},
    {"width", &Field::width},
    {"hidden", &Field::hidden},
};

constexpr char kDisplayWhy[] =
    "readers never consult it while they find or decode a value; only what is shown changes";

void DiffCacheFlag(const FieldKey& key, const Field& o, const Field& n, const DictModel& newOwn,
                   std::vector<Change>& out) {
    if (o.cache == n.cache) return;
    Change c = FieldChange(key, "cache", Num(o.cache), Num(n.cache));
    // Legacy messages and bare packages: each node caches by its own dictionary. Tagged
    // answers carry the new host's descriptor, and an old node saves cache fields by it.
    SetEverywhere(c, newOwn.ix, Verdict::Safe);
    // The new dictionary's structures are searched, because it is the new host's answers that
    // bring the flag to old nodes. A field listed in requests alone gives an empty list here.
    const std::vector<unsigned short> answers =
        StructsListing(newOwn, key.second, Direction::Answer);
    // Legacy dictionaries end in this branch whatever the answers list, since their messages carry
    // no descriptors.
    if (!newOwn.ix || answers.empty()) {
        c.why = "each node caches by its own dictionary; the value travels as before";
    } else if (n.cache) {
        c.why = "tagged answers (" + IdList(answers) +
                ") carry the new flag: old nodes keep the value too and send it in their "
                "tagged requests";
    } else {
        c.why = "tagged answers (" + IdList(answers) +
                ") carry the new flag: old nodes stop keeping the value, and their later "
                "requests go without it";
        // Only the tagged answer cell is raised. The same change is thus Breaking when ix2 is
        // among the selected wire forms and merely Safe when ix1 is selected alone.
        Set(c, Wire::Ix2, Direction::Answer, Verdict::Breaking);
    }
    out.push_back(c);
}

// Each differing attribute becomes a Change of its own, so one field can add several records or
// none. They are added in a fixed order: caption, the table's attributes, then the cache flag.
void DiffFieldRecord(const FieldKey& key, const Field& o, const Field& n, const DictModel& newOwn,
                     std::vector<Change>& out) {
    if (o.description != n.description) {
        Change c = FieldChange(key, "caption", o.description, n.description);
        c.codePageText = true;
        c.why = kDisplayWhy;
        SetEverywhere(c, newOwn.ix, Verdict::Display);
        out.push_back(c);
    }
    for (const FieldAttribute& a : kDisplayAttributes) {
        if (o.*a.member == n.*a.member) continue;
        Change c = FieldChange(key, a.what, Num(o.*a.member), Num(n.*a.member));
        c.why = kDisplayWhy;
        SetEverywhere(c, newOwn.ix, Verdict::Display);
        out.push_back(c);
    }
    DiffCacheFlag(key, o, n, newOwn, out);
}

void DiffFieldAdded(const FieldKey& key, const DiffSide& newSide, std::vector<Change>& out) {
    Change c = FieldChange(key, "added", "", "");
    // The key comes from the shown view. If the dictionary's own records lack it, the mapper
    // introduced the field and no writer lays it out.
    if (!FieldsByKey(newSide.own).count(key)) {
        c.why = "a field of the new mapper's view; the wire does not change";
        SetEverywhere(c, newSide.own.ix, Verdict::Display);
    } else {
        c.why = "a new record; the structures that list it say what it does on the wire";
        SetEverywhere(c, newSide.own.ix, Verdict::Safe);
    }
    out.push_back(c);
}

void DiffFieldRemoved(const FieldKey& key, const DiffSide& oldSide, std::vector<Change>& out) {
    Change c = FieldChange(key, "removed", "", "");
    const DictModel& o = oldSide.own;
    if (!FieldsByKey(o).count(key)) {
        c.why = "a field of the old mapper's view; the wire does not change";
        SetEverywhere(c, o.ix, Verdict::Display);
        out.push_back(c);
        return;
    }
    SetEverywhere(c, o.ix, Verdict::Safe);
    std::vector<unsigned short> users;
    // Starting from Safe, a direction turns Breaking when an old structure of that role lists the
    // field. Listed in structure 21 alone, it breaks answers and leaves requests Safe; listed in
    // 10 and 21, it breaks both and the reason names "10, 21".
    for (Direction d : {Direction::Request, Direction::Answer}) {
        std::vector<unsigned short> ids = StructsListing(o, key.second, d);
        if (ids.empty()) continue;
        SetWires(c, WiresOf(o.ix), d, Verdict::Breaking);
        users.insert(users.end(), ids.begin(), ids.end());
    }
    c.why = users.empty() ? "no old structure lists it"
                          : "old readers of structures " + IdList(users) + " lose its value";
    out.push_back(c);
}

// An IX field that keeps its ID but moves between the global table and a structure's own
// fields: packages find values by ID and position, so only the descriptor shown changes.
void DiffScopes(std::vector<FieldKey>& removed, std::vector<FieldKey>& added, bool ix,
                std::vector<Change>& out) {
    // Pairs removed and added keys with equal IDs and takes both out of their lists, so what
    // remains was really removed or added. Removed (0, 7) with added (12, 7) becomes one scope
    // change from "global" to "local to 12".
    for (auto r = removed.begin(); r != removed.end();) {
        auto a = std::find_if(added.begin(), added.end(),
                              [&](const FieldKey& k) { return k.second == r->second; });
        if (a == added.end()) {
            ++r;
            continue;
        }
        auto scopeText = [](unsigned short s) {
            return s == 0 ? std::string("global") : "local to " + Num(s);
        };
        Change c = FieldChange(*a, "scope", scopeText(r->first), scopeText(a->first));
        c.why = "packages find values by ID and position; only the descriptor shown changes";
        SetEverywhere(c, ix, Verdict::Display);
        out.push_back(c);
        // The Change has to be built before this point, because erasing invalidates the iterator a
        // and frees the key it refers to. Erasing also keeps one added key from being paired
        // twice.
        added.erase(a);
        r = removed.erase(r);
    }
}

// Field changes gather in a local list first, so the sort by ID cannot disturb the dictionary
// changes already in out.
void DiffFields(const DiffSide& oldSide, const DiffSide& newSide, std::vector<Change>& out) {
    const auto oldFields = FieldsByKey(oldSide.shown);
    const auto newFields = FieldsByKey(newSide.shown);
    std::vector<FieldKey> removed, added;
    std::vector<Change> changes;
    for (const auto& [key, o] : oldFields) {
        auto n = newFields.find(key);
        if (n == newFields.end())
            removed.push_back(key);
        else
            DiffFieldRecord(key, *o, *n->second, newSide.own, changes);
    }
    for (const auto& [key, n] : newFields)
        if (!oldFields.count(key)) added.push_back(key);
    // Must run before the two loops below, or a rescoped field would be reported as removed and
    // added. Legacy keys all have scope 0, so there the same ID cannot be in both lists.
    if (oldSide.own.ix) DiffScopes(removed, added, true, changes);
    for (const FieldKey& k : removed) DiffFieldRemoved(k, oldSide, changes);
    for (const FieldKey& k : added) DiffFieldAdded(k, newSide, changes);
    // The maps run by scope and then ID, while the report runs by ID and then scope. Stability
    // keeps the records of one field in the order they were made, caption before type, for
    // instance.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return std::make_pair(a.id, a.scope) < std::make_pair(b.id, b.scope);
    });
    out.insert(out.end(), changes.begin(), changes.end());
}

// ---- structures ----

struct SequenceEdit {
    // The order of the enumerators must match the name table in SequenceChange, which is indexed
    // by kind.
    enum Kind { Removed, Inserted, Appended, Moved } kind;
    unsigned short fieldId;
    int oldPos, newPos;  // -1 where the field has no place
};

// Above this many pairs of positions the middle of two lists is not searched for a common
// order, and its fields count as moved: an image may hold 65535 fields in a structure.
constexpr std::size_t kMaxComparedPairs = std::size_t(1) << 22;

// The pairs of positions (in a, in b) of the fields that keep their order: the common prefix
// and suffix, and a longest common subsequence of what lies between.
std::vector<std::pair<int, int>> KeptInOrder(const std::vector<unsigned short>& a,
                                             const std::vector<unsigned short>& b) {
    // Pairs are added in rising order of both positions: prefix, middle, suffix. A pair stands for
    // a field that is not reported as an edit.
    std::vector<std::pair<int, int>> kept;
    auto keep = [&](std::size_t i, std::size_t j) {
        kept.emplace_back(static_cast<int>(i), static_cast<int>(j));
    };
    std::size_t lo = 0;
    while (lo < a.size() && lo < b.size() && a[lo] == b[lo]) keep(lo, lo), ++lo;
    // Stopping at lo keeps the suffix from claiming a position the prefix already holds. For {1,
    // 1} against {1} the prefix takes the single field of b, and the second 1 of a is left over.
    std::size_t endA = a.size(), endB = b.size();
    while (endA > lo && endB > lo && a[endA - 1] == b[endB - 1]) --endA, --endB;
    const std::size_t n = endA - lo, m = endB - lo;
    // At the limit the middles may be 2048 by 2048 fields. Beyond it the middle adds no pairs,
    // which costs precision in the report but bounds the time and the size of the table.
    if (n && m && n * m <= kMaxComparedPairs) {
        // Cell (i, j) holds the length of the longest common subsequence of the two middles from i
        // and j onward. The extra row and column of zeros are the base, so filling runs from the
        // end backward.
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                lcs[i][j] = a[lo + i] == b[lo + j] ? lcs[i + 1][j + 1] + 1
                                                   : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        // Walks forward along a longest path; on a tie the field of a is skipped. Old 1, 2, 3, 4
        // and new 1, 3, 2, 4 leave middles {2, 3} and {3, 2}: 2 is skipped, 3 is kept, and 2 later
        // counts as moved from position 1 to 2.
        for (std::size_t i = 0, j = 0; i < n && j < m;) {
            if (a[lo + i] == b[lo + j])
                keep(lo + i++, lo + j++);
            else if (lcs[i + 1][j] >= lcs[i][j + 1])
                ++i;
            else
                ++j;
        }
    }
    // Both suffixes have the same length, so testing i alone also bounds j.
    for (std::size_t i = endA, j = endB; i < a.size(); ++i, ++j) keep(i, j);
    return kept;
}

// What the fields outside the kept order did: a field of both lists moved; one of a only was
// removed; one of b only was inserted, or appended when it lies behind every field of a.
std::vector<SequenceEdit> CompareSequences(const std::vector<unsigned short>& a,
                                           const std::vector<unsigned short>& b,
                                           const std::vector<std::pair<int, int>>& kept) {
    std::vector<bool> keptA(a.size(), false), usedB(b.size(), false);
    int lastOldField = -1;  // the last place in b of a field that a also lists
    for (const auto& [i, j] : kept) {
        keptA[static_cast<std::size_t>(i)] = usedB[static_cast<std::size_t>(j)] = true;
        lastOldField = std::max(lastOldField, j);
    }
    // Positions are pushed from the highest down, so back() yields the lowest free place of an ID.
    // Repeated IDs are thereby matched one to one, from the front.
    std::map<unsigned short, std::vector<std::size_t>> freeInB;  // by ID, in order
    for (std::size_t j = b.size(); j-- > 0;)
        if (!usedB[j]) freeInB[b[j]].push_back(j);
    std::vector<SequenceEdit> edits;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (keptA[i]) continue;
        auto found = freeInB.find(a[i]);
        if (found == freeInB.end() || found->second.empty()) {
            edits.push_back({SequenceEdit::Removed, a[i], static_cast<int>(i), -1});
            continue;
        }
        const std::size_t j = found->second.back();
        found->second.pop_back();
        usedB[j] = true;
        // A moved field is an old one too and pushes the boundary back. That is why the whole of a
        // is processed before any new field is judged inserted or appended.
        lastOldField = std::max(lastOldField, static_cast<int>(j));
        edits.push_back({SequenceEdit::Moved, a[i], static_cast<int>(i), static_cast<int>(j)});
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (usedB[j]) continue;
        // For old {1, 2} and new {1, 3, 2, 4} the last old field lies at 2, so 3 at position 1 is
        // inserted and 4 at position 3 is appended. With an empty old list the boundary stays at
        // -1 and all fields count as appended.
        const bool behind = static_cast<int>(j) > lastOldField;
        edits.push_back({behind ? SequenceEdit::Appended : SequenceEdit::Inserted, b[j], -1,
                         static_cast<int>(j)});
    }
    return edits;
}

// Positions are shown counted from 0. A missing place gives an empty text, so a removal has no new
// value and an insertion no old one.
std::string PlaceText(int pos) {
    return pos < 0 ? "" : "position " + Num(static_cast<unsigned long>(pos));
}

Change SequenceChange(unsigned short structId, const SequenceEdit& e,
                      const std::vector<unsigned short>& oldIds, bool ix) {
    static const char* const kNames[] = {"removed", "inserted", "appended", "moved"};
    Change c = StructChange(structId, e.fieldId, kNames[e.kind]);
    c.oldValue = PlaceText(e.oldPos);
    c.newValue = PlaceText(e.newPos);
    const Direction d = RoleOf(structId);
    const std::string tagged = ix ? "; the field tag keeps tagged readers right" : "";
    const std::string positional = ix ? "positional readers" : "old readers";
    switch (e.kind) {
        case SequenceEdit::Removed: {
            // Removing the last old field shifts no later value, so the remark about positions is
            // left out. The verdict is Breaking either way, for tagged readers as well, since the
            // value itself is gone.
            const bool last = static_cast<std::size_t>(e.oldPos) + 1 == oldIds.size();
            c.why = "old readers find no value for it";
            if (!last) c.why += "; " + positional + " take every later value one place early";
            SetWires(c, WiresOf(ix), d, Verdict::Breaking);
            break;
        }
        case SequenceEdit::Inserted:
            // Old {1, 2} and new {1, 3, 2} insert 3 at position 1, where an old reader expects
            // field 2. With old {1} and new {2, 3, 1}, field 3 lands at position 1, beyond the old
            // list, so no field can be named; the test also guards the index.
            c.why = static_cast<std::size_t>(e.newPos) < oldIds.size()
                        ? positional + " take its value for field " +
                              Num(oldIds[static_cast<std::size_t>(e.newPos)]) +
                              " and every later value one place late" + tagged
                        : positional + " find the values after it one place late" + tagged;
            SetWires(c, PositionalWires(ix), d, Verdict::Breaking);
            SetWires(c, TaggedWires(ix), d, Verdict::Safe);
            break;
        case SequenceEdit::Moved:
            c.why = positional + " find another field's value at its old place" + tagged;
            SetWires(c, PositionalWires(ix), d, Verdict::Breaking);
            SetWires(c, TaggedWires(ix), d, Verdict::Safe);
            break;
        // Safe even for positional readers, because nothing they look for changes place.
        case SequenceEdit::Appended:
            c.why = "old readers stop before it";
            SetWires(c, WiresOf(ix), d, Verdict::Safe);
            break;
    }
    return c;
}

// Local scope and alias of a field kept in place: shown only.
void DiffReferences(unsigned short structId, const StructEntry& o, const StructEntry& n,
                    const std::vector<std::pair<int, int>>& kept, bool ix,
                    std::vector<Change>& out) {
    // Only fields in the kept pairs are compared, so both references carry the same field ID and
    // either one can name the change.
    for (const auto& [i, j] : kept) {
        const FieldRef& a = o.refs[static_cast<std::size_t>(i)];
        const FieldRef& b = n.refs[static_cast<std::size_t>(j)];
        auto add = [&](const char* what, unsigned short ov, unsigned short nv) {
            Change c = StructChange(structId, a.fieldId, what);
            c.oldValue = Num(ov);
            c.newValue = Num(nv);
            c.why = "packages find values by ID and position; only the descriptor shown changes";
            SetEverywhere(c, ix, Verdict::Display);
            out.push_back(c);
        };
        if (a.structId != b.structId) add("reference scope", a.structId, b.structId);
        if (a.aliasId != b.aliasId) add("alias", a.aliasId, b.aliasId);
    }
}

void DiffStructure(const StructEntry& o, const StructEntry& n, bool ix, std::vector<Change>& out) {
    const std::vector<unsigned short> oldIds = FieldIds(o), newIds = FieldIds(n);
    const std::vector<std::pair<int, int>> kept = KeptInOrder(oldIds, newIds);
    std::vector<SequenceEdit> edits = CompareSequences(oldIds, newIds, kept);
    // Removed and inserted edits have -1 on one side, so the maximum is their real position; a
    // move sorts by its larger one. When a field is replaced in place the positions tie, and
    // stability puts the removal before the insertion.
    std::stable_sort(edits.begin(), edits.end(), [](const SequenceEdit& x, const SequenceEdit& y) {
        return std::max(x.oldPos, x.newPos) < std::max(y.oldPos, y.newPos);
    });
    for (const SequenceEdit& e : edits) out.push_back(SequenceChange(o.id, e, oldIds, ix));
    DiffReferences(o.id, o, n, kept, ix, out);
}

void DiffShownOrder(const StructEntry& o, const StructEntry& n, bool ix, std::vector<Change>& out) {
    const std::vector<unsigned short> oldIds = FieldIds(o), newIds = FieldIds(n);
    // The presented order is reported as one change with both full lists rather than as single
    // edits, and with field 0 because it concerns the structure as a whole.
    if (oldIds == newIds) return;
    Change c = StructChange(o.id, 0, "shown order");
    c.oldValue = IdList(oldIds);
    c.newValue = IdList(newIds);
    c.why = "a mapper's view: the values stay where the dictionaries' own structures put them";
    SetEverywhere(c, ix, Verdict::Display);
    out.push_back(c);
}

void DiffStructures(const DiffSide& oldSide, const DiffSide& newSide, std::vector<Change>& out) {
    const bool ix = oldSide.own.ix;
    // The union of both sides' IDs, without duplicates and in ascending order, gives the order of
    // the structure changes in the report.
    std::set<unsigned short> ids;
    for (const StructEntry& s : oldSide.own.structs) ids.insert(s.id);
    for (const StructEntry& s : newSide.own.structs) ids.insert(s.id);
    for (unsigned short id : ids) {
        const StructEntry* o = FindStruct(oldSide.own, id);
        const StructEntry* n = FindStruct(newSide.own, id);
        if (!o || !n) {
            Change c = StructChange(id, 0, o ? "removed" : "added");
            if (o) {
                c.oldValue = IdList(FieldIds(*o));
                c.why =
                    "new peers can no longer write or read it: old peers that exchange it "
                    "get nothing";
            } else {
                c.newValue = IdList(FieldIds(*n));
                c.why =
                    "old peers never send or ask for it; the other structures stay as they were";
            }
            // Only the direction the structure serves gets a verdict. Removing structure 20 makes
            // requests Breaking and leaves the answer cells at None.
            SetWires(c, WiresOf(ix), RoleOf(id), o ? Verdict::Breaking : Verdict::Safe);
            out.push_back(c);
            continue;
        }
        DiffStructure(*o, *n, ix, out);
        // Without a mapper on either side the shown views equal the own records, which
        // DiffStructure has just compared. With one mapper, its view is compared against the other
        // side's own order.
        if (!oldSide.mapped && !newSide.mapped) continue;
        const StructEntry* os = FindStruct(oldSide.shown, id);
        const StructEntry* ns = FindStruct(newSide.shown, id);
        if (os && ns) DiffShownOrder(*os, *ns, ix, out);
    }
}

}  // namespace

const char* WireName(Wire w) {
    // The tables in this and the next three name functions are indexed by enum value or mirror its
    // order, so a new enumerator needs its name at the same place.
    static const char* const kNames[kWireCount] = {"legacy", "ix1", "ix2"};
    return kNames[static_cast<int>(w)];
}

const char* DirectionName(Direction d) {
    return d == Direction::Request ? "request" : "answer";
}

const char* Change::SubjectName(Subject s) {
    static const char* const kNames[] = {"dictionary", "field", "structure"};
    return kNames[static_cast<int>(s)];
}

const char* VerdictName(Verdict v) {
    static const char* const kNames[] = {"none", "display", "safe", "breaking"};
    return kNames[static_cast<int>(v)];
}

Verdict Change::ClassFor(const std::vector<Wire>& wires) const {
    // Starting at Display lifts a change whose selected cells are all None into the lightest
    // reported class, so it still appears somewhere. The maximum relies on Verdict being declared
    // from light to heavy.
    Verdict worst = Verdict::Display;
    for (Wire w : wires)
        for (Direction d : {Direction::Request, Direction::Answer})
            worst = std::max(worst, At(w, d));
    return worst;
}

DiffSide MakeDiffSide(const LoadedDict& dict, bool mapped) {
    DiffSide side;
    side.mapped = mapped;
    side.own = BuildDictModel(dict, false);
    // Without a mapper the own model is copied, so later code can read shown without asking
    // whether the side is mapped.
    side.shown = mapped ? BuildDictModel(dict, true) : side.own;
    return side;
}

std::vector<Wire> WiresOf(bool ix) {
    return ix ? std::vector<Wire>{Wire::Ix1, Wire::Ix2} : std::vector<Wire>{Wire::Legacy};
}

DictDiff DiffDictionaries(const DiffSide& oldSide, const DiffSide& newSide) {
    // This has to come first: the steps below take the generation from one side alone and use it
    // for the wire forms of both.
    if (oldSide.own.ix != newSide.own.ix)
        throw Error(std::string("the old dictionary is ") + (oldSide.own.ix ? "IX" : "legacy") +
                    ", the new one " + (newSide.own.ix ? "IX" : "legacy") +
                    ": only dictionaries of one generation can be compared (an XML file "
                    "is read as an IX dictionary only when that is asked for)");
    DictDiff diff;
    diff.ix = oldSide.own.ix;
    DiffDictionary(oldSide.own, newSide.own, diff.changes);
    DiffFields(oldSide, newSide, diff.changes);
    DiffStructures(oldSide, newSide, diff.changes);
    return diff;
}

std::vector<Wire> ParseWires(const std::string& text, bool ix, const std::string& what) {
    const std::vector<Wire> all = WiresOf(ix);
    if (text.empty()) return all;
    std::vector<bool> asked(kWireCount, false);
    // The bound includes the end of the text, so a trailing comma yields one more, empty name,
    // which is refused: "ix1," fails. After the last name start is size + 1 and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string name = text.substr(start, comma - start);
        bool known = false;
        // Names of both generations are accepted here and filtered afterwards. For an IX
        // dictionary "ix2,legacy,ix1" gives ix1 and ix2 in that order, while "legacy" alone leaves
        // nothing and is an error. Flags make repeated names harmless.
        for (Wire w : {Wire::Legacy, Wire::Ix1, Wire::Ix2})
            if (name == WireName(w)) asked[static_cast<int>(w)] = known = true;
        if (!known) throw UsageError(what + ": " + name + " is not one of legacy, ix1, ix2");
        start = comma + 1;
    }
    std::vector<Wire> wires;
    for (Wire w : all)
        if (asked[static_cast<int>(w)]) wires.push_back(w);
    if (wires.empty())
        throw UsageError(what + ": " + (ix ? "IX" : "legacy") +
                         " dictionaries have only the wire forms " + (ix ? "ix1, ix2" : "legacy"));
    return wires;
}

// The pointers refer to elements of diff.changes and hold as long as that list lives unchanged.
// Asking for None returns an empty list, because ClassFor yields at least Display.
std::vector<const Change*> ChangesOfClass(const DictDiff& diff, const std::vector<Wire>& wires,
                                          Verdict v) {
    std::vector<const Change*> out;
    for (const Change& c : diff.changes)
        if (c.ClassFor(wires) == v) out.push_back(&c);
    return out;
}

// Gives the same answer as testing ChangesOfClass for Breaking entries, but stops at the first one
// and builds no list. An empty diff breaks nothing.
bool BreaksAny(const DictDiff& diff, const std::vector<Wire>& wires) {
    for (const Change& c : diff.changes)
        if (c.ClassFor(wires) == Verdict::Breaking) return true;
    return false;
}

}  // namespace model
