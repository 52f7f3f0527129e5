/*
 * Turns the sound declarations into one binary image and checks such images when they are read
 * back. Load tries the stored binary first and falls back to the XML, whose elements
 * SoundCollector gathers into records that BuildSoundImage writes out behind a magic number and a
 * count. Either way the result is kept as bytes, in one of two members, and GetImage gives a view
 * of them that the next Load invalidates. ReadSoundImage is both the check on the file and the way
 * back from bytes to records.
 */
#include "sound/SoundDeclarations.h"

#include "engine/core/AsciiText.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"

#include <string>

namespace nf::sound
{

namespace
{

constexpr const char* kBinaryPath = "properties/sounds.bindump";
constexpr const char* kXmlPath = "properties/sounds.xml";
constexpr uint32_t kImageMagic = 0x53444E53; // "SNDS"

// Only ASCII letters are lowered, other bytes stay: "Sfx\Door.OGG" becomes "sfx/door.ogg".
std::string NormalisePath(std::string_view path)
{
    std::string result = core::WithForwardSlashes(path);
    std::transform(result.begin(), result.end(), result.begin(), ToLowerAscii);
    return result;
}

// Names that are not listed are ignored, and a missing attribute leaves the default of
// SoundDeclaration, such as 1 for the repeat count.
void SetField(SoundDeclaration& sound, std::string_view name, std::string_view value)
{
    // A NUL inside a stored name would make the whole image count as damaged.
    value = value.substr(0, value.find('\0'));
    if (name == "file")
        sound.File.Assign(NormalisePath(value));
    else if (name == "id")
        sound.Id.Assign(value);
    else if (name == "group_template")
        sound.Group.Assign(value);
    else if (name == "balance")
        sound.Balance = TextToFloat(value);
    else if (name == "volume")
        sound.Volume = TextToFloat(value);
    else if (name == "priority")
        sound.Priority = TextToInt(value);
    else if (name == "repeat")
        sound.Repeat = TextToInt(value);
    else if (name == "max_concurrent_sound_play")
        sound.MaxConcurrentPlays = TextToInt(value);
    else if (name == "concurrent_sound_play_delay")
        sound.PlayDelayMs = TextToFloat(value);
    else if (name == "speed")
        sound.Speed = TextToFloat(value);
}

/// Collects the "sound" elements of a document, each with the flags of its innermost "sound_group".
struct SoundCollector
{
    std::vector<SoundDeclaration> Sounds;
    // A stack with one entry per open group. Flags are not inherited: a plain group inside a
    // load_on_demand one gives its sounds 0, and after its end the outer flag applies again.
    std::vector<int32_t> GroupFlags;
    bool InSound = false;

    void OnStart(std::string_view element)
    {
        if (element == "sound")
        {
            // The record has to exist before the attributes arrive, as OnAttribute writes to the
            // last one.
            Sounds.emplace_back();
            InSound = true;
        }
        else if (element == "sound_group")
            GroupFlags.push_back(0);
    }

    void OnAttribute(std::string_view name, std::string_view value)
    {
        if (InSound)
            SetField(Sounds.back(), name, value);
        else if (name == "flags" && !GroupFlags.empty())
            GroupFlags.back() = value.find("load_on_demand") != value.npos ? SoundDeclaration::kLoadOnDemand : 0;
    }

    void OnEnd(std::string_view element)
    {
        if (element == "sound" && InSound)
        {
            Sounds.back().GroupFlags = GroupFlags.empty() ? 0 : GroupFlags.back();
            InSound = false;
        }
        else if (element == "sound_group" && !GroupFlags.empty())
            GroupFlags.pop_back();
    }
};

/// Replaces a string that was copied from a file by a checked one, trusting neither its hash nor its unused bytes.
template <size_t Capacity>
bool Revalidate(FixedString<char, Capacity>& text)
{
    const auto checked = FixedString<char, Capacity>::FromRecord({reinterpret_cast<uint8_t*>(&text), sizeof(text)});
    if (checked)
        text = *checked;
    return checked.has_value();
}

} // namespace

std::vector<SoundDeclaration> ParseSoundXml(std::string_view xml)
{
    using core::XmlElementFrame;
    const auto onStart = [](void* user, XmlElementFrame* frames, int index) {
        static_cast<SoundCollector*>(user)->OnStart(frames[index].GetName());
    };
    const auto onAttribute = [](void* user, XmlElementFrame*, int, core::XmlSpan name, core::XmlSpan value, bool) {
        static_cast<SoundCollector*>(user)->OnAttribute(name.GetView(), value.GetView());
    };
    const auto onEnd = [](void* user, XmlElementFrame* frames, int index) {
        static_cast<SoundCollector*>(user)->OnEnd(frames[index].GetName());
    };

    SoundCollector collector;
    if (!core::ParseXml(xml.data(), xml.size(), &collector, onStart, onAttribute, nullptr, onEnd, nullptr))
        core::LogWarning("sound", "The sound declarations are damaged after %zu sounds", collector.Sounds.size());
    // A member of a local is not moved from implicitly; without std::move the vector would be
    // copied.
    return std::move(collector.Sounds);
}

std::vector<uint8_t> BuildSoundImage(std::span<const SoundDeclaration> declarations)
{
    CByteWriter writer;
    writer.Write(kImageMagic);
    writer.Write(static_cast<uint32_t>(declarations.size()));
    for (const SoundDeclaration& declaration : declarations)
    {
        // The hashes are part of the stored record, so they have to be in place before it is
        // written.
        declaration.File.ComputeHash();
        declaration.Id.ComputeHash();
        declaration.Group.ComputeHash();
        writer.Write(declaration);
    }
    return writer.TakeBytes();
}

std::optional<std::vector<SoundDeclaration>> ReadSoundImage(ByteSpan image)
{
    CByteReader reader(image);
    const auto magic = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    // Dividing keeps a huge count from overflowing a product, and the test comes before the
    // allocation. An image of 712 bytes has 704 left after the header, room for 704 / 352 = 2
    // records, so a count of 3 is refused. Extra bytes at the end are accepted.
    if (reader.HasFailed() || magic != kImageMagic || count > reader.GetRemaining() / sizeof(SoundDeclaration))
        return std::nullopt;

    std::vector<SoundDeclaration> declarations(count);
    for (SoundDeclaration& declaration : declarations)
    {
        declaration = reader.Read<SoundDeclaration>();
        if (!Revalidate(declaration.File) || !Revalidate(declaration.Id) || !Revalidate(declaration.Group))
            return std::nullopt;
    }
    return declarations;
}

bool CSoundDeclarations::Load()
{
    m_BinaryFile.Reset();
    m_BuiltImage.clear();
    return LoadBinary() || LoadXml();
}

ByteSpan CSoundDeclarations::GetImage() const
{
    return m_BinaryFile ? m_BinaryFile.GetBytes() : ByteSpan(m_BuiltImage);
}

bool CSoundDeclarations::SaveBinary() const
{
    // A built image has at least its 8 header bytes, so an empty one means that the XML was not
    // the source.
    return !m_BuiltImage.empty() && core::SaveFileW(core::Utf8ToWide(kBinaryPath), m_BuiltImage);
}

bool CSoundDeclarations::LoadBinary()
{
    core::CFileBlock file = core::CFileSystem::Instance().Read(kBinaryPath);
    if (!file)
        return false;
    // The parsed records are dropped and the raw bytes kept, so whoever takes GetImage still needs
    // ReadSoundImage to get the rechecked strings.
    if (!ReadSoundImage(file.GetBytes()))
    {
        core::LogError("sound", "\"%s\" is damaged, reading \"%s\" instead", kBinaryPath, kXmlPath);
        return false;
    }
    m_BinaryFile = std::move(file);
    return true;
}

bool CSoundDeclarations::LoadXml()
{
    const core::CFileBlock file = core::CFileSystem::Instance().Read(kXmlPath);
    if (!file)
        return false;
    // Succeeds for a damaged document too; with no sounds the image is a header with a count of 0.
    m_BuiltImage = BuildSoundImage(ParseSoundXml(file.GetText()));
    return true;
}

} // namespace nf::sound
