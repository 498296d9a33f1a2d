// The sample level's entities: a settings object, a sector and two spawners
// added to the sample level; the slide of the spawned slider.
#include "oSampleLevelEntities.h"

#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/Objects/oCEntityCpntFModEvent.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"

namespace
{
// Makes an object of class T, names it and puts it in the level. The caller gets it when it is
// already in the level and goes on filling it in place, so a failure further on leaves it there.
// On null nothing was added.
template <class T> T* SampleNewGo(oCGameLevel& a_rLevel, const char* a_pName)
{
    T* p = oTCreateSerializable<T>();
    if (p == nullptr)
        return nullptr;
    p->SetName(oCString(a_pName));
    a_rLevel.AddObject(p);
    return p;
}

// The first object of the name decides: when it is of another class the cast gives null and the
// search does not go on to a later object of the same name.
template <class T> T* SampleFindGo(const oCTVector<oCGameObject*>& a_rvObjects, const char* a_pName)
{
    for (oCGameObject* pObject : a_rvObjects)
        if (pObject->GetName().EqualsCStr(a_pName))
            return dynamic_cast<T*>(pObject);
    return nullptr;
}

// A spawner of the slider template at the place, in the sector when one is
// named.
oCEntitySpawnerGo* SampleAddSpawner(oCGameLevel& a_rLevel, const char* a_pName, oCEntitySettingsGo& a_rModel,
                                    const oCVec3& a_v3Position, const char* a_pSectorPath, bool a_bAtStart)
{
    auto* p = SampleNewGo<oCEntitySpawnerGo>(a_rLevel, a_pName);
    if (p == nullptr)
        return nullptr;
    p->SetPosition(a_v3Position);
    p->m_bSpawnAtStart = a_bAtStart;
    if (a_pSectorPath != nullptr)
        p->GetSectorPointer().SetPath(oSStringRef(a_pSectorPath));
    oCEntitySettingsGoPtr* pModel = p->GetSettings().AddModel(&a_rModel);
    if (pModel == nullptr)
        return nullptr;
    // The path is a fixed text and does not follow a_rModel, so the model handed in has to be the
    // level's object named "Slider".
    pModel->SetPath(oSStringRef("Sample:Slider"));
    return p;
}

// One modifier serves every slider: the holders keep pointers, not copies.
oCEntityVec3Modifier& SampleSlideModifier()
{
    // Static, so the modifier outlives the call and the pointers the holders keep stay valid after
    // each spawn's callback has returned.
    static oCEntityVec3Modifier s_oModifier(oSampleSliderVelocity);
    return s_oModifier;
}

void SampleStartSlide(void*, oCEntitySpawnerGo& a_rSpawner)
{
    // A spawner without an entity is passed over. With the header's values the slide runs from x
    // -3 to x 3: 1 unit a second for 6 seconds, at z 3.4 throughout.
    if (oCEntity* pEntity = a_rSpawner.GetEntity())
        pEntity->GetVelocityModifiers().AddTemporaryModifier(&SampleSlideModifier(), oSampleSliderSeconds);
}
} // namespace

bool oSampleAddLevelEntities(oCGameLevel& a_rLevel)
{
    // Looked up before anything is made, so a level without the hum comes back unchanged. A
    // failure after this point leaves the objects made so far in the level.
    const auto* pHum = SampleFindGo<oCBasicFModEventGo>(a_rLevel.GetObjects(), "HumEvent");
    if (pHum == nullptr)
        return false;
    auto* pSlider = SampleNewGo<oCEntitySettingsGo>(a_rLevel, "Slider");
    if (pSlider == nullptr)
        return false;
    oCEntitySettings& rTemplate = pSlider->GetSettings();
    // The static casts rely on CreateCpntSettings giving settings of the class it is asked for.
    // They keep a null as null, so one check after both is enough.
    auto* pNode = static_cast<oCEntityCpnt3dNodeSettings*>(
        rTemplate.CreateCpntSettings(oCEntityCpnt3dNodeSettings::GetStaticMetaClass()));
    auto* pSound = static_cast<oCEntityCpntFModEventSettings*>(
        rTemplate.CreateCpntSettings(oCEntityCpntFModEventSettings::GetStaticMetaClass()));
    if (pNode == nullptr || pSound == nullptr)
        return false;
    pNode->SetUniqueName(oCString("Node"));
    pNode->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    pNode->m_bActivatedOnStart = true;
    // The level's hum, at the entity, for as long as it lives. Its bank set
    // and event are copied as they are stored (the writer resolves no bank
    // set; the level's reader does).
    pSound->SetUniqueName(oCString("Hum"));
    pSound->m_oEvent.CopyFrom(pHum->m_oEvent);
    pSound->m_bActivatedOnStart = true;
    pSound->m_bAutoDeactivate = false;
    pSound->m_bRestartWhenFinished = true;
    auto* pFloor = SampleNewGo<oCEntitySectorGo>(a_rLevel, "Floor");
    // The chain stops at the first null: without the sector no spawner is added, and the sector
    // stands in the level before the spawner whose path names it.
    return pFloor != nullptr &&
           SampleAddSpawner(a_rLevel, "SliderSpawner", *pSlider, oSampleSliderStart, "Sample:Floor", true) != nullptr &&
           SampleAddSpawner(a_rLevel, "IdleSpawner", *pSlider, oSampleIdleStart, nullptr, false) != nullptr;
}

bool oSampleWriteEntityLevel(const std::string& a_sSource, const std::string& a_sTarget)
{
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    // Each step runs only when the one before it succeeded, so a half-filled level is not saved.
    // The identifier and links read from the source go into the save, which hands them on to the
    // target.
    return oLevel.ReadLevelFromFile(oCString(oSStringRef(a_sSource)), &oIdentifier, &oLinks) &&
           oSampleAddLevelEntities(oLevel) &&
           oLevel.SaveLevelText(oCString(oSStringRef(a_sTarget)), 0, &oIdentifier, &oLinks);
}

oCEntitySpawnerGo* oSampleInstallSlide(oCGameScene& a_rScene)
{
    // This only registers the callback and starts no slide itself, so it belongs before the
    // spawner's first spawn, which for "SliderSpawner" comes at start. It does not look for an
    // earlier installation on the same spawner.
    auto* pSpawner = SampleFindGo<oCEntitySpawnerGo>(a_rScene.GetObjects(), "SliderSpawner");
    if (pSpawner != nullptr)
        pSpawner->AddPostSpawnCallback({nullptr, &SampleStartSlide});
    return pSpawner;
}
