#pragma once

#include "engine/core/Color.h"
#include "engine/core/PooledName.h"

#include <string>
#include <string_view>

namespace nf::core
{

/// Names a resource and says where its data lies, before anything is loaded.
struct Declaration
{
    virtual ~Declaration() = default;

    /// Takes one attribute of the declaration's element.
    virtual void ParseAttribute(std::string_view name, std::string_view value) = 0;
    /// Called after the last attribute, before the id is registered.
    virtual void OnParsed() = 0;

    PooledName Id;
    PooledName GroupName;
};

/// Declares a bitmap font: the image that holds its glyphs, its properties file and its colour.
struct FontDeclaration final : Declaration
{
    void ParseAttribute(std::string_view name, std::string_view value) override;
    void OnParsed() override {}

    /// The declaring group takes no part in the comparison.
    bool operator==(const FontDeclaration& other) const;

    PooledName Image;
    std::string File;
    nf::Color Color;
};

} // namespace nf::core
