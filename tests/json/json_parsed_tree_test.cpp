// Trees made by the parser: their members and elements are gathered until the container
// closes and laid out in the memory of their parse. These tests hold them to what trees
// built value by value give: the same order and balance, the same values, the same
// lifetimes, and the same results where a run of plain members meets anything else.

#include "json_test_text.h"
#include "json_tree_checks.h"
#include "json/json_avl_iterator.h"
#include "json/json_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace melvanto {
namespace {

using test::CheckSubtree;
using test::Show;
using test::Wide;

// Checks that the walk of `table` goes strictly by falling hash, then rising name, and
// that the stored hashes are right.
void checkWalkOrder(const TJsonMemberTable& table) {
    TJsonAvlIterator walker(table);
    const TJsonMember* previous = nullptr;
    int32_t walked = 0;
    while (const TJsonMember* entry = walker.Next()) {
        ++walked;
        // The stored hash must equal one computed afresh from the name, so a parsed table with a
        // wrong hash fails here.
        EXPECT_EQ(entry->hash, NameHash(entry->Name())) << Show(entry->Name());
        if (previous) {
            // The comparison is strict: an equal hash with an equal name fails it, so this also
            // proves no name is stored twice.
            EXPECT_TRUE(previous->hash > entry->hash ||
                        (previous->hash == entry->hash && previous->Name() < entry->Name()))
                << Show(previous->Name()) << " before " << Show(entry->Name());
        }
        previous = entry;
    }
    // Counting the walk against MemberCount catches entries the walk skips or visits twice.
    EXPECT_EQ(walked, table.MemberCount());
}

std::vector<std::u16string> walkNames(const TJsonMemberTable& table) {
    std::vector<std::u16string> names;
    TJsonAvlIterator walker(table);
    while (const TJsonMember* entry = walker.Next())
        names.emplace_back(entry->Name());
    return names;
}

TEST(JsonParsedTree, ObjectsMatchTablesFilledMemberByMember) {
    // Many members, names given twice (the last value counts), two names of one hash
    // ("A\u00E0" and "B_"), escaped and bare names beside quoted ones.
    std::u16string json = u"{";
    TJsonMemberTable expected;
    for (int i = 0; i < 300; ++i) {
        std::string ascii = "m";
        // i * 7 % 113 cycles through all 113 names m0 to m112 in scrambled order and repeats them:
        // 0, 113 and 226 all give m0, so m0 ends with value 226 in both tables.
        ascii += std::to_string(i * 7 % 113);
        const std::u16string name = Wide(ascii);
        json.append(u"\"").append(name).append(u"\":").append(Wide(std::to_string(i))).append(u",");
        expected.StoreMember(name, IJsonValue(new TJsonValue(int64_t{i})));
    }
    json += u"\"B_\":1,'A\u00E0':2,\"\\u0063\":3,c:4,\"\":5}";
    expected.StoreMember(u"B_", IJsonValue(new TJsonValue(int64_t{1})));
    expected.StoreMember(u"A\u00E0", IJsonValue(new TJsonValue(int64_t{2})));
    expected.StoreMember(u"c", IJsonValue(new TJsonValue(int64_t{3})));
    expected.StoreMember(u"c", IJsonValue(new TJsonValue(int64_t{4})));
    expected.StoreMember(u"", IJsonValue(new TJsonValue(int64_t{5})));

    const IJsonValue parsed = ParseJson(json);
    ASSERT_TRUE(IsKind(parsed, JsonKind::Object));
    const TJsonMemberTable& table = *parsed->ObjectView();
    EXPECT_EQ(table.MemberCount(), expected.MemberCount());
    EXPECT_EQ(walkNames(table), walkNames(expected));
    // Parsing alone leaves the table in its compact form.
    EXPECT_TRUE(table.IsCompact());
    checkWalkOrder(table);
    TJsonAvlIterator walker(expected);
    // Every value is checked through MemberAt, so lookup in the compact form is tested as well as
    // its walk.
    while (const TJsonMember* entry = walker.Next()) {
        SCOPED_TRACE(Show(entry->Name()));
        ASSERT_TRUE(table.MemberAt(entry->Name()));
        EXPECT_EQ(table.MemberAt(entry->Name())->IntegerValue(), entry->value->IntegerValue());
    }
}

// Objects in a row that share their names in one order share the work of ordering them;
// each must still come out as a table filled member by member would.
TEST(JsonParsedTree, ObjectsInARowKeepTheirOwnMembers) {
    // Neighbouring objects repeat or vary the same names: the same order, another order, a shorter
    // or longer list, a name longer by one unit or written bare, tied hashes in both orders,
    // repeated names, and empty objects.
    const std::u16string_view objects[] = {
        u"{\"b\":1,\"a\":2,\"c\":3}",
        u"{\"b\":4,\"a\":5,\"c\":6}",
        u"{\"b\":7,\"a\":8,\"b\":9}",
        u"{\"b\":7,\"a\":8,\"b\":9}",
        u"{\"b\":1,\"a\":2,\"c\":3}",
        u"{\"a\":1,\"b\":2,\"c\":3}",
        u"{\"b\":1,\"a\":2}",
        u"{\"b\":1,\"a\":2,\"cc\":3}",
        u"{\"b\":1,\"a\":2,c:3}",
        u"{\"B_\":1,\"A\u00E0\":2}",
        u"{\"A\u00E0\":1,\"B_\":2}",
        u"{\"A\u00E0\":1,\"B_\":2,\"A\u00E0\":3}",
        u"{}",
        u"{\"\":1,\"\":2}",
    };
    std::u16string list = u"[";
    for (std::u16string_view object : objects)
        list.append(object).append(u",");
    list += u"]";
    const IJsonValue parsed = ParseJson(list);
    ASSERT_TRUE(parsed);
    const TJsonArray& items = *parsed->ArrayView();
    ASSERT_EQ(items.ItemCount(), static_cast<int32_t>(std::size(objects)));
    for (int32_t i = 0; i < items.ItemCount(); ++i) {
        SCOPED_TRACE(Show(objects[i]));
        // The reference is the same object parsed alone inside a one-item array, so it has no
        // neighbours to share ordering work with.
        const IJsonValue alone =
            ParseJson(std::u16string(u"[") + std::u16string(objects[i]) + u"]");
        EXPECT_EQ(items.ItemAt(i)->JsonText(), alone->ArrayView()->ItemAt(0)->JsonText());
        const TJsonMemberTable& table = *items.ItemAt(i)->ObjectView();
        checkWalkOrder(table);
        TJsonAvlIterator walker(table);
        while (const TJsonMember* entry = walker.Next())
            EXPECT_EQ(table.MemberAt(entry->Name()), entry->value);
    }
    // A repeated name keeps its last value: b's 9 replaces 7, and b still comes first because "b"
    // hashes one above "a".
    EXPECT_EQ(items.ItemAt(2)->JsonText(), u"{\"b\":9,\"a\":8}");
    // Tied hashes fall back to rising name, so the name starting with unit 65 precedes "B_" (66),
    // and its third value 3 wins.
    EXPECT_EQ(items.ItemAt(11)->JsonText(), u"{\"A\u00E0\":3,\"B_\":2}");
    // Two empty names collapse into one member holding the later value.
    EXPECT_EQ(items.ItemAt(13)->JsonText(), u"{\"\":2}");
}

TEST(JsonParsedTree, ParsedContainersTakeMoreMembersAndElements) {
    IJsonValue top = ParseJson(u"{\"list\":[1,\"two\",null],\"b\":2,\"a\":1}");
    ASSERT_TRUE(top);
    TJsonMemberTable& members = *top->ObjectView();
    // IsCompact is checked first so the stores below start from the parsed form.
    ASSERT_TRUE(members.IsCompact());
    members.StoreMember(u"c", IJsonValue(new TJsonValue(int64_t{3})));
    members.StoreMember(u"a", IJsonValue(new TJsonValue(u"x")));
    EXPECT_EQ(members.MemberCount(), 4);
    // Storing the new name c turned the table into linked entries, which Root and CheckSubtree can
    // then inspect; replacing a's value with a string keeps the count at 4.
    EXPECT_FALSE(members.IsCompact());
    ASSERT_TRUE(members.Root());
    CheckSubtree(members.Root());
    checkWalkOrder(members);

    TJsonArray& items = *top->Lookup(u"list")->ArrayView();
    // The parsed three-item array reports a capacity of 32.
    EXPECT_EQ(items.Capacity(), 32);
    items.AppendItem(IJsonValue(new TJsonValue(true)));
    // Setting index 40 of a four-item array fills indices 4 to 39 with nil items, which print as
    // null.
    items.SetItemAt(40, IJsonValue(new TJsonValue(int64_t{40})));
    // Clearing item 0 to nil prints as null without shrinking the count.
    items.SetItemAt(0, IJsonValue());
    EXPECT_EQ(items.ItemCount(), 41);
    // 41 items no longer fit in 32, and the capacity reported afterwards is 64.
    EXPECT_EQ(items.Capacity(), 64);
    // 36 copies of "null," for indices 4 to 39.
    const std::u16string nulls = [] {
        std::u16string text;
        for (int i = 4; i < 40; ++i)
            text += u"null,";
        return text;
    }();
    EXPECT_EQ(top->JsonText(),
              u"{\"c\":3,\"b\":2,\"a\":\"x\",\"list\":[null,\"two\",null,true," + nulls + u"40]}");
}

// A parsed object keeps its compact form while only values of names present change;
// a new name turns it into linked entries. Values held from before stay valid throughout.
TEST(JsonParsedTree, StoringIntoAParsedObject) {
    IJsonValue top = ParseJson(u"{\"a\":\"first\",\"b\":[1,2],\"c\":{\"d\":true}}");
    ASSERT_TRUE(top);
    TJsonMemberTable& members = *top->ObjectView();
    IJsonValue oldA = top->Lookup(u"a");
    IJsonValue list = top->Lookup(u"b");
    // Two holders: the tree and oldA.
    ASSERT_EQ(oldA->RefCount(), 2);

    members.StoreMember(u"a", IJsonValue(new TJsonValue(u"second")));
    // Replacing the value of a present name keeps the compact form and releases the tree's hold on
    // the old string.
    EXPECT_TRUE(members.IsCompact());
    EXPECT_EQ(oldA->RefCount(), 1);
    EXPECT_EQ(members.MemberCount(), 3);
    EXPECT_EQ(top->Lookup(u"a")->ValueText(), u"second");
    // Storing nil under a present name also stays compact; the member remains and prints as
    // "c":null below.
    members.StoreMember(u"c", IJsonValue());
    EXPECT_TRUE(members.IsCompact());
    EXPECT_FALSE(top->Lookup(u"c"));

    // The same array now sits under both "b" and "e", so list has three holders: two members and
    // the local handle.
    members.StoreMember(u"e", list);
    EXPECT_FALSE(members.IsCompact());
    checkWalkOrder(members);
    EXPECT_EQ(list->RefCount(), 3);
    EXPECT_EQ(top->JsonText(), u"{\"e\":[1,2],\"c\":null,\"b\":[1,2],\"a\":\"second\"}");

    // Resetting the root must drop both member references to the array while every held value
    // keeps its contents.
    top.Reset();
    EXPECT_EQ(list->RefCount(), 1);
    EXPECT_EQ(list->JsonText(), u"[1,2]");
    // The string replaced earlier still reads back intact though its tree is gone.
    EXPECT_EQ(oldA->ValueText(), u"first");
}

TEST(JsonParsedTree, ValuesTakenOutOutliveTheirTree) {
    IJsonValue top =
        ParseJson(u"{\"data\":{\"songList\":[{\"songName\":\"\\u6B4C x\",\"size\":123}],\"n\":1.5},"
                  u"\"other\":[true,\"long enough not to fit anywhere small\"]}");
    ASSERT_TRUE(top);
    // The path mixes a dotted member step and an index step.
    IJsonValue song = top->Lookup(u"data.songList[0]");
    IJsonValue text = top->Lookup(u"other")->ArrayView()->ItemAt(1);
    IJsonValue amount = top->Lookup(u"data")->Lookup(u"n");
    // After the root is reset, each of the three values must read back unchanged.
    top.Reset();
    ASSERT_TRUE(song && text && amount);
    EXPECT_EQ(song->JsonText(), u"{\"songName\":\"\u6B4C x\",\"size\":123}");
    EXPECT_EQ(text->ValueText(), u"long enough not to fit anywhere small");
    EXPECT_EQ(amount->ValueText(), u"1.5");
    // Only song holds the object now.
    EXPECT_EQ(song->RefCount(), 1);

    // What is taken out of a value taken out outlives that value too.
    IJsonValue name = song->Lookup(u"songName");
    song.Reset();
    EXPECT_EQ(name->ValueText(), u"\u6B4C x");
    EXPECT_EQ(name->RefCount(), 1);
}

TEST(JsonParsedTree, LiteralPathValuesOutliveTheirRoot) {
    IJsonValue root = ParseJson(u"{\"a\":1}");
    // Given object text instead of a path, Lookup returns that object parsed, and it must survive
    // the reset of root.
    IJsonValue literal = root->Lookup(u"{'b':[2,'x'],'a':1}");
    root.Reset();
    ASSERT_TRUE(literal);
    // Members print by falling hash, so b precedes a.
    EXPECT_EQ(literal->JsonText(), u"{\"b\":[2,\"x\"],\"a\":1}");
}

// Runs of plain members and elements stop at whatever is not plain; the machine goes
// on from there and the result is what it alone would give.
TEST(JsonParsedTree, RunsHandOverToTheStateMachineAnywhere) {
    const struct {
        std::u16string_view json;
        std::u16string_view text;
    } cases[] = {
        {u"{\"a\" /*c*/ : 1,\"b\":2}", u"{\"b\":2,\"a\":1}"},
        {u"{\"a\": /*c*/ \"x\",\"b\":2}", u"{\"b\":2,\"a\":\"x\"}"},
        {u"{\"a\":\"x\" // c\n,\"b\":2}", u"{\"b\":2,\"a\":\"x\"}"},
        {u"{\"a\":1, /*c*/ \"b\":2}", u"{\"b\":2,\"a\":1}"},
        {u"[1, /*c*/ 2,/**/]", u"[1,2]"},
        {u"{\"a\":1,b:2,\"c\":3}", u"{\"c\":3,\"b\":2,\"a\":1}"},
        {u"{\"a\":[1,2],\"b\":{\"c\":true}}", u"{\"b\":{\"c\":true},\"a\":[1,2]}"},
        {u"{\"a\":\"x\\\"y\\/z\",\"b\":'\\'\\x41\\u0042\\q'}",
         u"{\"b\":\"'ABq\",\"a\":\"x\\\"y\\/z\"}"},
        {u"[\"\\t\\n\\r\\b\\f\"]", u"[\"\t\n\r\b\f\"]"},
        {u"{\"a\":\"\\u00G1\"}", u"nil"},
        {u"{\"a\":\"\\x4\"}", u"nil"},
        {u"{\"a\":\"\\u004", u"nil"},
        {u"{\"a\":\"x", u"nil"},
        {u"{\"a\":\"x\"", u"nil"},
        {u"{\"a\":1", u"nil"},
        {u"[1,2", u"nil"},
        {u"{\"a\" 1}", u"nil"},
        {u"{\"a\":1 \"b\":2}", u"nil"},
        {u"[1 2]", u"nil"},
        {u"{\"a\":tru,\"b\":truex,\"c\":true1}", u"nil"},
        {u"{\"a\":tru,\"b\":truex,\"c\":nulls}",
         u"{\"c\":\"nulls\",\"b\":\"truex\",\"a\":\"tru\"}"},
        {u"[null,true,false,Null,nul]", u"[null,true,false,\"Null\",\"nul\"]"},
        {u"[true\u0100]", u"[\"true\u0100\"]"},
        {u"{\"a\":-,\"b\":1.5,\"c\":1.23456,\"d\":1e3,\"e\":2.}",
         u"{\"e\":2.,\"d\":1000,\"c\":1.23456,\"b\":1.5,\"a\":0}"},
        {u"[1x]", u"nil"},
        {u"[abc def , 1]", u"[\"abc def\",1]"},
        {u"{\"a\":1,,\"b\":2}", u"nil"},
        {u"[1,,2]", u"[1,\"\",2]"},
        {u"{\"a\":1,}", u"{\"a\":1}"},
        {u"{\"a\":1}}", u"{\"a\":1}"},
    };
    // Words that are not literals become strings ("tru", "Null", "abc def") but "true1" fails; "-"
    // reads as 0, 1e3 prints as 1000 and "2." keeps its point; an empty element is an empty string
    // in an array but an error in an object; a trailing comma and text after the closing brace are
    // ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.json));
        IJsonValue value = ParseJson(c.json);
        // A failed parse prints as "nil" so successes and failures share one comparison.
        EXPECT_EQ(value ? value->JsonText() : std::u16string(u"nil"), c.text);
    }
}

TEST(JsonParsedTree, EmptyNamesAreFoundLikeAnyOther) {
    // The empty name appears twice, once in single quotes; the second store wins, leaving two
    // members.
    const IJsonValue top = ParseJson(u"{\"\":5,\"a\":1,'':6}");
    ASSERT_TRUE(top);
    const TJsonMemberTable& members = *top->ObjectView();
    EXPECT_EQ(members.MemberCount(), 2);
    const std::u16string empty;
    ASSERT_TRUE(members.MemberAt(empty));
    EXPECT_EQ(members.MemberAt(empty)->IntegerValue(), 6);
    // Lookup with an empty path reaches the member named by the empty string.
    EXPECT_EQ(top->Lookup(u"")->IntegerValue(), 6);
}

TEST(JsonParsedTree, NulInNamesAndStrings) {
    // The explicit length 19 keeps the text past the two embedded NULs, where a bare literal would
    // end.
    const std::u16string json(u"{\"a\0b\":\"c\0d\",'e':1}", 19);
    IJsonValue value = ParseJson(json);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->ObjectView()->MemberCount(), 2);
    // The path "a" reaches the member written "a\0b", and its value keeps all three units, NUL
    // included.
    EXPECT_EQ(value->Lookup(u"a")->StringValue(), std::u16string_view(u"c\0d", 3));
}

TEST(JsonParsedTree, TheDepthLimitHoldsForPlainMembersAndElements) {
    // Wraps inner in levels copies of open and close.
    auto nested = [](int levels, std::u16string_view open, std::u16string_view inner,
                     std::u16string_view close) {
        std::u16string text;
        for (int i = 0; i < levels; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    for (std::u16string_view inner : {u"1", u"\"x\"", u"true"}) {
        SCOPED_TRACE(Show(inner));
        // 31 nested arrays parse and 32 do not.
        EXPECT_TRUE(ParseJson(nested(31, u"[", inner, u"]")));
        EXPECT_FALSE(ParseJson(nested(32, u"[", inner, u"]")));
        // 30 outer objects plus the inner one make 31 levels and pass; 31 plus one make 32 and
        // fail, the same limit as for arrays.
        EXPECT_TRUE(ParseJson(nested(30, u"{\"a\":", nested(1, u"{\"b\":", inner, u"}"), u"}")));
        EXPECT_FALSE(ParseJson(nested(31, u"{\"a\":", nested(1, u"{\"b\":", inner, u"}"), u"}")));
    }
}

} // namespace
} // namespace melvanto
