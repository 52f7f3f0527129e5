/*
 * Holds the one registered services pointer without owning it, so callers must check for null.
 */
#include "game/frontend/GameServices.h"

namespace game
{

namespace
{
IGameServices* g_GameServices = nullptr;
} // namespace

IGameServices* GetGameServices()
{
    return g_GameServices;
}

void SetGameServices(IGameServices* services)
{
    g_GameServices = services;
}

} // namespace game
