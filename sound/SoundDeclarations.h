#pragma once

#include "engine/core/FileBlock.h"
#include "engine/core/FixedString.h"
#include "sound/SoundValues.h"

#include <optional>
#include <span>
#include <vector>

namespace nf::sound
{

/// One declared sound; the object is its own stored record.
struct SoundDeclaration
{
    static constexpr int32_t kLoadOnDemand = 1; ///< A bit of GroupFlags.

    FixedString<char, 120> File; ///< Lower case, with forward slashes.
    Name Id;
    Name Group;
    float Balance = 0;
    float Volume = kFullVolume;
    int32_t Priority = 0;
    int32_t Repeat = 1;
    int32_t MaxConcurrentPlays = kNoLimit;
    int32_t GroupFlags = 0;
    float PlayDelayMs = kNoLimit;
    float Speed = 1;
};

static_assert(sizeof(SoundDeclaration) == 352);

/// The declarations of a "sounds.xml" document; a damaged one gives those that come before the damage.
std::vector<SoundDeclaration> ParseSoundXml(std::string_view xml);

/// The binary image: "SNDS", the record count, then the records.
std::vector<uint8_t> BuildSoundImage(std::span<const SoundDeclaration> declarations);
/// Nothing when the image is damaged.
std::optional<std::vector<SoundDeclaration>> ReadSoundImage(ByteSpan image);

/// Holds the image of all sound declarations, from "properties/sounds.bindump" or else "properties/sounds.xml".
class CSoundDeclarations
{
public:
    /// False, and no image, when neither file gives one.
    bool Load();
    /// Empty while nothing is loaded.
    ByteSpan GetImage() const;
    /// Writes an image that was built from the XML as the binary file; false for any other, or when writing fails.
    bool SaveBinary() const;

private:
    bool LoadBinary();
    bool LoadXml();

    core::CFileBlock m_BinaryFile;
    std::vector<uint8_t> m_BuiltImage;
};

} // namespace nf::sound
