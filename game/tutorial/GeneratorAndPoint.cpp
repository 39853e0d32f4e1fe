/*
 * Exposes the pair's two references by name, so that tutorial data can fill them.
 */
#include "game/tutorial/GeneratorAndPoint.hpp"

#include "game/items/Generator.hpp"

#include "engine/scene/TypeBuilder.hpp"

void GeneratorAndPoint::Describe(Engine::TypeBuilder<GeneratorAndPoint>& type) {
    type.Field("generator", &GeneratorAndPoint::generator).Field("point", &GeneratorAndPoint::point);
}
