#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace nf::fuzz
{

/// Sets one attribute of the XML document in the buffer's first `size` bytes to an extreme value, which changing single
/// bytes hardly ever arrives at. Returns the new size; nothing when there is no attribute or no room.
std::optional<size_t> MutateAttribute(std::span<uint8_t> buffer, size_t size, unsigned seed);

} // namespace nf::fuzz
