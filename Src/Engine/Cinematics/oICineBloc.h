#pragma once

#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

class oCGameLevel;
class oCGameScene;

// A bloc of a cinematic, in the least form its game-object pointers need:
// it answers them like a game object would, from the level and the scene of
// the bloc's cinematic (oGoPtrScopes.h). Without that level ("level") or
// that scene (the other scopes) a look-up finds nothing and the scope root
// is the shared empty array; "sib" never finds anything.
class oICineBloc : public oIGoPtrOwner
{
public:
    // The level and scene of the bloc's cinematic (either may be null).
    void SetCinematicContext(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene)
    {
        m_pLevel = a_pLevel;
        m_pScene = a_pScene;
    }
    const oCGameLevel* GetCinematicLevel() const { return m_pLevel; }
    const oCGameScene* GetCinematicScene() const { return m_pScene; }

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    // The scene's loaded levels; nothing without a scene.
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

private:
    const oCGameLevel* m_pLevel = nullptr;
    const oCGameScene* m_pScene = nullptr;
};
