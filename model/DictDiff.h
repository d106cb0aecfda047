// What changed between two dictionaries of one generation, and what each change does to a
// peer that still reads with the old one while the writer already has the new one: a host
// reading a request, a node reading an answer.
//
// The verdicts follow the readers of the library:
//   - legacy messages and bare (version 1) IX packages are read by position: a value is the
//     k-th of its line, k being the field's place in the reader's own structure;
//   - tagged (version 2) IX packages name their fields in the field tag and are read by field
//     ID; their answers also carry the writer's field descriptors, cache flag included, and
//     the reading node saves cache fields by those descriptors;
//   - type, alignment, width, caption, hidden flag, alias and local scope are never consulted
//     while a value is found or decoded; a mapper only changes the view.
// Structure sequences are compared on the dictionaries' own records (what writers lay out);
// field records and presented orders on the views through the mappers, when given.
#ifndef ROVODIVUR_MODEL_DICTDIFF_H
#define ROVODIVUR_MODEL_DICTDIFF_H

#include <string>
#include <vector>

#include "DictModel.h"

namespace model {

enum class Wire { Legacy, Ix1, Ix2 };
constexpr int kWireCount = 3;
const char* WireName(Wire w);  // "legacy", "ix1", "ix2"

enum class Direction { Request, Answer };
constexpr int kDirectionCount = 2;
const char* DirectionName(Direction d);  // "request", "answer"

// Ordered by weight: the class of a change is its heaviest verdict.
enum class Verdict { None, Display, Safe, Breaking };
const char* VerdictName(Verdict v);  // "none", "display", "safe", "breaking"

// One dictionary as the diff sees it: its own records, and the view through its mapper
// (equal to `own` without one).
struct DiffSide {
    DictModel own;
    DictModel shown;
    bool mapped = false;
};

struct Change {
    enum class Subject { Dictionary, Field, Structure };
    Subject subject = Subject::Dictionary;
    unsigned short id = 0;     // field or structure ID
    unsigned short scope = 0;  // field: the IX structure it is local to, 0 for global
    unsigned short field = 0;  // structure change about one of its fields, else 0
    std::string what;          // "added", "removed", "inserted", "moved", "appended", "type", ...
    std::string oldValue, newValue;
    bool codePageText = false;  // the values are captions in the dictionaries' code page
    std::string why;            // what an old reader meets
    Verdict effect[kWireCount][kDirectionCount] = {};

    static const char* SubjectName(Subject s);  // "dictionary", "field", "structure"

    Verdict At(Wire w, Direction d) const {
        return effect[static_cast<int>(w)][static_cast<int>(d)];
    }
    // The heaviest verdict over the wire forms in `wires`; Display when none applies.
    Verdict ClassFor(const std::vector<Wire>& wires) const;
};

struct DictDiff {
    bool ix = false;
    std::vector<Change> changes;  // dictionary, then fields by ID, then structures by ID
};

// A loaded dictionary as one side of a diff; `mapped` when its mapper has been loaded.
DiffSide MakeDiffSide(const LoadedDict& dict, bool mapped);

// The wire forms of a generation: legacy messages, or the two IX package versions.
std::vector<Wire> WiresOf(bool ix);

// The wire forms named in `text` ("legacy,ix1,ix2", any of them), in their usual order; all
// of the generation for an empty text. UsageError, naming the caller's argument `what`, for
// an unknown name or when none of them belongs to the generation.
std::vector<Wire> ParseWires(const std::string& text, bool ix, const std::string& what);

// Error when the two dictionaries are not of the same generation.
DictDiff DiffDictionaries(const DiffSide& oldSide, const DiffSide& newSide);

// The changes whose class for the wire forms is `v`, in the diff's order. Reports list the
// classes breaking, safe, display.
std::vector<const Change*> ChangesOfClass(const DictDiff& diff, const std::vector<Wire>& wires,
                                          Verdict v);

// True when a change breaks one of the wire forms.
bool BreaksAny(const DictDiff& diff, const std::vector<Wire>& wires);

}  // namespace model

#endif  // ROVODIVUR_MODEL_DICTDIFF_H
