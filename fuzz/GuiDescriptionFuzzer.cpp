/*
 * Builds a window from an arbitrary XML description, sends it mouse and keyboard input, lets time
 * pass and draws it. The seeds hold one description for each sample widget. The window system is
 * kept between inputs, so each run closes what it has shown.
 */
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gui.h"

namespace nf::fuzz
{
namespace
{

/// The XML description of a window and its templates: building, laying out, clicking and drawing it.
class CGuiDescriptionTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        for (const auto& [name, element] : GetSampleWidgets())
            seeds[name + ".xml"] = ToBytes(MakeGuiDescription(element));
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        core::CSettings description;
        if (!description.ParseXml(AsText(file)))
            return;
        m_Gui.Show(description);

        gui::CWindowManager& input = m_Gui.GetWindowManager();
        // At each point the move comes before the press and release, which together make a full
        // click; a wheel step and a character follow.
        for (const Point point : {Point(10, 10), Point(50, 15), Point(10, 45)})
        {
            input.OnMouseMove(point, 0);
            input.OnMouseDown(point, gui::MouseButton::Left, 0);
            input.OnMouseUp(point, gui::MouseButton::Left, 0);
            input.OnMouseWheel(point, -1, 0);
            input.OnChar(u'x', 0, 0);
        }
        m_Gui.Advance(1);
        m_Gui.Draw();
        // Must be reached once Show has been called, or the window would still be open for the
        // next input.
        m_Gui.Close();
    }

private:
    CGuiUser m_Gui;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CGuiDescriptionTarget>();
}

} // namespace nf::fuzz
