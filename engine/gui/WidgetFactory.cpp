/*
 * Keeps a map from kind names to creator functions, one instance per product type, and calls the
 * matching function for each request.
 */
#include "engine/gui/WidgetFactory.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace nf::gui
{

template <typename Product>
CNamedFactory<Product>& CNamedFactory<Product>::Instance()
{
    // Never deleted, so it still exists while other static objects are destroyed.
    static auto* const instance = new CNamedFactory;
    return *instance;
}

template <typename Product>
bool CNamedFactory<Product>::Register(std::string_view kind, Creator creator)
{
    return m_Creators.emplace(kind, std::move(creator)).second;
}

template <typename Product>
bool CNamedFactory<Product>::Has(std::string_view kind) const
{
    return m_Creators.contains(kind);
}

template <typename Product>
typename CNamedFactory<Product>::ProductPtr CNamedFactory<Product>::Create(std::string_view kind) const
{
    const auto found = m_Creators.find(kind);
    if (found == m_Creators.end())
    {
        core::LogError("gui", "No creator is registered for \"%s\"", std::string(kind).c_str());
        std::abort();
    }
    return found->second();
}

// The member definitions are in this source file, so a new product needs a line here and one in
// the header.
template class CNamedFactory<CWidget>;
template class CNamedFactory<CWidgetEffect>;

} // namespace nf::gui
