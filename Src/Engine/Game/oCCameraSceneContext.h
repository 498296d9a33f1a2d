#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oCCameraModifier;
class oCGameObject;
struct oSTime;

// The scene context of the camera system, in its least form: where a game
// scene is seen from, for the objects that steer by the view. Two camera
// records with a switch choosing the current one, a main record (the one
// the scene is drawn from) and the camera object shown last. Whoever moves
// a camera writes its records. A scene without this context is seen through
// a default record.
//
// It also keeps the camera modifiers that entities blend into the game's
// camera (the camera of the scene's game, oIGame::GetGameCamera): a list the
// owners append to and remove from (the context neither owns nor deletes
// them). While attached, a step of the scene's main scheduler (priority
// ModifierPriority, after the entity post-update phase) moves every
// modifier's blend by the scene's unscaled delta (so that a paused scene
// still blends), then blends the list over the camera as whoever drives it
// left it: the context keeps that base while the camera is as the context
// wrote it, and takes the camera as the new base when someone else moved it.
// With an empty list the camera is left alone.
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

    static constexpr std::int32_t ModifierPriority = -3100;
    // At the end; a modifier already listed moves to the end.
    void AppendModifier(oCCameraModifier* a_pModifier);
    // Nothing when it is not listed.
    void RemoveModifier(oCCameraModifier* a_pModifier);
    bool HasModifier(const oCCameraModifier* a_pModifier) const;
    const oCTVector<oCCameraModifier*>& GetModifiers() const { return m_vpModifiers; }
    // Every modifier's blend one frame later.
    void AdvanceModifiers(float a_fDelta);
    // Every modifier, in list order, blended into the camera by its weight.
    void ApplyModifiers(oCCamera& a_rCamera) const;
    // The step's work on a camera: advance, then the list blended over the
    // base (see the class). Exposed for scenes without a game.
    void UpdateCamera(oCCamera& a_rCamera, float a_fDelta);

    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    ~oCCameraSceneContext() override;
    oCCameraSceneContext();

private:
    void RunModifiers(const oSTime& a_rTime);

    oCCamera m_aoRecords[2];
    oCCamera m_oMain;
    bool m_bSecond = false;
    oCGameObject* m_pShown = nullptr;
    oCTVector<oCCameraModifier*> m_vpModifiers;
    oCCallScheduleStep m_oModifierStep;
    bool m_bStepAdded = false;
    // The camera before the modifiers, and the camera as written last.
    bool m_bHasBase = false;
    oCCamera m_oBase;
    oCCamera m_oWritten;
};
