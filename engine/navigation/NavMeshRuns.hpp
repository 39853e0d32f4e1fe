#pragma once
// Where a run over the walkable cells of one mask stops, from a cell in one of
// the eight directions. A straight run stops at the first cell beside a wall's
// end (where a path may turn); a diagonal one at the first cell from which a
// straight run along either of its parts stops so, or where its next step
// would cut a corner. Otherwise a run stops at the last cell it reaches.
//
// The pathfinder's jumps ask for them instead of walking the cells, which cost
// a whole row and column for every step of a diagonal jump. Each run is walked
// once after a change of the grid, when first asked for, and kept for every
// cell it passed: a search after a change costs no more than walking did, the
// next ones a lookup per run.
#include "engine/navigation/NavMeshPath.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class NavMeshGrid;

class NavMeshRuns {
public:
    struct Stop {
        int steps = -1;        // cells from the start to the stop; -1 when the start is not walkable
        bool turnable = false; // a path may turn at the stop; false when the run merely ends there
    };

    // Forgets every run: for `grid` as it is at `version`.
    void Reset(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version);
    bool KeptFor(NavAreaMask mask, std::uint32_t version) const {
        return reset_ && mask_ == mask && version_ == version;
    }
    NavAreaMask Mask() const { return mask_; }

    // The stop of the run from (x, z) along (dx, dz), each -1, 0 or 1 and not
    // both 0, over the grid given to Reset.
    Stop From(const NavMeshGrid& grid, int x, int z, int dx, int dz) {
        // Most runs a search asks for are kept already: read without a call.
        if (x >= 0 && z >= 0 && x < width_ && z < depth_) {
            const KeptCode kept = kept_[Direction(dx, dz)][static_cast<std::size_t>(z * width_ + x)];
            if (kept != kUnknown && kept != kFarCode) return ToStop(kept);
        }
        return ToStop(Walk(grid, x, z, dx, dz));
    }

private:
    // Steps + 1 to a turnable stop, -(steps + 1) to the last cell reached, 0
    // for a blocked cell. Kept in 16 bits, so that a mask's runs stay small
    // enough for the cache; a run longer than kFar steps keeps kFarCode, for
    // "kFar steps on, then look again".
    using Code = std::int32_t;
    using KeptCode = std::int16_t;
    static constexpr KeptCode kUnknown = std::numeric_limits<KeptCode>::min();
    static constexpr KeptCode kFarCode = std::numeric_limits<KeptCode>::max();
    static constexpr int kFar = 30000;
    static int Direction(int dx, int dz) { return (dx + 1) * 3 + dz + 1; } // 0..8, 4 unused
    static Stop ToStop(Code code) {
        if (code == 0) return {};
        return code > 0 ? Stop{code - 1, true} : Stop{-code - 1, false};
    }
    bool IsFree(const NavMeshGrid& grid, int x, int z) const;
    Code Walk(const NavMeshGrid& grid, int x, int z, int dx, int dz);
    Code Known(int direction, int x, int z, int dx, int dz) const;
    bool Turnable(const NavMeshGrid& grid, int x, int z, int dx, int dz);

    bool reset_ = false;
    NavAreaMask mask_ = kAllNavAreas;
    std::uint32_t version_ = 0;
    int width_ = 0;
    int depth_ = 0;
    std::vector<KeptCode> kept_[9];
    std::vector<std::int32_t> straightWalk_, diagonalWalk_; // cells passed before their code is known
};

} // namespace Engine
