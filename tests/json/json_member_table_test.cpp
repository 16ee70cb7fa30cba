/*
 * Tests the table of named JSON members: the name hash, the walk order of falling hash then rising
 * name, replacement of a name already present, exact-name lookup, AVL balance under shuffled and
 * sorted insertions, and nil values. Each test fills a TJsonMemberTable through StoreMember and
 * reads it back through MemberAt, Find, MemberCount or a TJsonAvlIterator walk. CheckSubtree from
 * the shared checks inspects the linked tree below Root and returns its height.
 */
#include "json_test_text.h"
#include "json_tree_checks.h"
#include "json/json_avl_iterator.h"
#include "json/json_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace melvanto {
namespace {

using test::CheckSubtree;
using test::Show;
using test::Wide;

IJsonValue integer(int64_t value) {
    return IJsonValue(new TJsonValue(value));
}

// The names in the order of the table's walk.
std::vector<std::u16string> walkNames(const TJsonMemberTable& table) {
    std::vector<std::u16string> names;
    TJsonAvlIterator walker(table);
    // Next returns null once every entry has been visited, which ends the loop.
    while (const TJsonMember* entry = walker.Next())
        names.emplace_back(std::u16string_view(entry->Name()));
    return names;
}

TEST(JsonMemberTable, NameHashMultipliesBy129AndAdds9E370001) {
    // Each unit multiplies the running hash by 129 and adds the unit plus 0x9E370001, wrapping mod
    // 2^32; the empty name keeps the start value 0, and "a" is 0 * 129 + 97 + 0x9E370001.
    const struct {
        std::u16string_view name;
        uint32_t hash;
    } cases[] = {
        {u"", 0u},
        {u"a", 0x9E370001u + 97u},
        {u"artistname", 3703024706u},
        {u"songname", 3389017696u},
        {u"songid", 1793361930u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.name));
        EXPECT_EQ(NameHash(c.name), c.hash);
    }
    // Two units: ((a + K) * 129 + b + K) mod 2^32.
    EXPECT_EQ(NameHash(u"ab"),
              static_cast<uint32_t>((97u + 0x9E370001u) * 129u + 98u + 0x9E370001u));
}

TEST(JsonMemberTable, WalkGoesByFallingHashThenRisingName) {
    // "A\u00E0" and "B_" share a hash: (65 - 66) * 129 == 95 - 224.
    ASSERT_EQ(NameHash(u"A\u00E0"), NameHash(u"B_"));
    // The names go in out of order, so only the table's own ordering can produce the expected
    // walk.
    const std::vector<std::u16string> inserted = {u"songid",  u"B_",       u"artistname", u"a",
                                                  u"A\u00E0", u"songname", u"b"};
    TJsonMemberTable table;
    for (const std::u16string& name : inserted)
        table.StoreMember(name, integer(1));

    std::vector<std::u16string> expected = inserted;
    // The expected walk is the inserted names sorted by the rule the table keeps: higher hash
    // first, and on a tie the name that compares lower unit by unit.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        uint32_t ha = NameHash(a), hb = NameHash(b);
        return ha > hb || (ha == hb && a < b);
    });
    EXPECT_EQ(walkNames(table), expected);
    EXPECT_EQ(table.MemberCount(), 7);
    // The pair with equal hashes comes by rising name, next to each other.
    auto pair = std::find(expected.begin(), expected.end(), u"A\u00E0");
    // The ASSERT stops the test before the dereference if the tied name came last.
    ASSERT_NE(pair + 1, expected.end());
    EXPECT_EQ(*(pair + 1), u"B_");
}

TEST(JsonMemberTable, StoringANamePresentReplacesItsValueInPlace) {
    TJsonMemberTable table;
    for (const char* name : {"a", "b", "c", "d", "e"})
        table.StoreMember(Wide(name), integer(1));
    // Find takes the hash together with the name and returns the entry itself, so its address can
    // show later whether the entry was kept or rebuilt.
    const TJsonMember* before = table.Find(NameHash(u"c"), u"c");
    IJsonValue old = table.MemberAt(u"c");
    // Two holders: the table and old.
    ASSERT_EQ(old->RefCount(), 2);

    table.StoreMember(u"c", integer(2));
    EXPECT_EQ(table.MemberCount(), 5);
    // The same entry address means the value was swapped inside the existing node rather than
    // removed and inserted again.
    EXPECT_EQ(table.Find(NameHash(u"c"), u"c"), before);
    EXPECT_EQ(table.MemberAt(u"c")->IntegerValue(), 2);
    // The table let go of the old value, leaving old as its only holder.
    EXPECT_EQ(old->RefCount(), 1);
}

TEST(JsonMemberTable, MemberAtMatchesTheExactName) {
    TJsonMemberTable table;
    table.StoreMember(u"data", integer(1));
    table.StoreMember(u"", integer(2));
    table.StoreMember(u"\u4E2D\u6587", integer(3));
    const struct {
        std::u16string_view name;
        int64_t value; // 0: absent
    } cases[] = {
        {u"data", 1}, {u"", 2},      {u"\u4E2D\u6587", 3}, {u"Data", 0},
        {u"dat", 0},  {u"data ", 0}, {u"\u4E2D", 0},
    };
    // Every unit must match: letter case, a missing last unit, a trailing space and a prefix of a
    // CJK name all miss, while the empty name is a real key.
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.name));
        IJsonValue found = table.MemberAt(c.name);
        if (c.value == 0)
            EXPECT_FALSE(found);
        else
            EXPECT_EQ(found->IntegerValue(), c.value);
    }
}

TEST(JsonMemberTable, StaysBalancedAndOrderedUnderManyInsertions) {
    std::vector<std::u16string> names;
    // Names m0 to m2999 are shuffled with a fixed seed, so every run inserts in the same order and
    // a failure can be reproduced.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "m";
        name += std::to_string(i);
        names.push_back(Wide(name));
    }
    std::mt19937 random(12345);
    std::shuffle(names.begin(), names.end(), random);

    TJsonMemberTable table;
    for (size_t i = 0; i < names.size(); ++i) {
        table.StoreMember(names[i], integer(static_cast<int64_t>(i)));
        // At i = 0, 500, ..., 2500 the order, stored hashes and balance factors are checked
        // mid-way as well as at the end.
        if (i % 500 == 0) CheckSubtree(table.Root());
    }
    const int height = CheckSubtree(table.Root());
    // log2(3000) is about 11.55, and 1.44 times that about 16.6.
    EXPECT_LE(height, 17); // 1.44 log2(3000) rounded up
    EXPECT_EQ(table.MemberCount(), 3000);
    const std::vector<std::u16string> walked = walkNames(table);
    EXPECT_EQ(walked.size(), 3000u);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end(), [](const auto& a, const auto& b) {
        uint32_t ha = NameHash(a), hb = NameHash(b);
        return ha > hb || (ha == hb && a < b);
    }));
    // names[i] was stored with value i, so each lookup must give back its own insertion index.
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(table.MemberAt(names[i])->IntegerValue(), static_cast<int64_t>(i));
}

TEST(JsonMemberTable, SortedInsertionsStayBalanced) {
    // Rising and falling hashes exercise the single rotations of both sides.
    for (bool rising : {true, false}) {
        SCOPED_TRACE(rising);
        TJsonMemberTable table;
        for (int i = 0; i < 1000; ++i) {
            // A one-unit name u hashes to u + 0x9E370001, so units 0x100 to 0x4E7 arrive in rising
            // hash and 0x1000 down to 0xC19 in falling hash, each new entry landing at one end of
            // the order.
            char16_t unit = static_cast<char16_t>(rising ? 0x100 + i : 0x1000 - i);
            // Nil values are enough here, since only the shape of the tree is checked.
            table.StoreMember(std::u16string(1, unit), IJsonValue());
        }
        EXPECT_LE(CheckSubtree(table.Root()), 14);
        EXPECT_EQ(table.MemberCount(), 1000);
    }
}

TEST(JsonMemberTable, ValuesMayBeNil) {
    TJsonMemberTable table;
    table.StoreMember(u"x", IJsonValue());
    EXPECT_EQ(table.MemberCount(), 1);
    // MemberAt gives an empty handle for a nil value just as for a missing name; Find tells the
    // two apart by returning the entry.
    EXPECT_FALSE(table.MemberAt(u"x"));
    EXPECT_NE(table.Find(NameHash(u"x"), u"x"), nullptr);
}

} // namespace
} // namespace melvanto
