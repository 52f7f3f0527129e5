#pragma once

#include "engine/gui/Widget.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace nf::gui
{

/// Makes objects by the name of their kind, which is case-sensitive. There is one factory for each product.
template <typename Product>
class CNamedFactory
{
public:
    using ProductPtr = boost::intrusive_ptr<Product>;
    using Creator = std::function<ProductPtr()>;

    static CNamedFactory& Instance();

    /// False, changing nothing, when the name is taken.
    bool Register(std::string_view kind, Creator creator);
    bool Has(std::string_view kind) const;
    /// Ends the program when the kind is not registered: ask `Has` first.
    ProductPtr Create(std::string_view kind) const;

private:
    std::map<std::string, Creator, std::less<>> m_Creators;
};

extern template class CNamedFactory<CWidget>;
extern template class CNamedFactory<CWidgetEffect>;

/// The widget kinds, by the element names that GUI files use.
using CWidgetFactory = CNamedFactory<CWidget>;
/// The effects that a window template can name in "show_effect" and "hide_effect".
using CWindowEffectFactory = CNamedFactory<CWidgetEffect>;

/// Registers the engine's widget kinds; call it before a window is loaded.
void RegisterWidgetCreators();

} // namespace nf::gui
