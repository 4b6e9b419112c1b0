// Look-ups by type give the same answer on every call, whatever they learnt from earlier calls: for the
// exact type, a base class, an interface beside Component, and past the point where the look-ups stop
// remembering types.
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

class Shape : public Component {};
class Square : public Shape {};
class Drawable {
public:
    virtual ~Drawable() = default;
};
class Sprite2 : public Component, public Drawable {};
template <int N>
class Kind : public Component {};

class ComponentLookupTest : public testing::EngineTest {};

TEST_F(ComponentLookupTest, AnswersStayTheSameForBasesInterfacesAndExactTypes) {
    GameObject& o = GameObject::Create("o");
    Sprite2& sprite = o.AddComponent<Sprite2>();
    Square& square = o.AddComponent<Square>();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(o.GetComponent<Shape>(), &square);
        EXPECT_EQ(o.GetComponent<Square>(), &square);
        EXPECT_EQ(o.GetComponent<Drawable>(), static_cast<Drawable*>(&sprite));
        EXPECT_EQ(o.GetComponent<Sprite2>(), &sprite);
        EXPECT_EQ(o.GetComponent<Kind<0>>(), nullptr);
        EXPECT_EQ(o.GetComponents<Component>().size(), 3u); // the Transform too
    }
}

template <int... N>
void AddKinds(GameObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Kind<N>>(), ...);
}
template <int... N>
void ExpectKinds(const GameObject& o, std::integer_sequence<int, N...>) {
    const Component* found[] = {o.GetComponent<Kind<N>>()...};
    const std::size_t counts[] = {o.GetComponents<Kind<N>>().size()...};
    for (std::size_t i = 0; i < sizeof...(N); ++i) {
        EXPECT_EQ(found[i], o.Components()[i + 1].get()) << i; // after the Transform
        EXPECT_EQ(counts[i], 1u) << i;
    }
}

TEST_F(ComponentLookupTest, ManyTypesOnOneObjectAreAllFoundAgainAndAgain) {
    constexpr auto kinds = std::make_integer_sequence<int, 200>{};
    GameObject& o = GameObject::Create("o");
    AddKinds(o, kinds);
    Square& square = o.AddComponent<Square>();
    for (int pass = 0; pass < 2; ++pass) {
        ExpectKinds(o, kinds);
        EXPECT_EQ(o.GetComponent<Shape>(), &square); // the 200 kinds before it are no Shape
        EXPECT_EQ(o.GetComponent<Drawable>(), nullptr);
    }
}

} // namespace
} // namespace engine
