// The remaster's effect levels: entity templates of the legacy hooks and the
// legacy effects' templates and data records, saved as text object files.
#include "oSampleRemasterEntities.h"

#include "oSampleLevel1Chase.h"

#include "Common/Files/oFileSystem.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/World/oCQ1EntityCpntEnemy.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Game/World/oCQ1EntityCpntKFxUpdate.h"
#include "Game/World/oCQ1KFxData.h"
#include "Game/World/oCQ1EntityCpntSky.h"
#include "oSampleActionEffects.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Tools/LegacyRecords/oLegacySamplePickFx.h"

namespace
{
// The template goes into the level before it is filled, and callers keep changing it through the
// returned pointer. The name matters as much as the object: the root settings and the sky's
// spawner refer to their templates by name through SetPath.
oCEntitySettingsGo* SampleTemplate(oCGameLevel& a_rLevel, const char* a_pName)
{
    auto* p = oMetaNew<oCEntitySettingsGo>();
    p->SetName(oCString(a_pName));
    a_rLevel.AddObject(p);
    return p;
}

// Adds one component of the settings class T to a template. Returns null when the template makes
// none, so callers set fields only inside an if; the template then stays in the level without that
// component. The unique name is the text that pickers select by, such as "Bulb" or "Node".
template <class T> T* SampleCpnt(oCEntitySettingsGo& a_rGo, const char* a_pName, bool a_bOnStart)
{
    // The cast is unchecked: it holds because the object is created from T's own metaclass.
    T* p = static_cast<T*>(a_rGo.GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = a_bOnStart;
    }
    return p;
}

// The template of a legacy node effect, the effect-update component picking
// its Fx component "Effect" (which the caller adds, if any).
oCEntitySettingsGo* SampleEffect(oCGameLevel& a_rLevel, const char* a_pName, std::uint32_t a_uId, float a_fStopDelay,
                                 bool a_bKeepFirst, float a_fRed, float a_fGreen, float a_fBlue)
{
    // The key joins name and number, so "Lamp" with 1 gives the template name "Lamp - (1)". The
    // data record below gets the same two values separately; change both together, or the record
    // no longer matches its template.
    const oCString sKey = oCQ1KFxData::MakeKey(a_pName, a_uId);
    oCEntitySettingsGo* pTemplate = SampleTemplate(a_rLevel, sKey.GetText());
    if (auto* pUpdate = SampleCpnt<oCQ1EntityCpntKFxUpdateSettings>(*pTemplate, "Update", true))
    {
        pUpdate->m_fStopDelay = a_fStopDelay;
        pUpdate->m_bKeepPlayingFirst = a_bKeepFirst;
        pUpdate->m_oFxPicker.SetSelectionText(oCString("Effect"));
    }
    auto* pData = oMetaNew<oCQ1KFxData>();
    pData->m_sName = oCString(a_pName);
    pData->m_uIdentifier = a_uId;
    // Callers give only red, green and blue; the alpha is fixed at 1.
    pData->m_v4Colour1 = oCVec4(a_fRed, a_fGreen, a_fBlue, 1.0f);
    a_rLevel.AddOwnedObject(pData);
    return pTemplate;
}
} // namespace

// Fills the level in memory only; oSampleWriteRemasterEntityLevels saves it. The marker's name
// "HeroMarker" is repeated in the paths of the hero and of the checkpoint area, so renaming it
// means changing all three.
void oSampleBuildFxCommonLevel(oCGameLevel& a_rLevel)
{
    auto* pMarker = oMetaNew<oCDummyGo>();
    pMarker->SetName(oCString("HeroMarker"));
    a_rLevel.AddObject(pMarker);

    if (auto* pHero = SampleCpnt<oCQ1EntityCpntHeroSettings>(*SampleTemplate(a_rLevel, "HeroTemplate"), "Hero", true))
        pHero->m_pHeroMarker.SetPath(oSStringRef("HeroMarker"));
    if (auto* pEnemy =
            SampleCpnt<oCQ1EntityCpntEnemySettings>(*SampleTemplate(a_rLevel, "EnemyTemplate"), "Enemy", true))
        pEnemy->m_oBoneName.m_oDefaultValue.SetString(oSStringRef("Head"));
    oCEntitySettingsGo* pLamp = SampleTemplate(a_rLevel, "LampTemplate");
    // The picker is given "Bulb" before that component is created just below: it takes a name, not
    // a pointer, so only the spelling has to agree.
    if (auto* pAmpoule = SampleCpnt<oCQ1EntityCpntAmpouleSettings>(*pLamp, "Ampoule", true))
        pAmpoule->m_oLitCpntPicker.SetSelectionText(oCString("Bulb"));
    // Created inactive, since the ampoule is what lights it. The value repeats the colour of the
    // "Lamp" effect at the end of this function.
    if (auto* pBulb = SampleCpnt<oCEntityCpntConstantValueSettings>(*pLamp, "Bulb", false))
        pBulb->m_oValue.SetVec3(oCVec3(1.0f, 0.9f, 0.7f));
    if (auto* pArea = SampleCpnt<oCQ1EntityCpntCheckPointAreaSettings>(*SampleTemplate(a_rLevel, "CheckpointTemplate"),
                                                                        "Checkpoint", true))
    {
        pArea->m_pWatched.SetPath(oSStringRef("HeroMarker"));
        pArea->m_oBox = oCBox3(oCVec3(-2.0f, 0.0f, -2.0f), oCVec3(2.0f, 2.0f, 2.0f));
    }
    SampleEffect(a_rLevel, "Lamp", 1, 0.5f, false, 1.0f, 0.9f, 0.7f);
}

namespace
{
// Render settings that only the sky fades in: disabled, so that they never
// join the main view's settings on their own.
void SampleSkyRenderSettings(oCGameLevel& a_rLevel, const char* a_pName, const oCColor& a_cFog)
{
    auto* pGo = oTCreateSerializable<oCRenderSettingsGo>();
    pGo->SetName(oCString(a_pName));
    pGo->m_bEnabled = false;
    // The fog is the one settings block in the object, so the potion and twister skies differ only
    // in their fog colour.
    auto* pFog = oTCreateSerializable<oCQ1FogSettings>();
    pFog->m_cColor = a_cFog;
    pGo->AddSettings(pFog);
    a_rLevel.AddObject(pGo);
}
} // namespace

void oSampleBuildFxLevel01(oCGameLevel& a_rLevel)
{
    SampleEffect(a_rLevel, "Glow", 2, 0.0f, true, 1.0f, 0.8f, 0.3f);
    SampleEffect(a_rLevel, "FogBox", 3, 0.0f, true, 0.6f, 0.7f, 0.8f);
    // The returned template is passed straight on to receive the coin's pick-up effect. Name and
    // number come from shared constants instead of literals, so the key follows them if they
    // change.
    oSampleAddCoinPickFx(a_rLevel, *SampleEffect(a_rLevel, oLegacySampleCoinPick, oLegacySampleCoinPickNumber, 0.0f,
                                                 false, 1.0f, 0.85f, 0.3f));

    // These two names are what the sky component's paths refer to below.
    SampleSkyRenderSettings(a_rLevel, "PotionSkySettings", oCColor(0.55f, 0.35f, 0.7f, 1.0f));
    SampleSkyRenderSettings(a_rLevel, "TwisterSkySettings", oCColor(0.3f, 0.3f, 0.35f, 1.0f));
    // Kept in a variable because the sky component and its domes all go on this one template. The
    // dome loop starts only the first dome active; it compares pointers, not text, which works
    // because pDome is taken from the same array.
    oCEntitySettingsGo* pSky = SampleTemplate(a_rLevel, oSampleSkyTemplate);
    if (auto* pSkyCpnt = SampleCpnt<oCQ1EntityCpntSkySettings>(*pSky, "Sky follow", true))
    {
        pSkyCpnt->m_pPotionRenderSettings.SetPath(oSStringRef("PotionSkySettings"));
        pSkyCpnt->m_pTwisterRenderSettings.SetPath(oSStringRef("TwisterSkySettings"));
    }
    // The sample has one dome: the overlays use it too.
    for (const char* pDome : oCQ1EntityCpntSkySettings::DomeNames)
        if (auto* pGraphic = SampleCpnt<oCEntityCpnt3dGraphicObjectSettings>(*pSky, pDome,
                                                                               pDome == oCQ1EntityCpntSkySettings::DomeNames[0]))
            pGraphic->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Remaster\\decors\\ciel\\sky.fbx"));
}

void oSampleAddRootHeroTemplate(oCGameLevel& a_rLevel)
{
    auto* pMarker = oMetaNew<oCDummyGo>();
    // Other levels reach this marker as "GameRoot:HeroMarker" (oSampleHeroMarkerPath), so a new
    // name here must be changed there too, or the walk's checkpoint area loses what it watches.
    pMarker->SetName(oCString("HeroMarker"));
    a_rLevel.AddObject(pMarker);
    oCEntitySettingsGo* pTemplate = SampleTemplate(a_rLevel, oSampleRootHeroTemplate);
    if (auto* pHero = SampleCpnt<oCQ1EntityCpntHeroSettings>(*pTemplate, "Hero", true))
    {
        pHero->m_pHeroMarker.SetPath(oSStringRef("HeroMarker"));
        // Needs the hero settings as well as the template, hence its place inside the null check.
        oSampleAddHeroActionFx(*pTemplate, *pHero);
    }
    // Level 1's chasers look for the heroes in a GPN world of their own
    // (oSampleLevel1Chase.cpp).
    if (auto* pNode = SampleCpnt<oCEntityCpntGpnSettings>(*pTemplate, "Node", true))
    {
        pNode->m_oRadius.m_oDefaultValue.SetFloat(0.4f);
        pNode->m_iGpnId = oSampleHeroGpnId;
    }
}

void oSampleAddRootEnemyTemplate(oCGameLevel& a_rLevel)
{
    oCEntitySettingsGo* pEnemy = SampleTemplate(a_rLevel, oSampleRootEnemyTemplate);
    if (auto* pCpnt = SampleCpnt<oCQ1EntityCpntEnemySettings>(*pEnemy, "Enemy", true))
        oSampleAddEnemyActionFx(*pEnemy, *pCpnt);
}

void oSampleAddRootShadowSpotTemplate(oCGameLevel& a_rLevel)
{
    oCEntitySettingsGo* pSpot = SampleTemplate(a_rLevel, oSampleRootShadowSpotTemplate);
    // The mesh constant is also the entry name under which oSampleWriteRemasterMeshes writes the
    // disc, so template and file stay in step.
    if (auto* pGraphic = SampleCpnt<oCEntityCpnt3dGraphicObjectSettings>(*pSpot, "Spot", true))
        pGraphic->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(oSampleShadowSpotMesh));
}

void oSampleAddRootLampTemplate(oCGameLevel& a_rLevel)
{
    oCEntitySettingsGo* pLamp = SampleTemplate(a_rLevel, oSampleRootLampTemplate);
    // The legacy light gives no place: the node stands off the entity, on
    // the left of the sample level's crate as its camera sees it, in world
    // axes, since the ampoule turns the entity to face the camera.
    if (auto* pNode = SampleCpnt<oCEntityCpnt3dNodeSettings>(*pLamp, "Node", true))
    {
        pNode->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
        // The offset is added in world axes: for an entity at (10, 0, 5) the node stands at (13.5,
        // 0.8, 8), whichever way the entity is turned.
        pNode->m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
        pNode->m_oLocator.m_oPositionValue.m_oDefaultValue.SetVec3(
            oCVec3(oSampleRootLampAt[0], oSampleRootLampAt[1], oSampleRootLampAt[2]));
        // A fixed world direction, +z, so the node does not turn with the entity either.
        pNode->m_oLocator.m_eOrientationMode = oSEntityLocatorOrientationOverride::WorldAtValue;
        pNode->m_oLocator.m_oOrientationValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 1.0f));
    }
    // The ampoule alone switches the bulb, after the legacy light's state.
    if (auto* pBulb = SampleCpnt<oCEntityCpntOmniLightSettings>(*pLamp, "Bulb", false))
    {
        // Below the world-attached node: the entity's own node is in no scene.
        pBulb->m_oNodeCpntLocator.m_oCpnt.SetSelectionText(oCString("Node"));
        // Range, colour and intensity are pickers given just a default value, with no component
        // selected for them; the falloff distance is a plain number.
        pBulb->m_oRangePicker.m_oDefaultValue.SetFloat(2.0f);
        pBulb->m_fFalloffDistance = 1.0f;
        pBulb->m_oColorPicker.m_oDefaultValue.SetColor(oCColor(1.0f, 0.75f, 0.4f, 1.0f));
        pBulb->m_oIntensityPicker.m_oDefaultValue.SetFloat(2.0f);
    }
    if (auto* pAmpoule = SampleCpnt<oCQ1EntityCpntAmpouleSettings>(*pLamp, "Ampoule", true))
        pAmpoule->m_oLitCpntPicker.SetSelectionText(oCString("Bulb"));
}

// The root must end with a backslash, because the paths are joined as plain text: "Data\\" gives
// "Data\\Levels\\FxCommon.level.ot". Returns false if the folder cannot be made or a level cannot
// be saved.
bool oSampleWriteRemasterEntityLevels(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\"), false))
        return false;
    // Level files: the identifier (its short id the level's name), the links
    // and the level.
    oCGameLevel oCommon;
    oSampleBuildFxCommonLevel(oCommon);
    oCGameLevel oLevel01;
    oSampleBuildFxLevel01(oLevel01);
    // Left empty and shared by both saves: neither level names a dependency.
    oCGameLevelLinks oLinks;
    oCGameLevelIdentifier oCommonId;
    oCommonId.UiSetShortId(oCString("FxCommon"));
    oCGameLevelIdentifier oLevel01Id;
    // This short id is the first half of oSampleSkyTemplatePath, "FxLvl01:SkyTemplate", by which
    // level 1's sky spawner finds its template; the two must agree.
    oLevel01Id.UiSetShortId(oCString("FxLvl01"));
    // The second level is saved only if the first succeeded, and a first file already written is
    // not removed when the second fails.
    return oCommon.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\FxCommon.level.ot")), 0, &oCommonId, &oLinks) &&
           oLevel01.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\FxLvl01.level.ot")), 0, &oLevel01Id, &oLinks);
}
