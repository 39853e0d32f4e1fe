/*
 * Ties each object to an anchor that its destructor clears, which empties every Ref.
 */
#include "engine/core/Object.hpp"

namespace Engine {

Object::Object() : anchor_(std::make_shared<detail::ObjectAnchor>()) { anchor_->object = this; }

Object::~Object() { anchor_->object = nullptr; }

} // namespace Engine
