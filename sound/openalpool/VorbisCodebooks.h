#pragma once

#include <ogg/ogg.h>

#include <cstdint>

namespace nf::sound
{

/// The most values that all codebooks of a stream may hold together; many times what encoders use.
constexpr uint64_t kMaxCodebookValues = 1 << 22;

/// Whether the codebooks of a Vorbis setup header are whole and within `kMaxCodebookValues`.
///
/// A dozen bytes can describe a book of millions of entries, and libvorbis builds up to 256 books without a limit.
bool AreCodebooksAcceptable(const ogg_packet& setupHeader);

} // namespace nf::sound
