/*
 * Takes a saved game apart from front to back into named values, each with its offset and its
 * text, and compares two files by those values. CSavedGameWalk knows the order of the records and
 * asks CFieldReader for one value after another; the reader appends them to the SavedGameFields
 * that both share. The walk takes names, object types and expected counts from the level, and
 * stops with a reason at the first thing that does not fit. DescribeFirstDifference walks both
 * files, compares the two lists in step and falls back to raw bytes where the lists no longer
 * help.
 */
#include "tests/game/playthrough/SavedGameFields.h"

#include "engine/core/Crc32.h"
#include "engine/core/FixedString.h"
#include "game/play/Map.h"
#include "game/play/Minigame.h"
#include "game/play/SavedGame.h"
#include "game/play/SavedNames.h"
#include "game/play/Tutorial.h"
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace game::test
{
namespace
{

std::string Hex(uint64_t value)
{
    // The longest result is "0x", sixteen digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string Quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

/// Reads the file with the save buffer's own cursor and keeps each value with its name and place.
class CFieldReader
{
public:
    CFieldReader(nf::ByteSpan file, SavedGameFields& out)
        : m_Reader(file.data(), static_cast<uint32_t>(file.size())), m_Out(out)
    {
    }

    void SetRecord(std::string record) { m_Record = std::move(record); }
    const std::string& GetRecord() const { return m_Record; }

    // Like the other readers here, it notes the position before the read, because Keep takes the
    // field's size from how far the cursor has moved since.
    int32_t Int(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const int32_t value = m_Reader.ReadInt();
        Keep(field, start, std::to_string(value));
        return value;
    }

    // Takes four bytes, as Int does. A value other than 0 and 1 is kept as its number, so a
    // damaged 16 shows as "16" while the caller gets true.
    bool Bool(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const int32_t value = m_Reader.ReadInt();
        Keep(field, start, value == 0 ? "false" : value == 1 ? "true" : std::to_string(value));
        return value != 0;
    }

    int Byte(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const int value = m_Reader.ReadByte();
        Keep(field, start, std::to_string(value));
        return value;
    }

    uint32_t Flags(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const auto value = static_cast<uint32_t>(m_Reader.ReadInt());
        Keep(field, start, Hex(value));
        return value;
    }

    float Float(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const float value = m_Reader.ReadFloat();
        char text[32];
        // Nine significant digits are enough to tell any two different floats apart, so values
        // that differ in one bit do not print alike.
        std::snprintf(text, sizeof(text), "%.9g", value);
        Keep(field, start, text);
        return value;
    }

    /// Four bytes of unknown meaning, shown as a float and as an integer.
    void Word(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const float value = m_Reader.ReadFloat();
        char text[64];
        if (!m_Reader.HasFailed())
            std::snprintf(text, sizeof(text), "%.9g (as an integer %d)", value,
                          nf::LoadLE<int32_t>(m_Reader.GetBuffer() + start));
        Keep(field, start, text);
    }

    /// A guid, shown with what `name` calls it.
    uint64_t Guid(const std::string& field, const std::function<std::string(uint64_t)>& name)
    {
        const uint32_t start = m_Reader.GetPosition();
        const uint64_t value = m_Reader.ReadUInt64();
        // After a failed read the value means nothing, so no name is looked up for it. An unknown
        // guid is shown as bare hex, without brackets.
        const std::string known = m_Reader.HasFailed() ? std::string() : name(value);
        Keep(field, start, Hex(value) + (known.empty() ? "" : " (" + known + ")"));
        return value;
    }

    /// A 96-byte name record as the save buffer writes it.
    std::string Name(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const uint8_t* record = m_Reader.ReadName();
        std::string text;
        // The record starts with the text's length as a 16-bit little-endian number, and the text
        // follows the header. The whole record counts as the field's bytes, though only the text
        // is shown.
        if (record)
            text.assign(reinterpret_cast<const char*>(record) + nf::kFixedStringHeaderSize,
                        nf::LoadLE<uint16_t>(record));
        Keep(field, start, Quoted(text));
        return text;
    }

    /// A name as minigames and the held item write theirs.
    std::string RecordName(const std::string& field)
    {
        const uint32_t start = m_Reader.GetPosition();
        const std::optional<nf::Name> name = ReadSavedName(m_Reader);
        const std::string text = name ? std::string(name->GetView()) : std::string();
        Keep(field, start, Quoted(text));
        return text;
    }

    uint32_t GetPosition() const { return m_Reader.GetPosition(); }
    bool HasFailed() const { return m_Reader.HasFailed(); }

private:
    // Appends one field under the current record, so SetRecord has to be called before the read
    // and not after it. The size is the distance the cursor moved from `start`.
    void Keep(const std::string& field, uint32_t start, std::string value)
    {
        // After a failed read nothing is added, so the list ends with the last value read whole.
        // This lets callers read a run of values and check once at its end.
        if (m_Reader.HasFailed())
            return;
        m_Out.Fields.push_back({m_Record, field, start, m_Reader.GetPosition() - start, std::move(value)});
    }

    qe::CBinaryReader m_Reader;
    // The same object the walk writes its stop reason to; it must outlive the reader.
    SavedGameFields& m_Out;
    std::string m_Record;
};

/// Every object of a scene by its guid, children of groups with them, with its path in the scene.
void AddObjects(const std::vector<std::unique_ptr<qe::CSceneObject>>& objects, const std::string& prefix,
                std::map<uint64_t, std::pair<const qe::CSceneObject*, std::string>>& byGuid)
{
    for (const auto& object : objects)
    {
        // With the prefix "Bedroom/" the object Roses_inv gets the path "Bedroom/Roses_inv"; if it
        // were a group, its children would get "Bedroom/Roses_inv/" as their prefix.
        const std::string path = prefix + std::string(object->GetName());
        // emplace leaves an existing entry alone, so of two objects with one guid the first in
        // scene order is kept, and a parent comes before its children.
        byGuid.emplace(object->GetGuid(), std::make_pair(object.get(), path));
        if (object->GetType() == qe::SceneObjectGroup)
            AddObjects(static_cast<const qe::CGroupObject&>(*object).GetChildren(), path + "/", byGuid);
    }
}

// Follows the layout once, for one file. Each step returns false after it has recorded why it
// stopped, and callers pass that false straight up, so nothing is read after a mismatch. The level
// must outlive the walk, because m_Objects points into its scenes.
class CSavedGameWalk
{
public:
    CSavedGameWalk(nf::ByteSpan file, const qe::CLevel& level, SavedGameFields& out)
        : m_File(file), m_Level(level), m_Reader(file, out), m_Out(out)
    {
    }

    // The order is the file's order: each step starts where the previous one left the cursor, and
    // && skips the rest after a failure.
    void Run() { Header() && LevelState() && Screen() && Minigames() && Crc(); }

private:
    // Returns false so that a caller can write `return Stop(...)`. The first reason wins, and it
    // names the record and offset at that moment, so the record should be set before the test that
    // may fail.
    bool Stop(const std::string& why)
    {
        if (m_Out.Stopped.empty())
            m_Out.Stopped =
                why + " (in " + m_Reader.GetRecord() + ", at offset " + std::to_string(m_Reader.GetPosition()) + ")";
        return false;
    }

    // True while the reader is intact; otherwise it records the reason as well. Values must pass
    // this before they are used as counts or guids.
    bool Check() { return !m_Reader.HasFailed() || Stop("the bytes run out or a name is damaged"); }

    bool Header()
    {
        m_Reader.SetRecord("header");
        m_Reader.Name("level name");
        m_Reader.Name("scene name");
        m_Reader.Int("level state size");
        m_Reader.Int("screen state size");
        m_Reader.Int("minigame reserve");
        return Check();
    }

    // Returns an empty string for an unknown guid, which the callers take as "show the guid
    // itself".
    std::string SceneName(uint64_t guid) const
    {
        for (uint32_t index = 0; index < m_Level.GetSceneCount(); ++index)
            if (m_Level.GetScene(index)->GetGuid() == guid)
                return std::string(m_Level.GetScene(index)->GetName().GetView());
        return {};
    }

    std::string BlockName(uint64_t guid) const
    {
        // The cast gives null when the level has no scripts or has scripts of another kind; blocks
        // then go without names and the walk goes on.
        const auto* scripts = dynamic_cast<const qe::CQuestScriptRuntime*>(m_Level.GetScripts());
        const qe::CBlockBase* block = scripts ? scripts->FindBlock(guid) : nullptr;
        return block ? std::string(block->GetName()) : std::string();
    }

    bool LevelState()
    {
        m_Reader.SetRecord("level");
        const int32_t scenes = m_Reader.Int("scene count");
        if (!Check())
            return false;
        // Here the count has to match the level exactly, unlike in Scripts(), where fewer scenes
        // are accepted. The sign is tested first because a negative number turns into a huge
        // unsigned one.
        if (scenes < 0 || static_cast<uint32_t>(scenes) != m_Level.GetSceneCount())
            return Stop("the level has " + std::to_string(m_Level.GetSceneCount()) + " scenes");
        for (int32_t index = 0; index < scenes; ++index)
        {
            // Scene() leaves the record set to the last object it read, so it is set back before
            // the next scene's guid.
            m_Reader.SetRecord("level");
            const uint64_t guid =
                m_Reader.Guid("scene " + std::to_string(index) + " guid", [this](uint64_t g) { return SceneName(g); });
            if (!Check() || !Scene(guid))
                return false;
        }
        return Scripts();
    }

    // Reads one scene in two passes: a table of guid and depth for its `count` objects, then a
    // record for each of them. Children of groups are not in the table's count; Object() reads
    // them inside their group's record.
    bool Scene(uint64_t guid)
    {
        const qe::CScene* scene = nullptr;
        for (uint32_t index = 0; index < m_Level.GetSceneCount(); ++index)
            if (m_Level.GetScene(index)->GetGuid() == guid)
                scene = m_Level.GetScene(index);
        if (!scene)
            return Stop("no scene of the level has the guid " + Hex(guid));
        const std::string name(scene->GetName().GetView());
        // Emptied for each scene, so an object of another scene is not accepted here.
        m_Objects.clear();
        AddObjects(scene->GetObjects(), name + "/", m_Objects);
        const auto objectName = [this](uint64_t g) {
            const auto found = m_Objects.find(g);
            return found != m_Objects.end() ? found->second.second : std::string();
        };

        m_Reader.SetRecord("scene " + name);
        const int32_t count = m_Reader.Int("object count");
        m_Reader.Int("visits");
        if (!Check())
            return false;
        // The map also holds the children of groups, so this is an upper limit that keeps the
        // loops bounded, not an exact match.
        if (count < 0 || static_cast<size_t>(count) > m_Objects.size())
            return Stop("the scene has " + std::to_string(m_Objects.size()) + " objects");
        for (int32_t index = 0; index < count; ++index)
        {
            const std::string place = "object " + std::to_string(index);
            m_Reader.Guid(place + " guid", objectName);
            m_Reader.Float(place + " depth");
        }
        if (!Check())
            return false;
        for (int32_t index = 0; index < count; ++index)
            if (!Object(objectName))
                return false;
        return true;
    }

    // Reads one object's guid and flags and, for a group, its child count and then each child
    // through this same method. Only the level tells whether it is a group, so an object the level
    // does not know ends the walk: where its record ends cannot be told.
    bool Object(const std::function<std::string(uint64_t)>& objectName)
    {
        // The guid is looked at without moving the cursor, since the record's name depends on it
        // and must be set before the guid is kept as a field. With fewer than eight bytes left the
        // guid stays 0, and the read below then fails.
        const uint32_t start = m_Reader.GetPosition();
        uint64_t guid = 0;
        if (start + 8 <= m_File.size())
            guid = nf::LoadLE<uint64_t>(m_File.data() + start);
        const auto found = m_Objects.find(guid);
        m_Reader.SetRecord(found != m_Objects.end() ? "object " + found->second.second : "object " + Hex(guid));
        m_Reader.Guid("guid", objectName);
        m_Reader.Flags("flags");
        if (!Check())
            return false;
        // Tested after guid and flags are kept, so both still appear in the list and can be
        // compared.
        if (found == m_Objects.end())
            return Stop("no object of the scene has this guid");
        if (found->second.first->GetType() != qe::SceneObjectGroup)
            return true;
        const int32_t children = m_Reader.Int("child count");
        if (!Check())
            return false;
        const auto& group = static_cast<const qe::CGroupObject&>(*found->second.first);
        // The children follow directly, and a wrong number would shift everything after them, so
        // the count must be equal.
        if (children < 0 || static_cast<size_t>(children) != group.GetChildCount())
            return Stop("the group has " + std::to_string(group.GetChildCount()) + " children");
        for (int32_t index = 0; index < children; ++index)
            if (!Object(objectName))
                return false;
        return true;
    }

    bool Scripts()
    {
        m_Reader.SetRecord("scripts");
        const int32_t scenes = m_Reader.Int("scene count");
        if (!Check())
            return false;
        if (scenes < 0 || static_cast<uint32_t>(scenes) > m_Level.GetSceneCount())
            return Stop("the level has " + std::to_string(m_Level.GetSceneCount()) + " scenes");
        for (int32_t index = 0; index < scenes; ++index)
        {
            m_Reader.SetRecord("scripts");
            const uint64_t guid =
                m_Reader.Guid("scene " + std::to_string(index) + " guid", [this](uint64_t g) { return SceneName(g); });
            // The guid itself is filed under "scripts"; what follows it goes under the scene's
            // name, or its guid in hex when the level has no such scene.
            m_Reader.SetRecord("scripts of " + (SceneName(guid).empty() ? Hex(guid) : SceneName(guid)));
            const int32_t blocks = m_Reader.Int("block count");
            if (!Check())
                return false;
            // A block takes nine bytes, eight of guid and one of flags. A file of 9000 bytes can
            // therefore hold at most 1000, and a damaged count cannot start a loop of millions.
            if (blocks < 0 || static_cast<size_t>(blocks) * 9 > m_File.size())
                return Stop("a block count beyond the file");
            for (int32_t block = 0; block < blocks; ++block)
            {
                const std::string place = "block " + std::to_string(block);
                const uint64_t blockGuid = m_Reader.Guid(place + " guid", [this](uint64_t g) { return BlockName(g); });
                const std::string name = BlockName(blockGuid);
                // The block's name goes into the field's name, as in "block 0 take_roses flags";
                // an unnamed block gives "block 0 flags".
                m_Reader.Byte(place + (name.empty() ? std::string() : " " + name) + " flags");
            }
            if (!Check())
                return false;
        }
        return true;
    }

    // Reads the records in a fixed order. Only counts that drive loops are tested on the way; the
    // remaining reads rely on the reader staying failed until the Check at the end.
    bool Screen()
    {
        m_Reader.SetRecord("inventory");
        const int32_t items = m_Reader.Int("item count");
        if (!Check())
            return false;
        if (items < 0 || items > 64)
            return Stop("an item count beyond the bar");
        for (int32_t index = 0; index < items; ++index)
            m_Reader.Name("item " + std::to_string(index));

        m_Reader.SetRecord("hint button");
        m_Reader.Int("state");
        m_Reader.Int("elapsed ms");

        m_Reader.SetRecord("notepad");
        const int registered = m_Reader.Byte("registered tab count");
        const int visible = m_Reader.Byte("visible tab count");
        for (int index = 0; index < visible; ++index)
            m_Reader.Name("visible tab " + std::to_string(index));
        // The visible tabs are a plain list of names, while the registered tabs each have a record
        // of their own. Check in the condition ends the loop at the first failed read, and the one
        // at the end of the method then returns false.
        for (int index = 0; index < registered && Check(); ++index)
        {
            m_Reader.SetRecord("notepad tab " + std::to_string(index));
            // Only the tab "notes" has anything after its id; for the others the next tab follows
            // at once.
            if (m_Reader.Name("id") != "notes")
                continue;
            m_Reader.SetRecord("notepad tab notes");
            const int32_t notes = m_Reader.Int("note count");
            if (!Check())
                return false;
            // Each note is a 96-byte name record, so more than the file's size divided by 96
            // cannot be real.
            if (notes < 0 || static_cast<size_t>(notes) * 96 > m_File.size())
                return Stop("a note count beyond the file");
            for (int32_t note = 0; note < notes; ++note)
                m_Reader.Name("note " + std::to_string(note));
            m_Reader.Int("current note");
        }

        m_Reader.SetRecord("notepad button");
        m_Reader.Bool("unread");

        m_Reader.SetRecord("held item");
        m_Reader.RecordName("object");
        m_Reader.RecordName("visual");

        m_Reader.SetRecord("map");
        // The map and the tutorial have no counts in the file. Their lengths come from the game's
        // constants, so a change to those constants moves every later offset.
        for (int index = 0; index < CMap::kLocationCount; ++index)
        {
            const std::string place = "location " + std::to_string(index);
            m_Reader.Bool(place + " visited");
            m_Reader.Bool(place + " current");
            m_Reader.Int(place + " state");
        }
        for (int index = 0; index < CMap::kPictureCount; ++index)
        {
            const std::string place = "level picture " + std::to_string(index);
            m_Reader.Bool(place + " visited");
            m_Reader.Bool(place + " current");
            m_Reader.Bool(place + " won");
            m_Reader.Int(place + " state");
        }
        m_Reader.Bool("portal current");
        m_Reader.Int("portal state");

        m_Reader.SetRecord("tutorial");
        for (int index = 0; index < CTutorial::kStepCount; ++index)
        {
            const std::string place = "step " + std::to_string(index);
            m_Reader.Bool(place + " active");
            m_Reader.Bool(place + " reached");
            m_Reader.Bool(place + " in scene");
        }
        m_Reader.Bool("inventory open");
        m_Reader.Int("last event");
        m_Reader.Int("step");
        m_Reader.Bool("free clicks");
        m_Reader.Bool("tab opened");
        m_Reader.Bool("spare flag");
        m_Reader.Bool("notepad opened");
        return Check();
    }

    /// Where the CRC lies: the first place from `from` whose four bytes are the CRC of every byte before them.
    std::optional<uint32_t> FindCrc(uint32_t from) const
    {
        // Starts with the CRC of the first `from` bytes and extends it by one byte per step, so
        // the search stays linear. For `from` = 100 it compares bytes 100 to 103 with the CRC of
        // bytes 0 to 99, then takes in byte 100 and tries 101.
        uint32_t crc = nf::core::Crc32(m_File.data(), from);
        for (uint32_t at = from; at + 4 <= m_File.size(); ++at)
        {
            if (nf::LoadLE<uint32_t>(m_File.data() + at) == crc)
                return at;
            crc = nf::core::Crc32Update(m_File[at], crc);
        }
        return std::nullopt;
    }

    /// A minigame's record begins with its tag: a whole name record with the hash of its text and zeros after it.
    bool IsRecordStart(uint32_t at) const
    {
        if (at + nf::Name::kRecordSize > m_File.size())
            return false;
        // A reader of its own, so that trying a place leaves the walk's cursor where it is.
        qe::CBinaryReader reader(m_File.data() + at, static_cast<uint32_t>(m_File.size() - at));
        const std::optional<nf::Name> name = ReadSavedName(reader);
        // A name that merely reads well is not enough, since a minigame's own data may look like
        // one. The stored hash, a 16-bit number at byte 4, must fit the text as well.
        if (!name || name->IsEmpty() ||
            nf::LoadLE<uint16_t>(m_File.data() + at + 4) !=
                nf::FixedStringHash(name->GetView().data(), name->GetView().size()))
            return false;
        const uint8_t* text = m_File.data() + at + nf::kFixedStringHeaderSize;
        // Everything after the text has to be zero, up to and with the terminator's place. For
        // "clock" that is from the sixth character on.
        return std::all_of(text + name->GetView().size(), text + nf::Name::kMaxLength + 1,
                           [](uint8_t byte) { return byte == 0; });
    }

    // Reads the count, finds the CRC first and only then cuts the bytes between them into records.
    // The records carry no length, so their ends come from the next tag or the CRC. Fewer records
    // than `count` are accepted, more are not.
    bool Minigames()
    {
        m_Reader.SetRecord("minigames");
        const int32_t count = m_Reader.Int("count");
        if (!Check())
            return false;
        if (count < 0 || count > static_cast<int32_t>(CMinigameManager::kMaxMinigames))
            return Stop("more minigames than the manager holds");
        // Without minigames the CRC follows the count; otherwise where the records end is where the CRC checks out.
        m_CrcAt = count == 0 ? std::optional<uint32_t>(m_Reader.GetPosition()) : FindCrc(m_Reader.GetPosition());
        if (!m_CrcAt)
            return Stop("no CRC of the bytes before it follows the minigame records");
        // A minigame without state writes nothing, so the records are numbered as they come, not by minigame. Each
        // runs up to the next one's tag, the last up to the CRC.
        for (int32_t index = 0; m_Reader.GetPosition() < *m_CrcAt; ++index)
        {
            // Set before the tests below, so that a stop names the record at fault by its number.
            // The tag is not known yet and is added once it has been read.
            m_Reader.SetRecord("minigame " + std::to_string(index));
            if (index == count)
                return Stop("more minigame records than minigames");
            if (!IsRecordStart(m_Reader.GetPosition()))
                return Stop("a minigame record without its tag");
            const std::string tag = m_Reader.RecordName("tag");
            m_Reader.SetRecord("minigame " + std::to_string(index) + " " + tag);
            m_Reader.Int("check");
            if (!Check())
                return false;
            // Looks for the next tag byte by byte, beginning after this record's own tag and check
            // value, so it cannot find itself.
            uint32_t end = m_Reader.GetPosition();
            while (end < *m_CrcAt && !IsRecordStart(end))
                ++end;
            // Takes whole words while four bytes fit before `end`; the loop below keeps the rest
            // one by one. Ten bytes of state give two words and two single bytes.
            for (int word = 0; m_Reader.GetPosition() + 4 <= end; ++word)
                m_Reader.Word("word " + std::to_string(word));
            while (m_Reader.GetPosition() < end)
                m_Reader.Byte("byte");
        }
        return true;
    }

    // Keeps the value without comparing it to anything. With minigames FindCrc has already matched
    // it; without them a damaged CRC still becomes a field, and a comparison can name it.
    bool Crc()
    {
        m_Reader.SetRecord("end");
        m_Reader.Flags("crc");
        return Check();
    }

    nf::ByteSpan m_File;
    const qe::CLevel& m_Level;
    CFieldReader m_Reader;
    SavedGameFields& m_Out;
    // The current scene's objects with their paths, by guid. Scene() refills it and Object() looks
    // things up in it.
    std::map<uint64_t, std::pair<const qe::CSceneObject*, std::string>> m_Objects;
    // Where the minigame records end; set by Minigames() before it reads the first of them.
    std::optional<uint32_t> m_CrcAt;
};

// A field that reaches past the end gives an empty view, so a shorter file counts as different
// there and is not read out of bounds.
std::string_view Bytes(std::string_view file, const SavedField& field)
{
    return field.Offset + field.Size <= file.size() ? file.substr(field.Offset, field.Size) : std::string_view();
}

std::string HexBytes(std::string_view bytes)
{
    std::string text;
    for (const char byte : bytes)
    {
        char pair[4];
        // The cast matters where char is signed: the byte A0 would otherwise be widened to
        // FFFFFFA0. Four characters hold a space, two digits and the terminator.
        std::snprintf(pair, sizeof(pair), "%s%02X", text.empty() ? "" : " ", static_cast<uint8_t>(byte));
        text += pair;
    }
    return text;
}

std::string Place(const SavedField& field)
{
    return field.Record + ", " + field.Field + " (offset " + std::to_string(field.Offset) + ")";
}

} // namespace

SavedGameFields DecodeSavedGame(nf::ByteSpan file, const qe::CLevel& level)
{
    SavedGameFields out;
    CSavedGameWalk(file, level, out).Run();
    return out;
}

// Works in stages: fields both walks have, then fields only one has, then the bytes behind the
// last field, then the size. Each stage may assume that the ones before it found nothing.
std::string DescribeFirstDifference(std::string_view expected, std::string_view actual, const qe::CLevel& level)
{
    if (expected == actual)
        return {};
    const SavedGameFields was = DecodeSavedGame(nf::AsBytes(expected), level);
    const SavedGameFields is = DecodeSavedGame(nf::AsBytes(actual), level);
    const size_t common = std::min(was.Fields.size(), is.Fields.size());
    for (size_t index = 0; index < common; ++index)
    {
        const SavedField& a = was.Fields[index];
        const SavedField& b = is.Fields[index];
        // Different names at the same index mean the two files no longer have the same structure
        // there. A changed object guid shows up this way, because the object's record is named
        // after its guid.
        if (a.Record != b.Record || a.Field != b.Field)
            return "the records part at " + Place(a) + " against " + Place(b) + ": expected " + a.Value + ", got " +
                   b.Value;
        // Compares bytes and not the shown text, since a name record can differ behind its text
        // while both values print alike.
        if (a.Offset != b.Offset || Bytes(expected, a) != Bytes(actual, b))
            return Place(b) + ": expected " + a.Value + ", got " + b.Value;
    }
    if (was.Fields.size() != is.Fields.size())
    {
        // Either file may be the longer one; comparing addresses with `was` later tells which side
        // is the expected one. longer.Fields[common] exists because `common` is the shorter list's
        // length.
        const SavedGameFields& longer = was.Fields.size() > common ? was : is;
        const SavedGameFields& shorter = was.Fields.size() > common ? is : was;
        // A file whose walk stopped where the other's went on (a damaged CRC hides where the minigame records end)
        // is read along the other's fields.
        if (!shorter.Stopped.empty() && expected.size() == actual.size())
        {
            for (size_t index = common; index < longer.Fields.size(); ++index)
            {
                const SavedField& field = longer.Fields[index];
                if (Bytes(expected, field) == Bytes(actual, field))
                    continue;
                // The stopped file has no decoded value at this place, so its side is shown as raw
                // bytes, such as "bytes 00 00 A0 40", next to the other side's value.
                const std::string raw = "bytes " + HexBytes(Bytes(&longer == &was ? actual : expected, field));
                return Place(field) + ": expected " + (&longer == &was ? field.Value : raw) + ", got " +
                       (&longer == &was ? raw : field.Value);
            }
        }
        return (&longer == &was ? "the expected file goes on with " : "the file goes on with ") +
               Place(longer.Fields[common]) + " = " + longer.Fields[common].Value +
               ", where the other stops: " + (shorter.Stopped.empty() ? std::string("it ends") : shorter.Stopped);
    }
    // Every field agrees: the difference lies after them, in the filler or the size.
    const uint32_t from = was.Fields.empty() ? 0 : was.Fields.back().Offset + was.Fields.back().Size;
    // Both walks gave the same fields. If the expected file's walk reached the CRC, only filler is
    // left; otherwise the remaining bytes were never decoded, and the reason is named.
    std::string where = was.Stopped.empty() ? "the filler" : "undecoded bytes after " + was.Stopped;
    for (size_t at = from; at < std::min(expected.size(), actual.size()); ++at)
        if (expected[at] != actual[at])
            return where + ", offset " + std::to_string(at) + ": expected byte " +
                   std::to_string(static_cast<uint8_t>(expected[at])) + ", got " +
                   std::to_string(static_cast<uint8_t>(actual[at]));
    // The files are unequal but agree over their common length, so only the size is left to
    // differ.
    return "the file size: expected " + std::to_string(expected.size()) + " bytes, got " +
           std::to_string(actual.size());
}

} // namespace game::test
