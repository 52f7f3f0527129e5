/*
 * Keeps the screen states in a fixed array whose top index marks the current one; a refused push
 * or pop logs an error and leaves the stack as it was.
 */
#include "game/play/ScreenState.h"

#include "engine/core/Log.h"

namespace game
{

int32_t CScreenStateStack::Push(int32_t state)
{
    if (state == Get())
        return state;
    if (m_Top + 1 >= kCapacity)
    {
        nf::core::LogError("game", "Screen state %d is not pushed: the stack of %d states is full.", state, kCapacity);
        return state;
    }
    m_Entries[++m_Top] = state;
    return state;
}

void CScreenStateStack::Pop()
{
    if (m_Top == 0)
    {
        nf::core::LogError("game", "Screen state %d is not popped: it is the last one.", Get());
        return;
    }
    m_Entries[m_Top--] = 0;
}

} // namespace game
