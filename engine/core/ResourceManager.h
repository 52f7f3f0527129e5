#pragma once

#include "engine/core/DeclarationGroup.h"
#include "engine/core/PooledName.h"

#include <map>

namespace nf::core
{

/// Builds one resource for each declaration of a tree and keeps it under the declaration's id, at a fixed address.
template <typename Resource, typename ResourceDeclaration>
class CResourceManager
{
public:
    virtual ~CResourceManager() = default;

    /// Loads the sub-groups, then the group's own declarations; a later one replaces an earlier one of the same id.
    /// `counter` is raised for every declaration, whether it loads or not.
    virtual void LoadGroup(const DeclarationGroup* group, int* counter = nullptr)
    {
        for (const DeclarationGroup& child : group->Groups)
            LoadGroup(&child, counter);
        LoadDeclarations(*group, counter);
    }

    /// Loads the tree again. A resource that exists is rebuilt where it is, and left alone when that fails.
    virtual void ReloadGroup(const DeclarationGroup* group, bool force = false, int* counter = nullptr)
    {
        for (const DeclarationGroup& child : group->Groups)
            ReloadGroup(&child, force, counter);
        LoadDeclarations(*group, counter);
    }

    virtual bool LoadResource(const ResourceDeclaration* declaration, Resource* resource) = 0;
    virtual bool ReloadResource(const ResourceDeclaration* declaration, Resource* resource) = 0;

protected:
    Resource* FindResource(PooledName id)
    {
        const auto found = m_Resources.find(id);
        return found != m_Resources.end() ? &found->second : nullptr;
    }

private:
    void LoadDeclarations(const DeclarationGroup& group, int* counter)
    {
        for (const ResourceDeclaration& declaration : group.Declarations)
        {
            if (Resource resource; LoadResource(&declaration, &resource))
                m_Resources.insert_or_assign(declaration.Id, std::move(resource));
            if (counter)
                ++*counter;
        }
    }

    std::map<PooledName, Resource> m_Resources;
};

} // namespace nf::core
