#pragma once

#include "game/play/Minigame.h"

#include <array>

namespace game
{

/// A combination lock of five toggling symbols on a book, opened by pressing them in the order 3, 4, 1, 5, 2.
class CBookMinigame final : public CMinigame
{
public:
    static constexpr int kSymbols = 5;
    static constexpr int kSolution = 341520;
    /// Where the book's miniscene lies on the screen.
    static constexpr nf::Point kSceneOrigin{256, 103};

    void Init() override;
    qe::CSceneObject* GetHintObject(std::string_view item) override;
    void Skip() override { Complete(); }

    void Activate(qe::CSceneView& view) override { m_View = &view; }
    void Deactivate() override { m_View = nullptr; }
    void Update() override;
    void Draw(nf::graphics::CRenderer& /*renderer*/) override {}
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& /*point*/) override { return m_View != nullptr; }
    void UpdateLayout() override {}
    void SaveState(qe::CBinaryWriter& /*writer*/) override {}
    bool LoadState(qe::CBinaryReader& /*reader*/) override { return true; }

    int GetCode() const { return m_Code; }
    /// A scene short of the symbols' objects leaves the book without symbols; only `Skip` ends it.
    bool IsInert() const { return m_Inert; }
    int GetState() const { return m_State; }
    bool IsPressed(int symbol) const { return m_Symbols[symbol].Pressed; }

private:
    struct Symbol
    {
        qe::CSceneObject* Normal = nullptr;
        qe::CSceneObject* PressedImage = nullptr;
        qe::CSceneObject* Area = nullptr;
        qe::CSceneObject* PressedArea = nullptr;
        int Id = 0;
        bool Pressed = false;
    };
    void Reset();
    void ShowPressed(Symbol& symbol);
    void MoveHint();

    int32_t m_WrongCounter = 0;
    int32_t m_Code = 0;
    std::array<Symbol, kSymbols> m_Symbols;
    int32_t m_State = 0;
    bool m_Finished = false;
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneView* m_View = nullptr;
    bool m_Inert = false;
};

} // namespace game
