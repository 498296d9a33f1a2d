#pragma once

#include "Kernel/Math/oCVec3.h"

class oCGameObject;
class oCGameScene;
class oIEngineGame;

// What travels from a signal's firing to each of its calls: the game and the
// game scene of the sender, the sender game object (null when none) and a
// world position (the sender's unless the firing gives another). A queued
// call gets its own copy, so the firing's context may go away at once. A
// cleared context is all null and zero.
struct oSGameCallContext
{
    oIEngineGame* m_pGame = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCGameObject* m_pSender = nullptr;
    oCVec3 m_vPosition;

    // The context of a_pSender (its game and scene) at a_rPosition.
    static oSGameCallContext Of(oCGameObject* a_pSender, const oCVec3& a_rPosition);
};
