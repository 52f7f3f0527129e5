/*
 * Loads numbered texts into one byte image, finds them by binary search and replaces "$"
 * references in other texts. Load tries the binary files first and falls back on XML, whose
 * records are sorted and built into an image of the same layout, so lookups deal with a single
 * form. m_Image is a view into either m_File or m_OwnedImage, and pointers to its texts last only
 * until Release. IsValidImage has to pass before an image is taken, because the functions that
 * read entries make no checks of their own.
 */
#include "engine/graphics/StringTable.h"

#include "engine/core/AsciiText.h"
#include "engine/core/Bytes.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <utility>

// A table image is a u32 magic, a u32 count, that many entries sorted by id, and the NUL-terminated texts.

namespace nf::graphics
{
namespace
{

// Read directly from the image's bytes, so the order and size of the fields are part of the file
// format.
struct ImageEntry
{
    int32_t Id;
    // In bytes from the start of the image.
    uint32_t TextOffset;
};

constexpr size_t kHeaderSize = 2 * sizeof(uint32_t);
constexpr size_t kMaxXmlTextLength = 16381;
// An XML string whose id really is -1 is skipped as if it had none.
constexpr int32_t kNoId = -1;

uint32_t GetEntryCount(ByteSpan image)
{
    // With no table loaded the count is 0, so lookups end without touching the image.
    return image.empty() ? 0 : LoadLE<uint32_t>(&image[sizeof(uint32_t)]);
}

size_t GetEntryOffset(size_t index)
{
    return kHeaderSize + index * sizeof(ImageEntry);
}

ImageEntry GetEntry(ByteSpan image, size_t index)
{
    return LoadLE<ImageEntry>(&image[GetEntryOffset(index)]);
}

const char16_t* GetEntryText(ByteSpan image, ImageEntry entry)
{
    // Needs an even address. AdoptFile and LoadImage see to the start of the image, IsValidImage
    // to the offset.
    return reinterpret_cast<const char16_t*>(&image[entry.TextOffset]);
}

/// The offset just past the image's last NUL: every text that starts before it is terminated.
size_t FindEndOfTexts(ByteSpan image)
{
    // An odd last byte is left out. The result is 0 when there is no NUL at all, and then no entry
    // passes.
    size_t end = image.size() - image.size() % sizeof(char16_t);
    while (end > 0 && LoadLE<char16_t>(&image[end - sizeof(char16_t)]) != 0)
        end -= sizeof(char16_t);
    return end;
}

bool IsValidImage(ByteSpan image, uint32_t magic)
{
    if (image.size() < kHeaderSize || LoadLE<uint32_t>(image.data()) != magic)
        return false;
    const size_t count = GetEntryCount(image);
    const size_t textsStart = GetEntryOffset(count);
    // The entries must lie inside the image before the loop reads them; two of them end at byte 8
    // + 2 * 8 = 24.
    if (textsStart > image.size())
        return false;

    const size_t textsEnd = FindEndOfTexts(image);
    int32_t previousId = INT32_MIN;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [id, offset] = GetEntry(image, i);
        // Ids may repeat but not fall, since FindString halves the range by id. A text has to
        // start behind the entries, before the last NUL and at an even offset.
        if (id < previousId || offset < textsStart || offset >= textsEnd || offset % sizeof(char16_t) != 0)
            return false;
        previousId = id;
    }
    return true;
}

struct TextRecord
{
    int32_t Id;
    std::u16string Text;
};

/// The image of records sorted by id, with every UTF-16 unit stored as one `Unit`.
template <typename Unit>
std::vector<uint8_t> BuildImage(uint32_t magic, const std::vector<TextRecord>& records)
{
    CByteWriter image;
    image.Write(magic);
    image.Write(static_cast<uint32_t>(records.size()));
    // Reserves the entries, which are patched once the position of each text is known. For "ab"
    // and "c" in 16-bit units the texts start at 24 and 30.
    image.WriteZeros(records.size() * sizeof(ImageEntry));
    for (size_t i = 0; i < records.size(); ++i)
    {
        image.Patch(GetEntryOffset(i), ImageEntry{records[i].Id, static_cast<uint32_t>(image.GetSize())});
        for (const Unit unit : records[i].Text)
            image.Write(unit);
        image.Write(Unit());
    }
    return image.TakeBytes();
}

struct XmlContext
{
    int32_t PendingId = kNoId;
    std::vector<TextRecord> Records;
};

void OnAttribute(void* user, core::XmlElementFrame*, int, core::XmlSpan name, core::XmlSpan value, bool /*utf8*/)
{
    if (MatchesKeyword(name.GetView(), "id"))
        static_cast<XmlContext*>(user)->PendingId = TextToInt(value.GetView());
}

void OnText(void* user, core::XmlElementFrame* frames, int index, bool /*utf8*/)
{
    auto& context = *static_cast<XmlContext*>(user);
    // Taking the id clears it, so one id yields at most one record and text without an id is
    // ignored.
    const int32_t id = std::exchange(context.PendingId, kNoId);
    if (id == kNoId)
        return;

    std::u16string text = core::Utf8ToWide(frames[index].GetText());
    if (text.size() <= kMaxXmlTextLength)
        context.Records.push_back({id, std::move(text)});
    else
        core::LogError("StringTable", "String %i is longer than %zu characters", id, kMaxXmlTextLength);
}

struct Reference
{
    int32_t Id = 0;
    bool IsTooLarge = false;
};

/// Takes the digits that follow a "$" off the front of the text.
Reference TakeReference(std::u16string_view& text)
{
    Reference reference;
    for (; !text.empty() && text.front() >= u'0' && text.front() <= u'9'; text.remove_prefix(1))
    {
        const int digit = text.front() - u'0';
        // Tests before multiplying, so Id cannot overflow. After 214748364 a 7 still fits, but an
        // 8 does not. Further digits are then consumed without changing Id.
        reference.IsTooLarge = reference.IsTooLarge || reference.Id > (INT32_MAX - digit) / 10;
        if (!reference.IsTooLarge)
            reference.Id = reference.Id * 10 + digit;
    }
    return reference;
}

} // namespace

CStringTable& CStringTable::Instance()
{
    // Never deleted, so the table can still be used while other static objects are being
    // destroyed.
    static CStringTable* const table = new CStringTable;
    return *table;
}

void CStringTable::Load()
{
    Release();
    if (LoadBinaryFile())
        return;
    if (const core::CFileBlock file = core::CFileSystem::Instance().Read("properties/strings.xml"))
        LoadXml(file.GetText());
    else
        core::LogError("StringTable", "Failed to load StringTable data");
}

bool CStringTable::LoadBinaryFile()
{
    uint32_t magic = kBindumpMagic;
    core::CFileBlock file = core::CFileSystem::Instance().Read("properties/strings.bindump");
    if (!file)
    {
        // Each file name has its own magic, and the second file is tried only when the first
        // cannot be read. One that is read but rejected sends Load on to the XML.
        magic = kUtf16Magic;
        file = core::CFileSystem::Instance().Read("properties/strings.xml.bin_utf16le");
    }
    if (!file)
        return false;
    if (AdoptFile(std::move(file), magic))
        return true;
    core::ShowMessageBox("Error", "strings.bindump is corrupted or contains wrong encoding.");
    return false;
}

bool CStringTable::AdoptFile(core::CFileBlock file, uint32_t magic)
{
    // Texts are handed out in place, which takes an even address; a pack does not promise one.
    const ByteSpan image = file.GetBytes();
    // At an odd address the bytes are copied into m_OwnedImage, whose elements are aligned for
    // char16_t.
    if (reinterpret_cast<uintptr_t>(image.data()) % alignof(char16_t) != 0)
        return LoadImage(image, magic);

    if (!IsValidImage(image, magic))
        return false;
    m_Image = image;
    // The block must be kept for as long as m_Image points to its bytes.
    m_File = std::move(file);
    return true;
}

bool CStringTable::LoadImage(std::span<const uint8_t> image, uint32_t magic)
{
    // The old table goes before the new image is checked, so a rejected image leaves the table
    // empty.
    Release();
    if (!IsValidImage(image, magic))
        return false;
    // Rounds up to whole units: 25 bytes take 13 units, while m_Image keeps the size of 25.
    m_OwnedImage.resize((image.size() + 1) / sizeof(char16_t));
    std::memcpy(m_OwnedImage.data(), image.data(), image.size());
    m_Image = {reinterpret_cast<const uint8_t*>(m_OwnedImage.data()), image.size()};
    return true;
}

void CStringTable::LoadXml(std::string_view document)
{
    XmlContext context;
    // Records read before the damage are still sorted and loaded.
    if (!core::ParseXml(document.data(), document.size(), &context, nullptr, OnAttribute, nullptr, nullptr, OnText))
        core::LogError("StringTable", "The string table is damaged; the rest of the file is skipped.");
    std::stable_sort(context.Records.begin(), context.Records.end(),
                     [](const TextRecord& a, const TextRecord& b) { return a.Id < b.Id; });
    LoadImage(BuildImage<char16_t>(kUtf16Magic, context.Records), kUtf16Magic);
}

void CStringTable::Release()
{
    m_Image = {};
    m_File.Reset();
    // Assigning a new vector gives the memory back, which clear() need not do.
    m_OwnedImage = std::vector<char16_t>();
}

bool CStringTable::Export() const
{
    if (m_Image.empty())
        return false;

    std::vector<TextRecord> records;
    for (size_t i = 0; i < GetEntryCount(m_Image); ++i)
    {
        const ImageEntry entry = GetEntry(m_Image, i);
        records.push_back({entry.Id, GetEntryText(m_Image, entry)});
    }
    // A table that came from "strings.bindump" needs the magic of its new name, or it would not load again.
    std::vector<uint8_t> utf16(m_Image.begin(), m_Image.end());
    StoreLE(utf16.data(), kUtf16Magic);
    // The second file is written only if the first was saved.
    return core::SaveFileW(u"strings.xml.bin_utf16le", utf16) &&
           core::SaveFileW(u"strings.xml.bin_utf32le", BuildImage<char32_t>(kUtf32Magic, records));
}

const char16_t* CStringTable::GetString(int32_t id) const
{
    const char16_t* text = FindString(id);
    return text ? text : FormatNotFound(id);
}

const char16_t* CStringTable::FindString(int32_t id) const
{
    // The id can only lie in entries from low up to, but not including, high; the search ends when
    // that range is empty.
    size_t low = 0;
    size_t high = GetEntryCount(m_Image);
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const ImageEntry entry = GetEntry(m_Image, middle);
        if (entry.Id == id)
            return GetEntryText(m_Image, entry);
        if (id < entry.Id)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

// Every call overwrites the same buffer, so a caller has to use or copy the notice before the next
// missing id.
const char16_t* CStringTable::FormatNotFound(int32_t id) const
{
    const std::string notice = "! string " + std::to_string(id) + " is not found !";
    *std::copy(notice.begin(), notice.end(), m_NotFoundText.begin()) = u'\0';
    return m_NotFoundText.data();
}

std::u16string CStringTable::Expand(std::u16string_view text) const
{
    std::u16string result;
    // Only the rest of the input is searched, so a "$" inside an inserted text is not expanded. If
    // string 12 is "x", "a$12b$$" becomes "axb$".
    for (size_t dollar = text.find(u'$'); dollar != text.npos; dollar = text.find(u'$'))
    {
        result += text.substr(0, dollar);
        text.remove_prefix(dollar + 1);
        if (text.starts_with(u'$'))
        {
            result += u'$';
            text.remove_prefix(1);
        }
        else
        {
            // A "$" without digits gives id 0 and so refers to string 0.
            const Reference reference = TakeReference(text);
            result += reference.IsTooLarge ? FormatNotFound(reference.Id) : GetString(reference.Id);
        }
    }
    result += text;
    return result;
}

std::u16string CStringTable::ExpandNarrow(std::string_view text) const
{
    return Expand(core::AnsiToWide(text));
}

std::u16string CStringTable::ExpandCString(const char* text) const
{
    // A string_view must not be made from a null pointer, so null becomes an empty text here.
    return text ? ExpandNarrow(text) : std::u16string();
}

} // namespace nf::graphics
