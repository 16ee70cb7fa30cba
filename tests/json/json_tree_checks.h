#pragma once
// Checks of a linked member tree shared by the table and parser tests.

#include "json_test_text.h"
#include "json/json_avl_tree.h"
#include "json/json_member_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace melvanto::test {

// Checks the search order, the stored hashes and the AVL balance below `entry`;
// returns the subtree's height.
inline int CheckSubtree(const TJsonAvlEntry* entry) {
    if (!entry) return 0;
    EXPECT_EQ(entry->hash, NameHash(entry->Name())) << Show(entry->Name());
    auto before = [](const TJsonAvlEntry& a, const TJsonAvlEntry& b) {
        return a.hash > b.hash || (a.hash == b.hash && a.Name() < b.Name());
    };
    if (entry->less) {
        EXPECT_TRUE(before(*entry->less, *entry));
    }
    if (entry->greater) {
        EXPECT_TRUE(before(*entry, *entry->greater));
    }
    const int lessHeight = CheckSubtree(entry->less);
    const int greaterHeight = CheckSubtree(entry->greater);
    EXPECT_EQ(entry->balance, greaterHeight - lessHeight) << Show(entry->Name());
    EXPECT_LE(std::abs(entry->balance), 1);
    return 1 + std::max(lessHeight, greaterHeight);
}

} // namespace melvanto::test
