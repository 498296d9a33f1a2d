/*
 * Ties the application's life cycle to an engine object and brings the game up. The engine pointer
 * may stay null: naming and frames then do nothing, and the quit query answers true. The base's
 * m_bInitialised flag gates Init, Frame and Exit. The game and root state are looked at only after
 * InitCommon, so they must be set by then.
 */
#include "Engine/Application/oCEngineApplication.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oIEngineGame.h"

oCEngineApplication::oCEngineApplication(const char* a_pRootFolder, oIEngine* a_pEngine, uint32_t a_uGameClassId,
                                         uint32_t a_uRootStateClassId)
    : oCResourceApplication(a_pRootFolder)
    , m_pEngine(a_pEngine)
    , m_uGameClassId(a_uGameClassId)
    , m_uRootStateClassId(a_uRootStateClassId)
{
    if (m_pEngine)
    {
        // With a game present, Init later replaces this name with the game's type name.
        m_pEngine->SetName(oGetApplicationName());
        if (m_pEngine->HasMainWindow())
            m_pEngine->SetMainWindowTitle(oGetApplicationName());
    }
}

bool oCEngineApplication::IsKindOf(uint32_t a_uType) const
{
    return a_uType == TypeEngineApplication || oCResourceApplication::IsKindOf(a_uType);
}

void oCEngineApplication::SetName(const char* a_pName)
{
    oCResourceApplication::SetName(a_pName);
    if (!m_pEngine)
        return;
    // Null becomes an empty string for the engine.
    const char* pName = a_pName ? a_pName : "";
    m_pEngine->SetName(pName);
    if (m_pEngine->HasMainWindow())
        m_pEngine->SetMainWindowTitle(pName);
}

void oCEngineApplication::Init()
{
    oASSERT(!m_bInitialised, "The application is initialised once");
    if (m_bInitialised)
        return;
    InitCommon();
    // Set before the test for a game, so a run without one still passes the checks in Frame and
    // Exit.
    m_bInitialised = true;
    if (!m_pGame)
        return;
    SetName(m_pGame->GetTypeName());
    // One start time serves all three calls; the root state is pushed last, once the game is
    // active and its category registered.
    const oSTime oStart;
    m_pGame->OnActivate(oStart);
    m_pGame->RegisterGameCategory(oStart);
    m_pGame->PushState(oStart, m_pRootState);
}

void oCEngineApplication::Exit()
{
    oASSERT(m_bInitialised, "Exit follows Init");
    if (!m_bInitialised)
        return;
    if (m_pEngine)
        m_pEngine->RequestQuit(true);
    oCResourceApplication::Exit();
}

void oCEngineApplication::Frame()
{
    oASSERT(m_bInitialised, "Frames run between Init and Exit");
    if (m_bInitialised && m_pEngine)
        m_pEngine->RunFrame();
}

bool oCEngineApplication::IsQuitRequested() const
{
    return !m_pEngine || m_pEngine->IsQuitRequested();
}
