#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "game/play/NavigationArrows.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/quest/QuestRunner.h"

#include <memory>

namespace nf::fuzz
{
namespace
{

/// The pier leads to the hall by its door and to the isle by its boat; both lead back.
constexpr std::string_view kQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
  <scene id="pier" guid="P" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="hall" guid="H" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="isle" guid="I" flags="4" size="512 512" work_area="0 0 512 512"/>
</level></Structure>
<scene_content guid="P"><objects>
  <area id="door" guid="d"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
  <area id="boat" guid="b"><point offset="100 0"/><point offset="110 0"/><point offset="100 10"/></area>
</objects><scripts>
  <scene_block guid="1" id="to_hall" object="door" scene="hall"/>
  <scene_block guid="2" id="to_isle" object="boat" scene="isle"/>
</scripts></scene_content>
<scene_content guid="H"><objects>
  <area id="exit" guid="x"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
</objects><scripts><scene_block guid="3" id="back" object="exit" scene="pier"/></scripts></scene_content>
<scene_content guid="I"><objects>
  <area id="shore" guid="s"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
</objects><scripts><scene_block guid="4" id="home" object="shore" scene="pier"/></scripts></scene_content>
</quest>
)";

constexpr std::string_view kArrowsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<arrows>
  <level id="harbour">
    <scene id="pier">
      <arrow crossscene_id="hall" pos="100 200" angle="90"/>
      <arrow crossscene_id="isle" pos="700 300" angle="-90"/>
    </scene>
    <scene id="hall"><arrow crossscene_id="pier" pos="10" angle="360"/></scene>
    <scene id="nowhere"><arrow crossscene_id="reef" pos="1 2" angle="45"/></scene>
  </level>
</arrows>
)";

/// A navigation-arrows document: any input either fails to parse, or its table serves every scene of the level
/// through hovers and fades.
class CNavigationArrowsTarget final : public CFuzzTarget
{
public:
    CNavigationArrowsTarget()
    {
        m_Runner = std::make_unique<test::CQuestRunner>(kQuestXml);
        m_Runner->Start();
        m_Runner->Frame();
    }

    Seeds MakeSeeds() override
    {
        Seeds seeds;
        seeds["harbour.xml"] = ToBytes(kArrowsXml);
        seeds["other_level.xml"] = ToBytes(R"(<?xml version="1.0"?><arrows><level id="x"/></arrows>)");
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        core::CSettings document;
        const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
        const core::CSettingsGroup* root = document.ParseXml(text) ? document.FindFirstChild() : nullptr;
        NoteOutcome(root ? "parsed" : "refused");
        if (!root)
            return;
        game::CNavigationArrows arrows;
        qe::CLevel& level = m_Runner->GetLevel();
        arrows.LoadForLevel(level, *root);
        for (uint32_t index = 0; index < level.GetSceneCount(); ++index)
        {
            qe::CScene* scene = level.GetScene(index);
            arrows.OnSceneOpened(scene);
            for (const nf::Point point : {nf::Point{2, 2}, nf::Point{102, 2}, nf::Point{600, 600}})
            {
                scene->OnMouseMove(point, "");
                arrows.OnMouseMove(scene, point);
                m_Runner->Frame(16);
                arrows.Update();
            }
            for (const game::CNavigationArrows::Arrow& arrow : arrows.GetCurrentArrows())
                Touch(ByteSpan(reinterpret_cast<const uint8_t*>(&arrow), sizeof(arrow)));
        }
        arrows.Clear();
    }

private:
    std::unique_ptr<test::CQuestRunner> m_Runner;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CNavigationArrowsTarget>();
}

} // namespace nf::fuzz
