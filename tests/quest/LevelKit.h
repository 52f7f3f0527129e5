/*
 * Turns objects described as plain C++ values into a CLevel, without XML or files. The free
 * functions fill in object and scene descriptions, which nest into one level description.
 * CLevelMaker writes that as the bytes of a quest image, reads level record 0 back from them and
 * initialises the level from that record. A test declares the maker before its levels, so that the
 * levels are destroyed first.
 */
#pragma once

#include "quest/Level.h"
#include "quest/QuestImage.h"
#include "tests/support/quest/QuestImageWriter.h"

#include <gtest/gtest.h>

#include <memory>

// Levels made from quests that a test writes itself, object by object.
namespace qe::test
{

using Object = nf::test::QuestImage::Object;
using SceneContent = nf::test::QuestImage::Scene;
using LevelContent = nf::test::QuestImage::Level;

inline Object MakeImage(const std::string& id, const std::string& image, nf::Vector2 position, nf::Vector2 size,
                        uint64_t guid = 0)
{
    Object object;
    object.Kind = nf::test::QuestImage::Image;
    object.Id = id;
    object.Guid = guid;
    object.Resource = image;
    object.Tint = nf::Color();
    object.Position = position;
    object.Size = size;
    return object;
}

inline Object MakeArea(const std::string& id, std::vector<nf::Vector2> points, uint64_t guid = 0)
{
    Object object;
    object.Kind = nf::test::QuestImage::Area;
    object.Id = id;
    object.Guid = guid;
    object.Points = std::move(points);
    return object;
}

inline Object MakeGroup(const std::string& id, std::vector<Object> children, uint64_t guid = 0)
{
    Object object;
    object.Kind = nf::test::QuestImage::Group;
    object.Id = id;
    object.Guid = guid;
    object.Children = std::move(children);
    return object;
}

// Takes the raw kind number, so a test can also make kinds that have no helper here; the payload
// fields keep their initial values.
inline Object MakeOfKind(uint16_t kind, const std::string& id, uint64_t guid = 0)
{
    Object object;
    object.Kind = kind;
    object.Id = id;
    object.Guid = guid;
    return object;
}

/// A scene of the screen's size.
inline SceneContent MakeScene(const std::string& id, std::vector<Object> objects, uint32_t flags = SceneStart,
                              uint64_t guid = 1)
{
    // The fields are filled by position, with the guid before the flags, while the parameters take
    // the flags first.
    return {id, guid, flags, nf::Point(1024, 768), nf::Rect(0, 0, 1024, 768), std::move(objects)};
}

/// Holds the image that its levels point into.
class CLevelMaker
{
public:
    /// The level's image stays alive as long as the maker.
    std::unique_ptr<CLevel> Make(LevelContent content, CSavableState* savableState = nullptr)
    {
        nf::test::QuestImage quest;
        quest.Levels.push_back(std::move(content));
        m_Images.push_back(std::make_unique<std::vector<uint8_t>>(nf::test::WriteQuestImage(quest).Bytes));
        const std::optional<QuestLevelView> record = QuestLevels(*m_Images.back()).Get(0);
        EXPECT_TRUE(record.has_value());
        auto level = std::make_unique<CLevel>(savableState);
        // A failed EXPECT does not leave the function, so an empty record must not be
        // dereferenced; the caller then gets a level without Init.
        if (record)
            level->Init(*record, nullptr, savableState);
        return level;
    }

    /// A level of one start scene "S" with these objects.
    std::unique_ptr<CLevel> MakeScene(std::vector<Object> objects)
    {
        // The test:: prefix is needed because the member MakeScene hides the free function of that
        // name inside the class.
        return Make({"level", {test::MakeScene("S", std::move(objects))}});
    }

private:
    // Growing this list moves only the pointers, so the bytes of earlier images keep their
    // addresses.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_Images;
};

} // namespace qe::test
