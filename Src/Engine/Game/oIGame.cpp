#include "Engine/Game/oIGame.h"

oIGame::~oIGame() = default;

const char* oIGame::GetName() const
{
    return "IGame";
}
