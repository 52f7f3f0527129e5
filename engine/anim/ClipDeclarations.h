#pragma once

#include "engine/anim/ClipRecords.h"
#include "engine/core/FileBlock.h"

#include <string_view>
#include <vector>

namespace nf::misc
{

/// Holds the one image of all compiled clip declarations, which every clip reads its records from for the rest of the
/// run: "properties/clips.bindump" when it exists, else the clip XML compiled in memory.
class CClipDeclarations
{
public:
    /// Created on first use and never destroyed.
    static CClipDeclarations& Instance();

    /// Releases the image held and builds it anew. A damaged binary file leaves no clip declared. Always true.
    bool Load();

    /// Holds an image made elsewhere, checked as the binary file is; false, holding none, when it is damaged.
    bool LoadImage(std::vector<uint8_t> image);

    /// Empty when no image is held or the name is not declared.
    ClipDeclaration Find(std::string_view name) const;
    ClipDeclaration Find(const Name& name) const { return Find(name.GetView()); }
    ClipDeclaration Find(const char* name) const { return Find(std::string_view(name)); }

    /// Writes an image compiled from XML to "properties/clips.bindump"; false for the file's own image or when writing
    /// fails.
    bool WriteBinary() const;

    /// Empty while no image is held.
    ByteSpan GetImage() const;

private:
    void Release();
    void LoadBinary(core::CFileBlock file);
    void CompileXml();

    core::CFileBlock m_File;
    std::vector<uint8_t> m_Compiled;
};

} // namespace nf::misc
