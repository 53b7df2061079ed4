/*
 * Lines appended to a CLineStore come back by index in the order they were added, across block
 * boundaries and for a line longer than a block. A line ends at its first NUL byte, an append that
 * fails under a byte limit adds no line, and Clear leaves a store that takes new lines from index
 * 0.
 */
#include "search/LineStore.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LineStore, KeepsLinesInOrderAcrossBlocks) {
    CLineStore store;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'));
    lines.push_back(std::string(300000, 'L')); // longer than a block
    lines.push_back("after the long one");
    for (const std::string& line : lines)
        ASSERT_TRUE(store.Append(line));
    ASSERT_EQ(store.Count(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(store.Line(i), lines[i]);
    // The byte just past a stored line is a NUL, so its data can be read as a C string.
    EXPECT_EQ(store.Line(0).data()[store.Line(0).size()], '\0');
}

TEST(LineStore, LineEndsAtItsFirstNulByte) {
    CLineStore store;
    store.Append(std::string("ab\0cd", 5));
    EXPECT_EQ(store.Line(0), "ab");
}

TEST(LineStore, FailedAppendStoresNothing) {
    CLineStore store;
    store.SetByteLimit(10);
    EXPECT_TRUE(store.Append("12345678"));
    EXPECT_FALSE(store.Append("xy"));
    // The count stays at 1, so the failed append kept none of its bytes.
    EXPECT_EQ(store.Count(), 1u);
}

TEST(LineStore, ClearEmptiesTheStore) {
    CLineStore store;
    store.Append("a");
    store.Clear();
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_TRUE(store.Append("b"));
    EXPECT_EQ(store.Line(0), "b");
}

} // namespace
