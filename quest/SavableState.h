#pragma once

namespace qe
{

/// The game's saved state, as the level sees it: the level asks it to capture the state whenever no script command is
/// left running.
class CSavableState
{
public:
    virtual ~CSavableState() = default;
    virtual void SaveState() = 0;
};

} // namespace qe
