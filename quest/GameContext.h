#pragma once

namespace qe
{

/// The game window, as the quest engine sees it; script blocks and commands reach the game through it.
class CGameContext
{
public:
    virtual ~CGameContext() = default;
};

} // namespace qe
