#pragma once
// Pieces of compact JSON text that every writer of this engine shares, so that
// the same value always reads the same: decimal integers, floats in their
// shortest form that reads back to the same value, and ASCII strings.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::JsonText {

void AppendInt(std::string& out, std::int64_t value);
// Shortest decimal (or exponent) form; JSON has no NaN or infinity, so those are written as null.
void AppendFloat(std::string& out, float value);
// The same for a double: the shortest form that reads back to the same 64-bit value.
void AppendDouble(std::string& out, double value);
// A quoted string; quotes, backslashes, control characters and every
// non-ASCII character are escaped (\uXXXX, surrogate pairs above U+FFFF).
// Bytes that are not UTF-8 are escaped one by one as if they were Latin-1.
void AppendString(std::string& out, std::string_view text);

} // namespace Engine::JsonText
