/*
 * Turns each input into a settings tree, compiles that into a script image and holds the image to
 * the check that a stored one must pass. An empty image counts as a refusal by the compiler and
 * ends the run. Any other image is checked, and it is visited only when no fault was found.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "quest/QuestScriptDescription.h"
#include "tests/support/quest/ScriptVisit.h"
#include "tests/support/quest/TestScripts.h"

#include <fstream>

namespace nf::fuzz
{
namespace
{

/// The scripts of "properties/quest.xml" compiled into a script image, which must pass the check of a stored one.
class CScriptXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds = {{"small.xml", ToBytes(test::kSmallScriptXml)}};
        std::ifstream sample(NF_SAMPLE_QUEST, std::ios::binary);
        seeds["sample.xml"] = Bytes(std::istreambuf_iterator<char>(sample), {});
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        core::CSettings document;
        NoteOutcome(document.ParseXml(AsText(file)) ? "parsed" : "not parsed");
        // The result of the parse is only noted, so the compiler also gets the document after a
        // failed parse.
        const std::vector<uint8_t> image = qe::CQuestScriptDescription::Compile(document);
        if (image.empty())
        {
            NoteOutcome("refused by the compiler");
            return;
        }
        const std::optional<std::string> fault = qe::FindScriptImageFault(image);
        EXPECT_EQ(fault, std::nullopt) << "the compiled image does not pass the check";
        // EXPECT_EQ records a failure without returning, so this condition is what keeps the
        // visitor away from a faulty image.
        if (!fault)
            test::VisitScriptImage(image);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CScriptXmlTarget>();
}

} // namespace nf::fuzz
