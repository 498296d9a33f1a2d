// The sample chaser, spreader and pickup, saved as text object files under "Entities".
#include "oSampleChaseTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/Visual/oCEntityCpntSpreadPos.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
// Creates a component settings object of class T inside the template, names it and sets whether it
// starts with the entity. The static_cast holds because T's own meta class is what the template is
// asked to create. The result can be null, so callers test it before writing any field.
template <class T> T* SampleChaseAdd(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bOnStart)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        // Pickers and value sources refer to a component by this name, so it has to match their
        // strings exactly.
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = a_bOnStart;
    }
    return p;
}

// Stores just the name; nothing here checks that the template has such a component, so renaming
// one means changing its pickers too.
void SampleChasePick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

// A value picker reading a component's output.
void SampleChaseSource(oCEntityCpntValuePicker& a_rPicker, const char* a_pCpnt, std::uint32_t a_uOutput)
{
    a_rPicker.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput));
}
} // namespace

// Creates all three components before setting any values, so a failed creation leaves the template
// with unconfigured settings. The function returns nothing, so the caller isn't told.
void oSampleBuildChaserTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pProfile = SampleChaseAdd<oCEntityCpntPathfindingProfileSettings>(a_rTemplate, "Profile", true);
    auto* pAttack = SampleChaseAdd<oCEntityCpntAttackPosComputerSettings>(a_rTemplate, "AttackPos", true);
    auto* pGoTo = SampleChaseAdd<oCEntityCpntGoToSteeringSettings>(a_rTemplate, "GoTo", true);
    if (pProfile == nullptr || pAttack == nullptr || pGoTo == nullptr)
        return;
    pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
    pProfile->m_fSearchExtent = 2.0f;
    pAttack->m_oTargetPosition.m_oDefaultValue.SetVec3(oCVec3(6.0f, 0.0f, 6.0f));
    // Keep the three distances in ascending order: the preferred 2 lies inside the allowed band
    // from 1 to 3.
    pAttack->m_fMinDistance = 1.0f;
    pAttack->m_fPreferredDistance = 2.0f;
    pAttack->m_fMaxDistance = 3.0f;
    SampleChasePick(pAttack->m_oPathfindingProfileCpnt, "Profile");
    SampleChasePick(pGoTo->m_oPathfindingProfilePicker, "Profile");
    pGoTo->m_oSpeedPicker.m_oDefaultValue.SetFloat(3.0f);
    pGoTo->m_fSlowDownDistance = 2.0f;
    // GoTo heads for the computed attack position and not for the target itself; changing the
    // target point above is enough to redirect both components.
    SampleChaseSource(pGoTo->m_oTargetPicker, "AttackPos", oCEntityCpntAttackPosComputer::AttackPositionOutputId);
}

void oSampleBuildSpreaderTemplate(oCEntitySettings& a_rTemplate, const char* a_pPickupObject)
{
    // Neither component starts with the entity: Spread waits for an outside activation and then
    // starts Drop itself through m_oActivatedCpnt.
    auto* pSpread = SampleChaseAdd<oCEntityCpntSpreadPosSettings>(a_rTemplate, "Spread", false);
    auto* pDrop = SampleChaseAdd<oCEntityCpntEntitySpawnerSettings>(a_rTemplate, "Drop", false);
    if (pSpread == nullptr || pDrop == nullptr)
        return;
    pSpread->m_oCountPicker.m_oDefaultValue.SetInt(4);
    pSpread->m_eShape = oSEntityCpntSpreadShape::CircleUp;
    pSpread->m_oRadiusPicker.m_oDefaultValue.SetFloat(2.0f);
    pSpread->m_eDirection = oSEntityCpntSpreadDir::Epicenter;
    SampleChasePick(pSpread->m_oActivatedCpnt, "Drop");
    pDrop->m_oEntitySettingsGo.SetPath(oSStringRef(a_pPickupObject));
    pDrop->m_eSpawnMode = oSEntityCpntEntitySpawnerMode::WorldSpawn;
    // One spawner serves all four positions, so it has to switch off after each spawn to be ready
    // for the next activation.
    pDrop->m_bAutoDeactivate = true;
    // Each pickup stands where the spread's last position was published.
    pDrop->m_oSpawnLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    SampleChaseSource(pDrop->m_oSpawnLocator.m_oPositionValue, "Spread", oCEntityCpntSpreadPos::PositionOutputId);
}

void oSampleBuildPickupTemplate(oCEntitySettings& a_rTemplate)
{
    if (auto* pWorth = SampleChaseAdd<oCEntityCpntConstantValueSettings>(a_rTemplate, "Worth", true))
        pWorth->m_oValue.SetInt(10);
}

bool oSampleWriteChaseTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oChaser;
    oSampleBuildChaserTemplate(oChaser);
    oCEntitySettings oSpreader;
    // This is the name of a settings game object, not the path of the Pickup.ot file written
    // below.
    oSampleBuildSpreaderTemplate(oSpreader, "Pickup");
    oCEntitySettings oPickup;
    oSampleBuildPickupTemplate(oPickup);
    // The && chain stops at the first failed save, so false can still leave earlier files on disk.
    return SaveObjectFile(&oChaser, oCString(oSStringRef(a_sRoot + "Entities\\Chaser.ot")), false) &&
           SaveObjectFile(&oSpreader, oCString(oSStringRef(a_sRoot + "Entities\\Spreader.ot")), false) &&
           SaveObjectFile(&oPickup, oCString(oSStringRef(a_sRoot + "Entities\\Pickup.ot")), false);
}
