#include "fuzz/support/FuzzTarget.h"
#include "quest/QuestScriptDescription.h"
#include "tests/support/quest/ScriptVisit.h"
#include "tests/support/quest/TestScripts.h"

namespace nf::fuzz
{
namespace
{

/// "properties/quest_script.bindump": an image that passes the check must be read by the views without leaving its
/// records.
class CQuestScriptTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds = {{"small.bin", test::WriteScriptImage(test::MakeSmallScriptImage()).Bytes}};
        seeds["sample.bin"] = qe::CQuestScriptDescription::CompileFile(NF_SAMPLE_QUEST);
        return seeds;
    }

    /// Every record is a multiple of 4 bytes.
    size_t GetRepairedSize(size_t size) const override { return size / 4 * 4; }

    void Repair(std::span<uint8_t> file) override
    {
        if (file.size() >= sizeof(qe::kScriptMagic))
            StoreLE(file.data(), qe::kScriptMagic);
    }

    void Run(ByteSpan file) override
    {
        const std::optional<std::string> fault = qe::FindScriptImageFault(file);
        NoteOutcome(fault ? "refused" : "taken");
        if (!fault)
            test::VisitScriptImage(file);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestScriptTarget>();
}

} // namespace nf::fuzz
