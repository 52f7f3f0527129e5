/*
 * Keeps a source text and its expansion together, running the source through the string table each
 * time it is set or updated.
 */
#include "engine/graphics/LocalizedString.h"

#include "engine/graphics/StringTable.h"

namespace nf::graphics
{

CLocalizedString CLocalizedString::FromText(std::u16string_view source)
{
    CLocalizedString result;
    result.SetSource(source);
    return result;
}

void CLocalizedString::SetSource(std::u16string_view source)
{
    m_Source = source;
    Update();
}

void CLocalizedString::Update()
{
    m_Text = CStringTable::Instance().Expand(m_Source);
}

} // namespace nf::graphics
