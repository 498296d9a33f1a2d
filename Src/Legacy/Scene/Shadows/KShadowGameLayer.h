#pragma once

#include "Legacy/Scene/Effects/KFxGameLayer.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

// What a shadow spot reaches of the game layer for its engine entity: the
// game scene's shadow-spot entity template, the entity's 3D graphic object
// and shader parameter components, and what the spot does with them. The
// entity is created, spawned and despawned through the effects' entity calls
// (KFxCreateEntity, KFxSpawnEntity, KFxDespawnEntity); the components are
// opaque handles, which reach nothing once their entity is gone.
//
// Every entry may be null: a null entry is a recording stand-in that appends
// "Shadow.<operation>" to the legacy call record (KCallRecord); the template
// stand-in finds none, so without a game layer no entity is spawned. Main
// thread only.
struct KShadowComponent;

enum class EKShadowComponent : int
{
    GraphicObject = 0, // the entity's 3D graphic object
    ShaderParams = 1,  // the entity's shader parameters
};

struct KShadowGameLayer
{
    // The settings of the entity spawned for every shadow spot, or null.
    KFxEntitySettings* (*m_pfnSpotTemplate)() = nullptr;
    // The entity's first component of that kind, or null.
    KShadowComponent* (*m_pfnFindComponent)(KFxEntity* a_pEntity, EKShadowComponent a_eKind) = nullptr;
    void (*m_pfnStartEntity)(KFxEntity* a_pEntity) = nullptr;
    void (*m_pfnShowEntity)(KFxEntity* a_pEntity, bool a_bShown) = nullptr;
    // World position and rotation.
    void (*m_pfnPlaceEntity)(KFxEntity* a_pEntity, const oCVec3& a_rPosition, const oCQuaternion& a_rRotation) = nullptr;
    // The scale the graphic object's node holds, and a new one; marking the
    // node dirty makes the engine scene refresh it.
    oCVec3 (*m_pfnGetGraphicScale)(KShadowComponent* a_pGraphic) = nullptr;
    void (*m_pfnSetGraphicScale)(KShadowComponent* a_pGraphic, const oCVec3& a_rScale) = nullptr;
    void (*m_pfnMarkGraphicDirty)(KShadowComponent* a_pGraphic) = nullptr;
    // The four floats of the parameter block (the shadow colour, 0 to 1 each),
    // then its changed byte set.
    void (*m_pfnSetShaderColour)(KShadowComponent* a_pParams, const float (&a_afColour)[4]) = nullptr;
};

extern KShadowGameLayer g_oShadowGameLayer;
inline KShadowGameLayer& KGetShadowGameLayer()
{
    return g_oShadowGameLayer;
}

// The calls, through the table or its recording stand-in. The stand-in of
// the scale getter answers (1, 1, 1).
KFxEntitySettings* KShadowSpotTemplate();
KShadowComponent* KShadowFindComponent(KFxEntity* a_pEntity, EKShadowComponent a_eKind);
void KShadowStartEntity(KFxEntity* a_pEntity);
void KShadowShowEntity(KFxEntity* a_pEntity, bool a_bShown);
void KShadowPlaceEntity(KFxEntity* a_pEntity, const oCVec3& a_rPosition, const oCQuaternion& a_rRotation);
oCVec3 KShadowGetGraphicScale(KShadowComponent* a_pGraphic);
void KShadowSetGraphicScale(KShadowComponent* a_pGraphic, const oCVec3& a_rScale);
void KShadowMarkGraphicDirty(KShadowComponent* a_pGraphic);
void KShadowSetShaderColour(KShadowComponent* a_pParams, const float (&a_afColour)[4]);
