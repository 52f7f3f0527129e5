#pragma once

#include "engine/core/Color.h"
#include "engine/core/FileBlock.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nf::misc
{

/// The named parameter set of a particle emitter; the object is its own stored record.
struct ParticleDeclaration
{
    Name Id;
    Vector2 Pos;
    float Direction = 0;     ///< Radians; 0 points up the screen, positive turns clockwise.
    float Spread = 0;        ///< Full width of the emission cone, radians.
    float StartSpeedMax = 0; ///< Pixels per second.
    float StartSpeedMin = 0;
    float RadAccMax = 0; ///< Pixels per second squared, away from the particle's origin.
    float RadAccMin = 0;
    float TangAccMax = 0;
    float TangAccMin = 0;
    float GravMax = 0;
    float GravMin = 0;
    float WindMax = 0;
    float WindMin = 0;
    float LifeTimeMax = 0; ///< Milliseconds.
    float LifeTimeMin = 0;
    int32_t MaxLifeParticles = 0;
    float Emission = 0; ///< Particles per second, or the size of a one-burst emitter's burst.
    float Reserved = 0.0001f;
    float SystemLifeTime = 0; ///< How long the emitter emits, milliseconds.
    uint32_t Flags = 0;
    float WindDirection = 0; ///< Radians from +X towards +Y.
    int32_t EmitterType = 0; ///< 0 rectangle, 1 ellipse, anything else a point.
    Vector2 EmitterSize;
    float EmitterAngle = 0;
    float Spin[5] = {};    ///< Start, middle, end, variance, base variance.
    float Size[5] = {};    ///< The same for the size factor.
    Color StartColor;
    Color MidColor;
    Color EndColor;
    Color VarColor;
    Color BaseVarColor;
    Vector2 WindVector; ///< Recomputed by every emitter that loads the record.
    Name TexId;
};

static_assert(sizeof(ParticleDeclaration) == 384 && std::is_trivially_copyable_v<ParticleDeclaration>);
static_assert(offsetof(ParticleDeclaration, Pos) == 96 && offsetof(ParticleDeclaration, MaxLifeParticles) == 160 &&
              offsetof(ParticleDeclaration, Flags) == 176 && offsetof(ParticleDeclaration, Spin) == 200 &&
              offsetof(ParticleDeclaration, StartColor) == 240 && offsetof(ParticleDeclaration, WindVector) == 280 &&
              offsetof(ParticleDeclaration, TexId) == 288);

inline constexpr uint32_t kParticleImageMagic = 0x01524150; // "PAR", version 1
inline constexpr size_t kParticleImageHeaderSize = 8;
inline constexpr char kParticleBindumpPath[] = "properties/particles.bindump";

/// Appends the declarations of one particle XML document.
void ParseParticleXml(std::string_view xml, std::vector<ParticleDeclaration>& records);

/// The image of these records: sorted by id, with the names' hashes computed.
std::vector<uint8_t> BuildParticleImage(std::vector<ParticleDeclaration> records);

/// The records of an image, checked: the magic, the count against the size, both names of every record, and the ids
/// in order. Nothing when the image is damaged.
std::optional<std::vector<ParticleDeclaration>> ReadParticleImage(ByteSpan image);

/// Holds every particle declaration of the game: the prebuilt "properties/particles.bindump", else the records of the
/// loose XML files.
class CParticleDeclarations
{
public:
    static CParticleDeclarations& Instance();

    CParticleDeclarations() = default;
    CParticleDeclarations(const CParticleDeclarations&) = delete;
    CParticleDeclarations& operator=(const CParticleDeclarations&) = delete;

    /// True in every case, also when nothing could be loaded. A damaged binary file leaves no declarations, with a
    /// message box, and no XML is read then.
    bool Load();
    /// Null when nothing is loaded or no record has that name. The record lives until the next Load or Release.
    const ParticleDeclaration* Find(const Name& name) const;
    /// Maps one loose XML file and appends what it declares; false when it cannot be mapped.
    static bool LoadXmlFile(std::u16string_view path, std::vector<ParticleDeclaration>& records);
    /// Writes an image built from XML as "properties/particles.bindump"; false for one from a file, or when writing
    /// fails.
    bool SaveBinary() const;
    void Release();

    /// The image as the file holds it; empty while none is loaded.
    ByteSpan GetImage() const;
    size_t GetCount() const { return m_Records.size(); }

private:
    void Adopt(std::vector<uint8_t> image);

    core::CFileBlock m_File;          ///< The binary file, when the image came from it.
    std::vector<uint8_t> m_BuiltImage; ///< The image built from XML.
    /// The checked records of the image, copied out of it so that they are aligned; their names carry no stored hash.
    std::vector<ParticleDeclaration> m_Records;
};

} // namespace nf::misc
