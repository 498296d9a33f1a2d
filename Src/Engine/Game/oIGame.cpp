#include "Engine/Game/oIGame.h"

oIGame::~oIGame() = default;

const char* oIGame::GetName() const
{
    return "IGame";
}

void oIGame::Setup(oIGameState*)
{
}

void oIGame::CreateUiDesktop()
{
}

oIMetaClass* oIGame::GetRootStateClass() const
{
    return nullptr;
}

void oIGame::OnQuitRequested()
{
}

void oIGame::PopAllStates(const oSTime&)
{
}

void oIGame::OnDeactivate(const oSTime&)
{
}

bool oIGame::Update(const oSTime&)
{
    return GetStateCount() != 0;
}

void oIGame::PostUpdate(const oSTime&)
{
}

bool oIGame::IsActive() const
{
    return false;
}

oSTime oIGame::GetLastFrameTime() const
{
    return oSTime();
}

uint32_t oIGame::GetStateCount() const
{
    return 0;
}
