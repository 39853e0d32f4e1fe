// ComponentCast must answer as dynamic_cast does for every dynamic type it
// has seen, also a second base at an offset, and after its memory of types
// has been overrun.
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Component.hpp"

#include <gtest/gtest.h>

#include <memory>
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

TEST(ComponentCast, AnswersAsDynamicCastForEveryTypeSeen) {
    Plain plain;
    Marked marked;
    MarkedMore more;
    Many<0> m0;
    Many<1> m1;
    Many<2> m2;
    Many<3> m3;
    Many<4> m4;
    Many<5> m5;
    Many<6> m6;
    Many<7> m7;
    // More dynamic types than it remembers, between the ones that count.
    const std::vector<Component*> components{&plain, &m0, &marked, &m1, &m2, &m3, &more, &m4, &m5, &m6, &m7, &marked};
    ExpectSameAsDynamicCast<Marker>(components);
    ExpectSameAsDynamicCast<Marked>(components);
    ExpectSameAsDynamicCast<Plain>(components);
    ExpectSameAsDynamicCast<Behaviour>(components);
    EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(&more))->mark, 7);
    EXPECT_EQ(ComponentCast<Marker>(static_cast<Component*>(nullptr)), nullptr);
}

} // namespace
