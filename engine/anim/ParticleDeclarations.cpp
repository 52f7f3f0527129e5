/*
 * Turns particle declarations from XML or from a binary image into one list sorted by Id, and
 * looks them up by name. Load prefers the binary file; without one it gathers the XML records,
 * builds an image from them and reads that image back, so both sources pass the same checks. The
 * sort in BuildParticleImage, the order check in ReadParticleImage and the binary search in Find
 * must all use the same ordering of names.
 */
#include "engine/anim/ParticleDeclarations.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/MappedFiles.h"
#include "engine/core/MessageBox.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <cstring>

namespace nf::misc
{

namespace
{

constexpr char16_t kSingleXmlPath[] = u"properties/particle.xml";
constexpr char16_t kXmlPattern[] = u"properties/particles/*.xml";
/// The room of the buffer that an attribute value is copied into.
constexpr size_t kMaxValueLength = 255;

/// Reads up to `count` numbers separated by blanks; those the text does not supply keep their value.
void ScanFloats(std::string_view text, float* values, size_t count)
{
    // Each ScanFloat call takes its number off the front of the text, so the next turn continues
    // behind it. With a count of 5, "1 2" sets the first two values and leaves the other three.
    for (size_t i = 0; i < count; ++i)
    {
        const std::optional<float> value = ScanFloat(text);
        if (!value)
            return;
        values[i] = *value;
    }
}

void ScanPair(std::string_view text, Vector2& pair)
{
    // Starting from the current pair lets a text with a single number change X and keep Y.
    float values[2] = {pair.X, pair.Y};
    ScanFloats(text, values, 2);
    pair = {values[0], values[1]};
}

Color ColorFromText(std::string_view text)
{
    // The cast keeps the bit pattern, so a text of -1 becomes 0xFFFFFFFF.
    return Color(static_cast<uint32_t>(TextToInt(text)));
}

// Returns null for a key that is not in the table, which makes SetField ignore the attribute.
float* FindFloatField(ParticleDeclaration& record, std::string_view key)
{
    struct Field
    {
        std::string_view Key;
        float ParticleDeclaration::*Member;
    };
    // The keys must match the spelling used in the documents, "emiter_angle" included, even where
    // the member is spelled differently.
    static constexpr Field kFields[] = {
        {"direction", &ParticleDeclaration::Direction},
        {"spread", &ParticleDeclaration::Spread},
        {"start_speed_max", &ParticleDeclaration::StartSpeedMax},
        {"start_speed_min", &ParticleDeclaration::StartSpeedMin},
        {"rad_acc_max", &ParticleDeclaration::RadAccMax},
        {"rad_acc_min", &ParticleDeclaration::RadAccMin},
        {"tang_acc_max", &ParticleDeclaration::TangAccMax},
        {"tang_acc_min", &ParticleDeclaration::TangAccMin},
        {"grav_max", &ParticleDeclaration::GravMax},
        {"grav_min", &ParticleDeclaration::GravMin},
        {"wind_max", &ParticleDeclaration::WindMax},
        {"wind_min", &ParticleDeclaration::WindMin},
        {"life_time_max", &ParticleDeclaration::LifeTimeMax},
        {"life_time_min", &ParticleDeclaration::LifeTimeMin},
        {"emission", &ParticleDeclaration::Emission},
        {"system_life_time", &ParticleDeclaration::SystemLifeTime},
        {"wind_direction", &ParticleDeclaration::WindDirection},
        {"emiter_angle", &ParticleDeclaration::EmitterAngle},
    };
    for (const Field& field : kFields)
    {
        if (field.Key == key)
            return &(record.*field.Member);
    }
    return nullptr;
}

void SetField(ParticleDeclaration& record, std::string_view key, std::string_view value)
{
    // Cuts the value at its first NUL or at 255 characters, whichever comes first. Without a NUL,
    // find returns npos, the largest size, so the limit wins: 300 characters become 255.
    value = value.substr(0, std::min(value.find('\0'), kMaxValueLength));
    if (key == "id")
    {
        record.Id.Assign(value);
        // The hash depends on the text, so it is computed after the assignment.
        record.Id.ComputeHash();
    }
    else if (key == "tex_id")
    {
        record.TexId.Assign(value);
        record.TexId.ComputeHash();
    }
    else if (key == "pos")
        ScanPair(value, record.Pos);
    else if (key == "emiter_size")
        ScanPair(value, record.EmitterSize);
    else if (key == "spin")
        ScanFloats(value, record.Spin, 5);
    else if (key == "size")
        ScanFloats(value, record.Size, 5);
    else if (key == "emiter_type")
        record.EmitterType = TextToInt(value);
    else if (key == "flags")
        record.Flags = static_cast<uint32_t>(TextToInt(value));
    else if (key == "max_life_particles")
        record.MaxLifeParticles = TextToInt(value);
    else if (key == "start_color")
        record.StartColor = ColorFromText(value);
    else if (key == "mid_color")
        record.MidColor = ColorFromText(value);
    else if (key == "end_color")
        record.EndColor = ColorFromText(value);
    else if (key == "var_color")
        record.VarColor = ColorFromText(value);
    else if (key == "base_var_color")
        record.BaseVarColor = ColorFromText(value);
    else if (float* field = FindFloatField(record, key))
        *field = TextToFloat(value);
}

/// Collects the "particle" elements; attributes of any other element are ignored.
struct ParticleCollector
{
    // The caller's list, only appended to, so several documents can be gathered in it.
    std::vector<ParticleDeclaration>& Records;
    bool InParticle = false;
};

} // namespace

void ParseParticleXml(std::string_view xml, std::vector<ParticleDeclaration>& records)
{
    using core::XmlElementFrame;
    const auto onStart = [](void* user, XmlElementFrame* frames, int index) {
        auto& collector = *static_cast<ParticleCollector*>(user);
        // Every start tag rewrites the flag, so the attributes of an element nested in a particle
        // do not reach the particle's record.
        collector.InParticle = frames[index].GetName() == "particle";
        // The record is added before its attributes arrive. A particle without attributes
        // therefore still yields a default record, and back() in the attribute callback always has
        // one to return.
        if (collector.InParticle)
            collector.Records.emplace_back();
    };
    const auto onAttribute = [](void* user, XmlElementFrame*, int, core::XmlSpan name, core::XmlSpan value, bool) {
        auto& collector = *static_cast<ParticleCollector*>(user);
        if (collector.InParticle)
            SetField(collector.Records.back(), name.GetView(), value.GetView());
    };

    ParticleCollector collector{records};
    core::ParseXml(xml.data(), xml.size(), &collector, onStart, onAttribute, nullptr, nullptr, nullptr);
}

// Writes the magic, the count and then the records in Id order, the sequence ReadParticleImage
// expects. Records with equal ids are all kept, in no particular order among themselves.
std::vector<uint8_t> BuildParticleImage(std::vector<ParticleDeclaration> records)
{
    std::sort(records.begin(), records.end(),
              [](const ParticleDeclaration& a, const ParticleDeclaration& b) { return a.Id < b.Id; });
    CByteWriter writer;
    writer.Write(kParticleImageMagic);
    writer.Write(static_cast<uint32_t>(records.size()));
    for (const ParticleDeclaration& record : records)
    {
        // The record is written whole, hashes included, so they are brought up to date first.
        record.Id.ComputeHash();
        record.TexId.ComputeHash();
        writer.Write(record);
    }
    return writer.TakeBytes();
}

// Returns either every record or nothing; one bad record rejects the whole image. For a count of
// 2, the bytes after the header must hold two whole records and less than a third.
std::optional<std::vector<ParticleDeclaration>> ReadParticleImage(ByteSpan image)
{
    CByteReader reader(image);
    const auto magic = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    // The size is checked before the count is trusted; a remainder after the last record is allowed.
    if (reader.HasFailed() || magic != kParticleImageMagic || reader.GetRemaining() / sizeof(ParticleDeclaration) != count)
        return std::nullopt;

    std::vector<ParticleDeclaration> records(count);
    for (ParticleDeclaration& record : records)
    {
        const ByteSpan bytes = reader.ReadBytes(sizeof(ParticleDeclaration));
        // The copy fills the plain fields without needing the image bytes to be aligned. Both
        // names are then decoded separately and replaced, since they may fail to decode.
        std::memcpy(&record, bytes.data(), sizeof(record));
        const auto id = Name::FromRecord(bytes.subspan(offsetof(ParticleDeclaration, Id)));
        const auto texture = Name::FromRecord(bytes.subspan(offsetof(ParticleDeclaration, TexId)));
        // The first record has no predecessor to compare with. Equal neighbouring ids pass; only a
        // descending step is refused.
        if (!id || !texture || (&record != records.data() && *id < (&record)[-1].Id))
            return std::nullopt;
        record.Id = *id;
        record.TexId = *texture;
    }
    return records;
}

CParticleDeclarations& CParticleDeclarations::Instance()
{
    // Allocated once and never deleted, so the reference stays valid even while other static
    // objects are destroyed at exit.
    static CParticleDeclarations& instance = *new CParticleDeclarations;
    return instance;
}

bool CParticleDeclarations::Load()
{
    // Drops the old data first, so a reload never mixes two sources.
    Release();
    core::CFileBlock file = core::CFileSystem::Instance().Read(kParticleBindumpPath);
    if (file)
    {
        if (auto records = ReadParticleImage(file.GetBytes()))
        {
            // The file block is kept because GetImage hands out its bytes.
            m_File = std::move(file);
            m_Records = std::move(*records);
            return true;
        }
        const ByteSpan bytes = file.GetBytes();
        // The fourth byte is reported as the version, or 0 when the file is too short to have one.
        // XML is not tried after a rejected binary, and the list stays empty.
        const int version = bytes.size() >= 4 ? bytes[3] : 0;
        core::ShowMessageBoxFormat("Error",
                                   "'properties/particles.bindump' has wrong format version or is corrupted.\n"
                                   "Supported format: %i, format in bindump: %i",
                                   1, version);
        return true;
    }

    std::vector<ParticleDeclaration> records;
    // The files of the pattern are read only if the single file cannot be mapped.
    if (!LoadXmlFile(kSingleXmlPath, records))
    {
        std::vector<std::u16string> paths;
        core::ListFiles(paths, kXmlPattern);
        for (const std::u16string& path : paths)
            LoadXmlFile(path, records);
    }
    Adopt(BuildParticleImage(std::move(records)));
    return true;
}

// The pointer refers into the record list and is valid until the next Load or Release.
const ParticleDeclaration* CParticleDeclarations::Find(const Name& name) const
{
    if (name.IsEmpty())
        return nullptr;
    const auto found = std::lower_bound(m_Records.begin(), m_Records.end(), name,
                                        [](const ParticleDeclaration& record, const Name& key) { return record.Id < key; });
    // The lower bound is only the first record not ordered before the name, possibly a different
    // one, so the text itself is compared.
    return found != m_Records.end() && found->Id.GetView() == name.GetView() ? &*found : nullptr;
}

bool CParticleDeclarations::LoadXmlFile(std::u16string_view path, std::vector<ParticleDeclaration>& records)
{
    uint32_t size = 0;
    const void* view = core::MapFileW(path, &size);
    if (!view)
        return false;
    ParseParticleXml({static_cast<const char*>(view), size}, records);
    // The text is parsed in place, so the view must stay mapped until the parser returns.
    core::UnmapFile(view);
    return true;
}

bool CParticleDeclarations::SaveBinary() const
{
    // There is something to save only after loading from XML. Even with no particles the built
    // image holds the magic and the count, so it is not empty.
    return !m_BuiltImage.empty() && core::SaveFileW(core::Utf8ToWide(kParticleBindumpPath), m_BuiltImage);
}

void CParticleDeclarations::Release()
{
    m_File.Reset();
    // Assigning fresh vectors gives up their storage, which clear() would keep.
    m_BuiltImage = std::vector<uint8_t>();
    m_Records = std::vector<ParticleDeclaration>();
}

ByteSpan CParticleDeclarations::GetImage() const
{
    // The span borrows from whichever source is held and ends with the next Load or Release.
    return m_File ? m_File.GetBytes() : ByteSpan(m_BuiltImage);
}

void CParticleDeclarations::Adopt(std::vector<uint8_t> image)
{
    // Checked before anything is stored, so a refused image leaves the object unchanged.
    auto records = ReadParticleImage(image);
    if (!records)
        return;
    m_Records = std::move(*records);
    m_BuiltImage = std::move(image);
}

} // namespace nf::misc
