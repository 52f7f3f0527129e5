/*
 * Parses any text as settings, compiles the result into a quest image, and visits that image once
 * the checker finds no fault in it.
 */
#include "fuzz/support/FuzzTarget.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestImage.h"
#include "tests/support/quest/QuestVisit.h"
#include "tests/support/quest/TestQuests.h"

#include <fstream>

namespace nf::fuzz
{
namespace
{

/// "properties/quest.xml" compiled into a quest image, which must pass the check of a stored one.
class CQuestXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds = {{"small.xml", ToBytes(test::kSmallQuestXml)}};
        std::ifstream sample(NF_SAMPLE_QUEST, std::ios::binary);
        // If the sample cannot be opened, this seed is simply empty.
        seeds["sample.xml"] = Bytes(std::istreambuf_iterator<char>(sample), {});
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        core::CSettings document;
        // A failed parse is only noted: the compiler must still produce a valid image from
        // whatever the document then holds.
        NoteOutcome(document.ParseXml(AsText(file)) ? "parsed" : "not parsed");
        const std::vector<uint8_t> image = qe::CompileQuest(document);
        const std::optional<std::string> fault = qe::FindQuestImageFault(image);
        EXPECT_EQ(fault, std::nullopt) << "the compiled image does not pass the check";
        if (!fault)
            test::VisitQuestImage(image);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestXmlTarget>();
}

} // namespace nf::fuzz
