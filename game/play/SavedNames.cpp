/*
 * Writes and reads the saved game's name records through nf::Name, so that a record's hash can be
 * checked against its own text.
 */
#include "game/play/SavedNames.h"

#include "engine/core/Bytes.h"
#include "quest/BinaryStream.h"

namespace game
{

void WriteSavedName(qe::CBinaryWriter& writer, std::string_view text)
{
    const nf::Name name(text);
    name.ComputeHash();
    writer.WriteName(name);
}

std::optional<nf::Name> ReadSavedName(qe::CBinaryReader& reader)
{
    const uint8_t* record = reader.ReadName();
    if (!record)
        return std::nullopt;
    std::optional<nf::Name> name = nf::Name::FromRecord(nf::ByteSpan(record, sizeof(nf::Name)));
    // FromRecord is followed by a check of the capacity at byte 2, which must be 87 + 1 = 88.
    if (!name || nf::LoadLE<uint16_t>(record + 2) != nf::Name::kMaxLength + 1)
        return std::nullopt;
    const uint16_t hash = nf::LoadLE<uint16_t>(record + 4);
    if (hash != 0 && hash != name->ComputeHash())
        return std::nullopt;
    return name;
}

} // namespace game
