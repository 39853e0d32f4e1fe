// ComponentCast must answer as dynamic_cast does for every dynamic type it
// has seen, also a second base at an offset, and after its memory of types
// has grown to hold more of them.
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Component.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

struct Marker { // a second base, at an offset inside the component
    virtual ~Marker() = default;
    int mark = 7;
};
struct Plain : Behaviour {};
struct Marked : Behaviour, Marker {};
struct MarkedMore : Marked {};
template <int N> struct Many : Behaviour {};

template <class T> void ExpectSameAsDynamicCast(const std::vector<Component*>& components) {
    for (int pass = 0; pass < 3; ++pass) // the first asks, the later ones remember
        for (Component* component : components) {
            EXPECT_EQ(ComponentCast<T>(component), dynamic_cast<T*>(component)) << typeid(*component).name();
            const Component* constant = component;
            EXPECT_EQ(ComponentCast<const T>(constant), dynamic_cast<const T*>(constant));
        }
}

// Enough dynamic types that the memory grows several times while they are asked about.
template <std::size_t... N> auto ManyTypes(std::index_sequence<N...>) { return std::tuple<Many<N>...>{}; }

TEST(ComponentCast, AnswersAsDynamicCastForEveryTypeSeen) {
    Plain plain;
    Marked marked;
    MarkedMore more;
    auto many = ManyTypes(std::make_index_sequence<40>{});
    // The ones that count first, between and after the many.
    std::vector<Component*> components{&plain, &marked};
    std::apply([&](auto&... each) { (components.push_back(&each), ...); }, many);
    components.insert(components.begin() + 20, &more);
    components.push_back(&marked);
    ExpectSameAsDynamicCast<Marker>(components);
    ExpectSameAsDynamicCast<Marked>(components);
    ExpectSameAsDynamicCast<Plain>(components);
    ExpectSameAsDynamicCast<Behaviour>(components);
    EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(&more))->mark, 7);
    EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(nullptr)), nullptr);
}

} // namespace
