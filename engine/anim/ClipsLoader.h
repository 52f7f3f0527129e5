#pragma once

#include "engine/core/XmlReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf::misc
{

/// Compiles clip XML documents into the records of the clip image, one declaration per "Clip" element.
///
/// The records of a layer may come in any order: each is inserted at its place. Points, keys and events with no layer
/// open, and path points outside a path layer, are ignored; the 256th of one kind in a layer ends the program.
class ClipsLoader
{
public:
    /// Compiled declarations by name; a later clip of a name replaces an earlier one.
    using ClipMap = std::map<std::string, std::vector<uint8_t>>;

    /// Adds the clips of one document. The reader's own result is not looked at.
    void Compile(std::string_view xml);

    const ClipMap& GetClips() const { return m_Clips; }
    ClipMap TakeClips() { return std::move(m_Clips); }

    /// The image of the index and the declarations in name order.
    static std::vector<uint8_t> BuildImage(const ClipMap& clips);

private:
    enum class Cursor
    {
        KeyPoint,
        SoundPoint,
        KeyEvent,
        PathPoint,
    };

    static void OnStart(void* user, core::XmlElementFrame* frames, int index);
    static void OnAttribute(void* user, core::XmlElementFrame* frames, int index, core::XmlSpan name,
                            core::XmlSpan value, bool utf8);
    static void OnEnd(void* user, core::XmlElementFrame* frames, int index);

    void StartElement(std::string_view element, int depth);
    void EndElement(std::string_view element, int depth);
    void SetAttribute(std::string_view element, std::string_view name, std::string_view value);

    void StartClip();
    void EndClip();
    void StartLayer(uint32_t kind);
    void EndLayer();
    /// Inserts a zeroed record of the cursor's kind at its place in the open layer.
    void AddRecord(Cursor cursor);

    void SetClipAttribute(std::string_view name, std::string_view value);
    void SetLayerAttribute(std::string_view name, std::string_view value);
    void SetKeyAttribute(uint8_t* key, std::string_view name, std::string_view value);
    void SetTimedNameAttribute(uint8_t* record, std::string_view name, std::string_view value);
    void SetPathPointAttribute(uint8_t* point, std::string_view name, std::string_view value);

    uint32_t GetLayerKind() const;
    size_t GetResourceSize() const;
    /// Where the record of that kind and index starts in the open layer.
    size_t GetRecordOffset(Cursor cursor, int index) const;
    uint8_t& GetCount(Cursor cursor);

    ClipMap m_Clips;
    bool m_ClipOpen = false;
    std::vector<uint8_t> m_Clip;  ///< The open clip without its open layer and ending 0.
    std::vector<uint8_t> m_Layer; ///< The open layer; empty when none is.
    std::optional<int> m_Open[4]; ///< The index of the open record of each cursor kind.
};

} // namespace nf::misc
