/*
 * Builds the tree of declaration groups from XML through three parser callbacks that share one
 * ParseContext. The element callback adds a group or font to the parent's group, the attribute
 * callback fills it, and the last callback drops a font whose id the document has already used.
 * Each frame's User carries the group down to the child elements.
 */
#include "engine/core/DeclarationGroup.h"

#include "engine/core/AsciiText.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/XmlReader.h"

#include <set>

namespace nf::core
{
namespace
{

/// What the callbacks of one parse share. A frame's User is the element's group; it is null for a declaration and for
/// an ignored element, so whatever they contain is ignored.
struct ParseContext
{
    DeclarationGroup& Target;
    Declaration* Current = nullptr; ///< The declaration whose attributes are being read.
    // Ids of the whole document, across its groups; each LoadXml starts with an empty set.
    std::set<PooledName> Ids;
};

DeclarationGroup* GetGroup(const XmlElementFrame& frame)
{
    return static_cast<DeclarationGroup*>(frame.User);
}

void OnDeclarationElement(void* user, XmlElementFrame* frames, int index)
{
    auto& context = *static_cast<ParseContext*>(user);
    XmlElementFrame& frame = frames[index];
    // Otherwise the attributes of an ignored element would go to the font before it.
    context.Current = nullptr;
    // The outermost element stands for the target group, whatever its name.
    frame.User = index == 0 ? &context.Target : nullptr;

    DeclarationGroup* parent = index > 0 ? GetGroup(frames[index - 1]) : nullptr;
    if (!parent)
        return;
    if (EqualsNoCase(frame.GetName(), "group"))
    {
        // The frames below keep pointers to this group, which a std::list leaves valid when
        // siblings are added.
        frame.User = &parent->Groups.emplace_back();
    }
    else if (EqualsNoCase(frame.GetName(), "font"))
    {
        // This pointer into the vector holds only until the next font is added, which is after
        // this one's attributes are done.
        context.Current = &parent->Declarations.emplace_back();
        context.Current->GroupName = parent->Name;
    }
}

void OnDeclarationAttribute(void* user, XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value, bool /*utf8*/)
{
    DeclarationGroup* group = GetGroup(frames[index]);
    if (Declaration* declaration = static_cast<ParseContext*>(user)->Current)
        declaration->ParseAttribute(name.GetView(), value.GetView());
    else if (group && MatchesKeyword(name.GetView(), "id"))
        group->Name = PooledName(value.GetView());
    else if (group && MatchesKeyword(name.GetView(), "flags"))
        group->Flags = ParseDeclarationFlags(value.GetView());
}

void OnDeclarationAttributesDone(void* user, XmlElementFrame* frames, int index)
{
    auto& context = *static_cast<ParseContext*>(user);
    Declaration* declaration = context.Current;
    if (!declaration)
        return;

    declaration->OnParsed();
    if (!context.Ids.insert(declaration->Id).second)
    {
        LogWarning("resdecl", "Resource declaration \"%s\" already loaded.", declaration->Id.GetText());
        // The duplicate is still the last entry. The parent group can't be null, since Current is
        // set only under a group.
        GetGroup(frames[index - 1])->Declarations.pop_back();
    }
}

} // namespace

void DeclarationGroup::LoadFile(std::string_view path, std::string_view groupName)
{
    if (const CFileBlock file = CFileSystem::Instance().Read(path))
        LoadXml(file.GetText(), groupName);
}

void DeclarationGroup::LoadXml(std::string_view document, std::string_view groupName)
{
    DeclarationGroup* target = groupName.empty() ? this : FindGroup(groupName);
    if (!target)
        target = &Groups.emplace_back();

    ParseContext context{*target, nullptr, {}};
    if (!ParseXml(document.data(), document.size(), &context, OnDeclarationElement, OnDeclarationAttribute,
                  OnDeclarationAttributesDone, nullptr, nullptr))
        LogError("resdecl", "Resource declarations are damaged; the rest of the file is skipped.");
    // Set after parsing, so that groupName wins over an id on the outermost element.
    if (!groupName.empty())
        target->Name = PooledName(groupName);
}

DeclarationGroup* DeclarationGroup::FindGroup(std::string_view name, bool recursive)
{
    // The whole level is checked before any descent.
    for (DeclarationGroup& group : Groups)
        if (group.Name == name)
            return &group;
    if (!recursive)
        return nullptr;
    for (DeclarationGroup& group : Groups)
        if (DeclarationGroup* found = group.FindGroup(name, true))
            return found;
    return nullptr;
}

int ParseDeclarationFlags(std::string_view /*text*/)
{
    return 0;
}

} // namespace nf::core
