#pragma once

#include <string_view>

namespace nf::core
{

/// Compresses a file into a gzip file.
bool GzipFile(std::u16string_view source, std::u16string_view target);

/// Expands a gzip file; false also when it is damaged or cut short.
bool GunzipFile(std::u16string_view source, std::u16string_view target);

} // namespace nf::core
