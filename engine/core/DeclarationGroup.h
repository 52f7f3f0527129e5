#pragma once

#include "engine/core/Declaration.h"
#include "engine/core/PooledName.h"

#include <list>
#include <string_view>
#include <vector>

namespace nf::core
{

/// A node of the tree of resource declarations, loaded from nested <group id> and <font id image file color> elements.
struct DeclarationGroup
{
    /// Loads a content file as LoadXml does; a missing file is not an error.
    void LoadFile(std::string_view path, std::string_view groupName = {});
    /// Loads a document into this group or, given a name, into the sub-group of that name, which is made when missing.
    /// Of several declarations with one id in the document, the first stays.
    void LoadXml(std::string_view document, std::string_view groupName = {});

    DeclarationGroup* GetRoot() { return this; }
    /// Direct sub-groups are found before deeper ones.
    DeclarationGroup* FindGroup(std::string_view name, bool recursive = false);

    PooledName Name;
    int Flags = 0;
    std::list<DeclarationGroup> Groups;
    std::vector<FontDeclaration> Declarations;
};

/// The value of a group's "flags" attribute. No flag is defined, so every text gives 0.
int ParseDeclarationFlags(std::string_view text);

} // namespace nf::core
