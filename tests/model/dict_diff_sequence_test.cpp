// The structure field lists of the dictionary diff compared as sequences, on models made in
// code: which edits are found and how each wire form classes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictDiff.h"

namespace {

using namespace model;

DiffSide SideWith(bool ix, unsigned short structId, const std::vector<unsigned short>& ids) {
    DiffSide side;
    side.own.ix = ix;
    StructEntry s;
    s.id = structId;
    for (unsigned short id : ids) s.refs.push_back({0, id, 0});
    side.own.structs.push_back(s);
    side.shown = side.own;
    return side;
}

// "kind field:old>new" for each change, in the diff's order.
std::string Edits(const DictDiff& diff) {
    std::string t;
    for (const Change& c : diff.changes)
        t += (t.empty() ? "" : " ") + c.what + " " + std::to_string(c.field) + ":" + c.oldValue +
             ">" + c.newValue;
    return t;
}

TEST(DictDiffSequence, EditsOfAFieldList) {
    struct Case {
        std::vector<unsigned short> oldIds, newIds;
        std::string edits;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, ""},
        {{1, 2, 3}, {1, 2, 3, 4}, "appended 4:>position 3"},
        {{1, 2, 3}, {4, 1, 2, 3}, "inserted 4:>position 0"},
        {{1, 2, 3}, {1, 3}, "removed 2:position 1>"},
        {{1, 2, 3}, {1, 3, 2}, "moved 2:position 1>position 2"},
        {{1, 2, 3}, {1, 2, 4}, "removed 3:position 2> appended 4:>position 2"},
        {{1, 2}, {5, 6, 1, 2}, "inserted 5:>position 0 inserted 6:>position 1"},
        {{1, 1, 2}, {1, 2, 1}, "moved 1:position 1>position 2"},
    };
    for (const Case& c : cases) {
        const DictDiff diff =
            DiffDictionaries(SideWith(false, 11, c.oldIds), SideWith(false, 11, c.newIds));
        EXPECT_EQ(Edits(diff), c.edits);
    }
}

TEST(DictDiffSequence, EachEditPerWireForm) {
    struct Case {
        std::vector<unsigned short> newIds;
        Verdict ix1, ix2;
    } cases[] = {
        {{1, 2, 3, 4}, Verdict::Safe, Verdict::Safe},
        {{4, 1, 2, 3}, Verdict::Breaking, Verdict::Safe},
        {{1, 3, 2}, Verdict::Breaking, Verdict::Safe},
        {{1, 2}, Verdict::Breaking, Verdict::Breaking},
    };
    for (const Case& c : cases) {
        const DictDiff diff =
            DiffDictionaries(SideWith(true, 10, {1, 2, 3}), SideWith(true, 10, c.newIds));
        ASSERT_EQ(diff.changes.size(), 1u);
        const Change& change = diff.changes[0];
        EXPECT_EQ(change.At(Wire::Ix1, Direction::Request), c.ix1) << change.what;
        EXPECT_EQ(change.At(Wire::Ix2, Direction::Request), c.ix2) << change.what;
        // A request structure says nothing about answers.
        EXPECT_EQ(change.At(Wire::Ix1, Direction::Answer), Verdict::None);
        EXPECT_EQ(change.At(Wire::Legacy, Direction::Request), Verdict::None);
    }
}

// A structure of an image may list 65535 fields: a long list turned around is compared
// without a table of every pair of positions, every field counted as moved.
TEST(DictDiffSequence, LongListsAreComparedWithoutAPairTable) {
    std::vector<unsigned short> oldIds, newIds;
    for (unsigned short id = 1; id <= 30000; ++id) oldIds.push_back(id);
    newIds.assign(oldIds.rbegin(), oldIds.rend());
    const DictDiff diff =
        DiffDictionaries(SideWith(false, 11, oldIds), SideWith(false, 11, newIds));
    ASSERT_EQ(diff.changes.size(), 30000u);
    for (const Change& c : diff.changes) ASSERT_EQ(c.what, "moved");
}

}  // namespace
