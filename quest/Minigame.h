#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// Minigames: game code that a minigame block starts and that reports back to it when solved.
namespace qe
{

class CMinigameBlock;
class CScene;
class CSceneObject;

class CMinigameBase
{
public:
    virtual ~CMinigameBase() = default;

    /// Once, right after creation.
    virtual void Init() = 0;
    /// Solved: tells the owning block.
    virtual void Complete();
    virtual CSceneObject* GetHintObject(std::string_view item) = 0;
    /// Solves at once, reporting through `Complete`.
    virtual void Skip() = 0;
    virtual CSceneObject* GetCheatTarget() { return nullptr; }

    void SetBlock(CMinigameBlock* block) { m_Block = block; }
    CMinigameBlock* GetBlock() const { return m_Block; }
    /// The block's `CommandArgument` records.
    const uint8_t* GetArguments() const;
    int GetArgumentCount() const;
    /// The value of the argument with that key, or "".
    std::string_view GetArgument(std::string_view key) const;
    std::string_view GetName() const;
    CScene* GetScene() const;
    bool IsDone() const;
    /// The block's scene is not a miniscene.
    bool IsInMainScene() const;
    bool AreConditionsMet() const;
    void RunBlockCommands();
    bool AreBlockCommandsFinished() const;
    uint64_t GetGuid() const;

private:
    CMinigameBlock* m_Block = nullptr;
};

/// The process-wide map from minigame names to their factories.
class CMinigameRegistry
{
public:
    using Factory = std::function<CMinigameBase*(std::string_view name)>;
    using CreationCallback = void (*)(std::string_view name, CMinigameBase* minigame, void* userData);

    static CMinigameRegistry& Instance();

    /// A second registration of a name replaces the first.
    void Register(std::string_view name, Factory factory);
    void Unregister(std::string_view name) { m_Factories.erase(std::string(name)); }
    /// The game takes every minigame made from now on.
    void SetCreationCallback(CreationCallback callback, void* userData);
    /// Whether that callback with that user data is the one installed.
    bool HasCreationCallback(CreationCallback callback, const void* userData) const
    {
        return m_Callback == callback && m_UserData == userData;
    }
    /// A new minigame owned by the block's `block`, handed to the creation callback; null for a name no factory
    /// knows (with the "Error" box) or when the factory makes none.
    CMinigameBase* Create(CMinigameBlock* block, std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> m_Factories;
    CreationCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

} // namespace qe
