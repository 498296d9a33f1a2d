#pragma once

// What the object bloc tests share: a game scene with one empty level whose
// objects the blocs find by "scene:" or "level:" paths, and a cinematic
// placed in both.

#include "CameraCineBlocTestScene.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

namespace oObjectCineBlocTest
{
using oCameraCineBlocTest::At;

struct oSObjectScene
{
    oSObjectScene()
    {
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        m_oCinematic.GetContext().m_pScene = &m_oScene;
        m_oCinematic.GetContext().m_pLevel = &m_pLevel->m_oLevel;
    }
    ~oSObjectScene()
    {
        m_oCinematic.UnregisterAll();
        m_oCinematic.GetContext().m_pScene = nullptr;
        m_oCinematic.GetContext().m_pLevel = nullptr;
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
    }
    template <class T> T* Bloc()
    {
        T* p = oTCreateSerializable<T>();
        m_oCinematic.AddBloc(p);
        return p;
    }
    // An object of the level, registered in the scene.
    template <class T> T* Object(const char* a_pszName)
    {
        T* p = oTCreateSerializable<T>();
        p->SetName(oCString(a_pszName));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    // A placed object that play may move (placed and current placements).
    oCDynPosRotGo* Placed(const char* a_pszName, const oCVec3& a_rv3Position,
                          const oCQuaternion& a_rqRotation = oCQuaternion())
    {
        auto* p = Object<oCDummyGo>(a_pszName);
        p->SetPosition(a_rv3Position);
        p->SetRotation(a_rqRotation);
        return p;
    }
    // Takes the object out of the level and destroys it.
    void Destroy(oCGameObject* a_pObject)
    {
        m_pLevel->m_oLevel.RemoveObject(a_pObject);
        oDestroySerializable(a_pObject);
    }

    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;
    oCCinematic m_oCinematic;
};

inline void ExpectNear(const oCVec3& a_rv3, const oCVec3& a_rv3Expected, float a_fTolerance = 1e-4f)
{
    EXPECT_NEAR(a_rv3.m_fX, a_rv3Expected.m_fX, a_fTolerance);
    EXPECT_NEAR(a_rv3.m_fY, a_rv3Expected.m_fY, a_fTolerance);
    EXPECT_NEAR(a_rv3.m_fZ, a_rv3Expected.m_fZ, a_fTolerance);
}
} // namespace oObjectCineBlocTest
