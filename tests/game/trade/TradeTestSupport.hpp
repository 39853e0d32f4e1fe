#pragma once
// A world with the whole game's types, one cash asset and helpers that lay out
// trade objects the way scene data does (fields by name, inside one
// construction scope, so that saved records arrive before the first frame).
#include "game/trade/Trader.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/core/World.hpp"
#include "tests/game/GameDataFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace TradeTest {

using GameTest::FieldOf;

template <class V, class Owner> void SetField(Owner& owner, std::string_view name, V value) {
    TestSupport::SetField(GameTest::Registry(), owner, name, std::move(value));
}

// Steps with their prices, all charged to `cash`; each step's Action appends
// its index to `bought`.
inline std::vector<Trade::Trader::TradeSection> Steps(Cash& cash, const std::vector<int>& prices,
                                                      std::vector<int>& bought) {
    std::vector<Trade::Trader::TradeSection> steps(prices.size());
    for (std::size_t i = 0; i < prices.size(); ++i) {
        steps[i].Storage = &cash;
        steps[i].Price = prices[i];
        steps[i].Action.AddListener([&bought, i] { bought.push_back(static_cast<int>(i)); });
    }
    return steps;
}

struct TradeWorld : ::testing::Test {
    Engine::World world;
    Cash cash;

    TradeWorld() { world.CreateScene("Camp"); }
    void Frame() { world.Step(0.02f); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
};

} // namespace TradeTest
