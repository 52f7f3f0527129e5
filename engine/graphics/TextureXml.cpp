/*
 * Turns the XML text of the texture declarations into plain lists of surfaces, groups and images
 * in a single pass. The parser calls back at each element's start, attributes and end; the reader
 * classifies the element, appends an entry and remembers it as the one that takes attributes.
 * SetAttribute then converts the text for that kind of entry and ignores names it does not know.
 * Groups can nest, so the innermost open one is tracked by index and becomes the parent of new
 * groups and the group of new images.
 */
#include "engine/graphics/TextureXml.h"

#include "engine/core/AsciiText.h"
#include "engine/core/NumberText.h"
#include "engine/core/XmlReader.h"

namespace nf::graphics
{
namespace
{

using core::XmlElementFrame;

// The first match wins, so the order decides between names with a common start: "backward" alone
// gives the backward loop, not the ping-pong.
constexpr std::pair<std::string_view, AnimationType> kAnimationNames[] = {
    {"once", AnimationType::Once},
    {"loop", AnimationType::Loop},
    {"pingpong", AnimationType::PingPong},
    {"backward loop", AnimationType::BackwardLoop},
    {"backward pingpong", AnimationType::BackwardPingPong},
};

/// The start of a name is enough, in any case.
std::optional<AnimationType> ParseAnimationType(std::string_view text)
{
    for (const auto& [name, type] : kAnimationNames)
    {
        if (MatchesKeyword(text, name))
            return type;
    }
    return std::nullopt;
}

/// Numbers between commas and blanks, up to the first negative one: that ends a stored list too.
std::vector<int> ParseList(std::string_view text)
{
    // Any run of separators counts as one, so "0, 1,,2 -1 5" gives 0, 1 and 2: the -1 ends the
    // list and the 5 is not read. Empty text gives an empty list.
    constexpr std::string_view kSeparators = ", \t\r\n";

    std::vector<int> numbers;
    for (size_t start = text.find_first_not_of(kSeparators); start != text.npos;)
    {
        // After the last number this is npos; substr then stops at the end of the text, and the
        // next search gives npos, which ends the loop.
        const size_t end = text.find_first_of(kSeparators, start);
        const int number = TextToInt(text.substr(start, end - start));
        if (number < 0)
            break;
        numbers.push_back(number);
        start = text.find_first_not_of(kSeparators, end);
    }
    return numbers;
}

void SetAttribute(TextureXml::Surface& surface, std::string_view name, std::string_view value)
{
    if (name == "path")
        surface.Path = value;
    else if (name == "width")
        surface.Width = static_cast<uint16_t>(TextToInt(value));
    else if (name == "height")
        surface.Height = static_cast<uint16_t>(TextToInt(value));
}

void SetAttribute(TextureXml::Group& group, std::string_view name, std::string_view value)
{
    // The flag is searched for inside the value, so it may stand among other words.
    if (name == "id")
        group.Id = value;
    else if (name == "flags")
        group.LoadOnDemand = value.find("load_on_demand") != value.npos;
}

// An animation name that is not recognised leaves the type as it was, None for a new image.
void SetAttribute(TextureXml::Image& image, std::string_view name, std::string_view value)
{
    if (name == "id")
        image.Id = value;
    else if (name == "path")
        image.Path = value;
    else if (name == "anim_type")
        image.Animation = ParseAnimationType(value).value_or(image.Animation);
    else if (name == "cols")
        image.Columns = static_cast<uint8_t>(TextToInt(value));
    else if (name == "rows")
        image.Rows = static_cast<uint8_t>(TextToInt(value));
    else if (name == "frame_map")
        image.FrameMap = ParseList(value);
    else if (name == "frame_delay")
        image.Delays = ParseList(value);
}

void SetAttribute(ShortRect& part, std::string_view name, std::string_view value)
{
    const auto number = static_cast<int16_t>(TextToInt(value));
    if (name == "rect_x")
        part.X = number;
    else if (name == "rect_y")
        part.Y = number;
    else if (name == "rect_w")
        part.Width = number;
    else if (name == "rect_h")
        part.Height = number;
}

/// Collects the declarations while the XML reader walks the document.
class CTextureXmlReader
{
public:
    // Good for one document only, because the result is moved out of the reader. The lambdas
    // capture nothing, so the reader itself travels through the parser as the `self` pointer.
    std::optional<TextureXml> Read(std::string_view xml)
    {
        const auto onStart = [](void* self, XmlElementFrame* frames, int index) {
            static_cast<CTextureXmlReader*>(self)->Open(Classify(frames, index));
        };
        const auto onAttribute = [](void* self, XmlElementFrame*, int, core::XmlSpan name, core::XmlSpan value, bool) {
            // A character reference can stand for a NUL, which no stored name may hold.
            const std::string_view text = value.GetView().substr(0, value.GetView().find('\0'));
            static_cast<CTextureXmlReader*>(self)->OnAttribute(name.GetView(), text);
        };
        const auto onEnd = [](void* self, XmlElementFrame* frames, int index) {
            static_cast<CTextureXmlReader*>(self)->Close(Classify(frames, index));
        };
        // When parsing fails, entries collected up to that point are dropped with the reader, and
        // the caller gets no partial result.
        if (!core::ParseXml(xml.data(), xml.size(), this, onStart, onAttribute, nullptr, onEnd, nullptr))
            return std::nullopt;
        return std::move(m_Declared);
    }

private:
    enum class Element
    {
        Other,
        Surface,
        Group,
        Image,
        Part,
    };

    // Start and end of an element both come through here and must get the same answer, or Close
    // would not undo what Open did. The root has index 0, so a surface counts only as root,
    // "surfaces", "surface"; groups and images count at any depth.
    static Element Classify(const XmlElementFrame* frames, int index)
    {
        constexpr int kSurfaceDepth = 2;

        const std::string_view name = frames[index].GetName();
        const std::string_view parent = index > 0 ? frames[index - 1].GetName() : std::string_view();
        if (name == "surface" && parent == "surfaces" && index == kSurfaceDepth)
            return Element::Surface;
        if (name == "part" && parent == "image")
            return Element::Part;
        if (name == "group")
            return Element::Group;
        return name == "image" ? Element::Image : Element::Other;
    }

    void Open(Element element)
    {
        switch (element)
        {
        case Element::Surface:
            m_Surface = &m_Declared.Surfaces.emplace_back();
            break;
        case Element::Group:
            m_Group = &m_Declared.Groups.emplace_back();
            // The parent is taken before the innermost group moves on, or the group would become
            // its own parent. With B inside A, A is 0 and B is 1 with parent 0; when B closes, the
            // innermost group is 0 again, and a following image belongs to A.
            m_Group->Parent = m_InnermostGroup;
            m_InnermostGroup = m_Declared.Groups.size() - 1;
            break;
        case Element::Image:
            // Attributes go to a part before an image, so a part that is still open must be
            // forgotten or it would take the new image's attributes.
            m_Part = nullptr;
            m_Image = &m_Declared.Images.emplace_back();
            m_Image->Group = m_InnermostGroup;
            break;
        case Element::Part:
            // An image nested in another clears m_Image when it closes. A part that follows in the
            // outer image then has nowhere to go, and its attributes must not reach an earlier
            // part.
            m_Part = m_Image ? &m_Image->Parts.emplace_back() : nullptr;
            break;
        case Element::Other:
            break;
        }
    }

    void Close(Element element)
    {
        switch (element)
        {
        case Element::Surface:
            m_Surface = nullptr;
            break;
        case Element::Group:
            m_Group = nullptr;
            if (m_InnermostGroup)
                m_InnermostGroup = m_Declared.Groups[*m_InnermostGroup].Parent;
            break;
        case Element::Image:
            m_Image = nullptr;
            break;
        case Element::Part:
            m_Part = nullptr;
            break;
        case Element::Other:
            break;
        }
    }

    void OnAttribute(std::string_view name, std::string_view value)
    {
        // The order runs from the inner kind to the outer. A group stays current while an image
        // inside it opens, so testing the group first would give it the image's id.
        if (m_Surface)
            SetAttribute(*m_Surface, name, value);
        else if (m_Part)
            SetAttribute(*m_Part, name, value);
        else if (m_Image)
            SetAttribute(*m_Image, name, value);
        else if (m_Group)
            SetAttribute(*m_Group, name, value);
    }

    TextureXml m_Declared;
    // An index, not a pointer, because it must outlast the growth of Groups, which may move the
    // entries.
    std::optional<size_t> m_InnermostGroup;

    // What takes attributes now: each is null or the latest of its kind.
    TextureXml::Surface* m_Surface = nullptr;
    // Points into the Parts of the current image.
    ShortRect* m_Part = nullptr;
    TextureXml::Image* m_Image = nullptr;
    TextureXml::Group* m_Group = nullptr;
};

} // namespace

std::optional<TextureXml> ReadTextureXml(std::string_view xml)
{
    return CTextureXmlReader().Read(xml);
}

} // namespace nf::graphics
