#pragma once

#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oCGameObject;

// The scene context of the camera system, in its least form: where a game
// scene is seen from, for the objects that steer by the view. Two camera
// records with a switch choosing the current one, a main record (the one
// the scene is drawn from) and the camera object shown last. Whoever moves
// a camera writes its records. A scene without this context is seen through
// a default record.
class oCCameraSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCCameraSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x3641BB3;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // The context attached to the scene, or null.
    static oCCameraSceneContext* Find(const oIGameScene* a_pScene);

    oCCamera& GetCurrent() { return m_aoRecords[m_bSecond ? 1 : 0]; }
    oCCamera& GetRecord(std::uint32_t a_uIndex) { return m_aoRecords[a_uIndex < 2 ? a_uIndex : 0]; }
    oCCamera& GetMain() { return m_oMain; }
    void SelectSecond(bool a_bSecond) { m_bSecond = a_bSecond; }

    // The camera object shown last (SetVisible of a camera object).
    void SetShownCamera(oCGameObject* a_pCamera) { m_pShown = a_pCamera; }
    oCGameObject* GetShownCamera() const { return m_pShown; }

private:
    oCCamera m_aoRecords[2];
    oCCamera m_oMain;
    bool m_bSecond = false;
    oCGameObject* m_pShown = nullptr;
};
