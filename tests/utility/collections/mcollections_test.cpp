/*
 * Checks the dictionary, queue and sequence helpers mainly by the state left after a refused or
 * failed operation: the first value stays, a range insert ends part way, a dequeue falls back to a
 * default value. KeysInOrder turns a map's iteration order into a vector, so that order can be
 * compared directly. The insert helpers run on std::map, std::unordered_map and
 * Tessal::OrderedDictionary, and the last two tests pin down the insertion order of the latter.
 * The tests share no containers, so they can run in any order.
 */
#include "utility/MCollectionsExtensions.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using Tessal::MCollectionsExtensions;

namespace {

// Needs only a key_type and iteration over key and value pairs, which is why it serves both the
// standard maps and the ordered dictionary.
template <class M>
std::vector<typename M::key_type> KeysInOrder(const M& m) {
    std::vector<typename M::key_type> keys;
    for (const auto& [k, v] : m)
        keys.push_back(k);
    return keys;
}

} // namespace

TEST(MCollectionsExtensions, AddIfNotExistsKeepsTheFirstValue) {
    std::unordered_map<std::string, int> dict;
    EXPECT_TRUE(MCollectionsExtensions::AddIfNotExists(dict, std::string("a"), 1));
    EXPECT_FALSE(MCollectionsExtensions::AddIfNotExists(dict, std::string("a"), 2));
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict.at("a"), 1);
}

TEST(MCollectionsExtensions, AddIfNotExistsDoesNotConsumeTheRejectedValue) {
    std::map<int, std::unique_ptr<int>> dict;
    auto first = std::make_unique<int>(1);
    auto second = std::make_unique<int>(2);
    EXPECT_TRUE(MCollectionsExtensions::AddIfNotExists(dict, 5, std::move(first)));
    EXPECT_FALSE(MCollectionsExtensions::AddIfNotExists(dict, 5, std::move(second)));
    // std::move is only a cast, so the pointer stays non-null as long as the helper does not move
    // from its argument before it knows the key is new. A helper that built the map node first
    // could leave it null here.
    ASSERT_NE(second, nullptr) << "nothing changes when the key is present";
    EXPECT_EQ(*dict.at(5), 1);
}

TEST(MCollectionsExtensions, AddOrReplaceKeepsTheKeysPlace) {
    std::unordered_map<std::string, int> dict;
    for (const char* k : {"x", "y", "z", "w"})
        dict.emplace(k, 0);
    // The order of an unordered_map is unspecified, so it is recorded rather than written out.
    // Replacing through erase and insert could move the key, while assigning to the existing entry
    // cannot.
    const auto order = KeysInOrder(dict);
    MCollectionsExtensions::AddOrReplace(dict, std::string("y"), 7);
    EXPECT_EQ(KeysInOrder(dict), order);
    EXPECT_EQ(dict.at("y"), 7);
    EXPECT_EQ(dict.at("x"), 0);
    EXPECT_EQ(dict.at("z"), 0);
    // A new key may trigger a rehash and reorder everything, so from here only the size and the
    // value are checked.
    MCollectionsExtensions::AddOrReplace(dict, std::string("v"), 3);
    EXPECT_EQ(dict.size(), 5u);
    EXPECT_EQ(dict.at("v"), 3);
}

TEST(MCollectionsExtensions, AddRangeStopsAtTheFirstDuplicateAndKeepsWhatCameBefore) {
    std::map<std::string, int> dict{{"pre", 0}};
    // Traced on the first dictionary: a and b go in, the second a raises, and c is never reached.
    // The pairs already added are not rolled back.
    const std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"b", 2}, {"a", 3}, {"c", 4}};
    try {
        MCollectionsExtensions::AddRange(dict, pairs);
        FAIL() << "no error for the duplicate";
    } catch (const engine::ArgumentException& e) {
        // The message has to name the offending key, not just report that there was a duplicate.
        EXPECT_NE(std::string(e.what()).find("Key: a"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dict, (std::map<std::string, int>{{"pre", 0}, {"a", 1}, {"b", 2}}));

    // Here the clash is with an entry that was there before the call: a is added, then b raises
    // and keeps its 9 instead of becoming 2.
    std::map<std::string, int> withExisting{{"b", 9}};
    EXPECT_THROW(MCollectionsExtensions::AddRange(withExisting, pairs), engine::ArgumentException);
    EXPECT_EQ(withExisting, (std::map<std::string, int>{{"a", 1}, {"b", 9}}));
}

TEST(MCollectionsExtensions, DequeueOrNullGivesTheDefaultWhenEmptyOrAbsent) {
    std::queue<std::shared_ptr<int>> q;
    q.push(std::make_shared<int>(4));
    auto front = MCollectionsExtensions::DequeueOrNull(q);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(*front, 4);
    // The queue held one element, so this second call meets an empty queue and yields a
    // default-constructed shared_ptr, which is null.
    EXPECT_EQ(MCollectionsExtensions::DequeueOrNull(q), nullptr);
    EXPECT_TRUE(q.empty());

    std::queue<int> ints;
    ints.push(3);
    ints.push(5);
    EXPECT_EQ(MCollectionsExtensions::DequeueOrNull(&ints), 3);
    EXPECT_EQ(ints.size(), 1u);
    // The cast gives the null pointer a queue type from which the element type can be deduced. The
    // default for int is 0, so a caller cannot tell an absent queue from a queued 0.
    EXPECT_EQ(MCollectionsExtensions::DequeueOrNull(static_cast<std::queue<int>*>(nullptr)), 0);
}

namespace {
// An element whose move fails: the removal must not leak the failure.
struct FailingMove {
    int Value = 0;
    FailingMove() = default;
    explicit FailingMove(int v) : Value(v) {}
    FailingMove(const FailingMove&) = default;
    // Value is copied before the check, so an element can be built with a negative number and
    // fails only when something later moves it.
    FailingMove(FailingMove&& other) : Value(other.Value) {
        if (Value < 0)
            throw engine::InvalidOperationException("cannot move");
    }
    FailingMove& operator=(const FailingMove&) = default;
};
} // namespace

TEST(MCollectionsExtensions, DequeueOrNullSwallowsFailures) {
    std::queue<FailingMove> q;
    q.push(FailingMove(7));
    // emplace builds the element inside the queue. Pushing a temporary would move it and throw
    // here, before the helper is called.
    q.emplace(-1);
    EXPECT_EQ(MCollectionsExtensions::DequeueOrNull(q).Value, 7);
    // Moving out the -1 throws, and the caller gets a default FailingMove instead. The 0 shows
    // that it is the default and not the stored element.
    EXPECT_EQ(MCollectionsExtensions::DequeueOrNull(q).Value, 0);
}

TEST(MCollectionsExtensions, IsNullOrEmpty) {
    const std::vector<int> empty, full{1};
    const std::array<int, 0> none{};
    const std::unordered_map<int, int> noEntries, entries{{1, 2}};
    // nullptr carries no container type, so the template argument must be given explicitly. The
    // calls below deduce it from the pointer.
    EXPECT_TRUE(MCollectionsExtensions::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_TRUE(MCollectionsExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(MCollectionsExtensions::IsNullOrEmpty(&full));
    EXPECT_TRUE(MCollectionsExtensions::IsNullOrEmpty(&none));
    EXPECT_TRUE(MCollectionsExtensions::IsNullOrEmpty(&noEntries));
    EXPECT_FALSE(MCollectionsExtensions::IsNullOrEmpty(&entries));
}

TEST(MCollectionsExtensions, RemoveDuplicatesKeepsTheFirstPerKey) {
    const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry", "apricot"};
    int calls = 0;
    // The counter is captured by reference, so it keeps counting even if the helper copies the
    // function.
    auto firstLetter = [&calls](const std::string& w) {
        ++calls;
        return static_cast<std::int32_t>(w[0]);
    };
    EXPECT_EQ(MCollectionsExtensions::RemoveDuplicates(std::vector<std::string>{"apple", "avocado", "banana"},
                                                       firstLetter),
              (std::vector<std::string>{"apple", "banana"}));
    // The call above already counted 3 elements plus 2 kept, so the counter restarts before the
    // exact check.
    calls = 0;
    EXPECT_EQ(MCollectionsExtensions::RemoveDuplicates(words, firstLetter),
              (std::vector<std::string>{"apple", "banana", "cherry"}));
    // Six words give six lookups. Apple, banana and cherry are kept and cost one more call each,
    // which makes 9; a key function with side effects or a high cost is affected by this.
    EXPECT_EQ(calls, 6 + 3) << "once per element, once more per element kept";
    EXPECT_TRUE(MCollectionsExtensions::RemoveDuplicates(std::vector<std::string>{}, firstLetter).empty());
}

TEST(MCollectionsExtensions, RemoveDuplicatesWithAShiftingKeyRaises) {
    // Second call of the key function lands on a key already kept.
    int counter = 0;
    // The condition is evaluated before the chosen branch, so the modulo sees the counter already
    // incremented. On the third call 2 / 2 is 1, the counter becomes 3, and the result is 20 + 1 =
    // 21.
    auto shifting = [&counter](int) { return counter++ / 2 == 0 ? 10 : 20 + (counter % 2); };
    // Element 1: keys 10, 10 -> kept under 10. Element 2: key 21 (new), then 20 -> kept under 20.
    // Element 3: key 21 (new), then 20 again -> already kept.
    EXPECT_THROW(MCollectionsExtensions::RemoveDuplicates(std::vector<int>{1, 2, 3}, shifting),
                 engine::ArgumentException);
}

TEST(MCollectionsExtensions, ToDictionaryMakesOneListPerGrouping) {
    const std::vector<std::pair<char, std::vector<std::string>>> groups{
        {'a', {"apple", "avocado"}}, {'b', {"banana"}}, {'c', {}}};
    auto dict = MCollectionsExtensions::ToDictionary(groups);
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict.at('a'), (std::vector<std::string>{"apple", "avocado"}));
    EXPECT_EQ(dict.at('b'), (std::vector<std::string>{"banana"}));
    // A grouping without elements still gets its entry, with an empty list.
    EXPECT_TRUE(dict.at('c').empty());

    // Lists under a repeated key are not merged; the second grouping raises.
    const std::vector<std::pair<int, std::vector<int>>> twice{{1, {1}}, {1, {2}}};
    EXPECT_THROW(MCollectionsExtensions::ToDictionary(twice), engine::ArgumentException);
}

TEST(MCollectionsExtensions, ToDictionaryIteratesInTheOrderOfTheGroupings) {
    const std::vector<std::pair<std::string, std::vector<int>>> groups{
        {"zebra", {1}}, {"apple", {2, 3}}, {"mango", {}}, {"kiwi", {4}}, {"banana", {5}}, {"cherry", {6}}};
    std::vector<std::string> order;
    std::unordered_map<std::string, int> hashed;
    for (const auto& [key, values] : groups) {
        order.push_back(key);
        hashed.emplace(key, 0);
    }
    // Guards the test itself: if the hash map happened to iterate in insertion order, the
    // comparison below would prove nothing about the ordered dictionary.
    ASSERT_NE(KeysInOrder(hashed), order) << "keys that a hash map reorders";

    const auto dict = MCollectionsExtensions::ToDictionary(groups);
    EXPECT_EQ(KeysInOrder(dict), order);
    EXPECT_EQ(dict.at("apple"), (std::vector<int>{2, 3}));
    EXPECT_TRUE(dict.at("mango").empty());
    EXPECT_THROW(dict.at("plum"), engine::KeyNotFoundException);

    // These keys are in neither ascending nor descending order, so a sorted map would fail here
    // too: it would give -5, 3, 77, 1000.
    const std::vector<std::pair<int, std::vector<char>>> numbered{
        {1000, {'a'}}, {3, {'b'}}, {77, {}}, {-5, {'c'}}};
    EXPECT_EQ(KeysInOrder(MCollectionsExtensions::ToDictionary(numbered)),
              (std::vector<int>{1000, 3, 77, -5}));
}

TEST(MCollectionsExtensions, TheOrderedDictionaryKeepsAKeysPlaceWhenItsValueChanges) {
    Tessal::OrderedDictionary<std::string, int> dict;
    for (const char* k : {"x", "b", "q", "a"})
        EXPECT_TRUE(MCollectionsExtensions::AddIfNotExists(dict, std::string(k), 0));
    EXPECT_FALSE(MCollectionsExtensions::AddIfNotExists(dict, std::string("q"), 5));
    MCollectionsExtensions::AddOrReplace(dict, std::string("b"), 7);
    MCollectionsExtensions::AddOrReplace(dict, std::string("c"), 3);
    MCollectionsExtensions::AddRange(dict, std::vector<std::pair<std::string, int>>{{"m", 1}, {"d", 2}});
    // The refused q and the replaced b stay where they were first inserted, while c, m and d are
    // appended in call order.
    EXPECT_EQ(KeysInOrder(dict), (std::vector<std::string>{"x", "b", "q", "a", "c", "m", "d"}));
    EXPECT_EQ(dict.at("b"), 7);
    EXPECT_EQ(dict.at("q"), 0);
    EXPECT_EQ(dict.size(), 7u);
    EXPECT_THROW(
        MCollectionsExtensions::AddRange(dict, std::vector<std::pair<std::string, int>>{{"e", 1}, {"x", 2}}),
        engine::ArgumentException);
    // The range stops at x, which exists already, but e was appended before that and remains as
    // the last key.
    EXPECT_EQ(KeysInOrder(dict).back(), "e");
}
