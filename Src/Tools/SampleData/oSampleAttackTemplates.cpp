// The sample attacking entity templates, saved as text object files under "Entities".
#include "oSampleAttackTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionAttack.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/Action/oCEntityCpntGpnTargetAttack.h"
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"
#include "Engine/Entities/Action/oCEntityCpntProjectileAttack.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
// Creates a component of type T and gives it the name by which other components select it. The
// cast holds because the meta class comes from the same T. Null is handed back for the caller to
// test.
template <class T> T* SampleAttackCpnt(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bActive)
{
    auto* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = a_bActive;
    }
    return p;
}
} // namespace

void oSampleBuildSpikeTrapTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pSpikes = SampleAttackCpnt<oCEntityCpntCollisionVolumeSettings>(a_rTemplate, "Spikes", true);
    auto* pDamage = SampleAttackCpnt<oCEntityCpntBasicDamageSettings>(a_rTemplate, "Damage", false);
    auto* pAttack = SampleAttackCpnt<oCEntityCpntCollisionAttackSettings>(a_rTemplate, "Attack", true);
    // Tested once all three exist. If one is missing, none is configured, though those that were
    // created stay in the template under their names.
    if (pSpikes == nullptr || pDamage == nullptr || pAttack == nullptr)
        return;
    pSpikes->m_oColliderFilter = oPhysicFilterAll;
    // Half extents again: a flat plate of 2 x 0.5 x 2.
    pSpikes->m_oShape.m_v3BoxHalfExtents = oCVec3(1.0f, 0.25f, 1.0f);
    pSpikes->m_bGhost = true;
    pDamage->m_fDamage = 10.0f;
    // The attack is joined to its damage and its volume by their unique names, so these strings
    // must equal those given at creation above.
    pAttack->m_oDamageSettingsCpnt.SetSelectionText(oCString("Damage"));
    pAttack->m_oCollisionVolumeCpnt.SetSelectionText(oCString("Spikes"));
}

void oSampleBuildArcherTemplate(oCEntitySettings& a_rTemplate)
{
    // The components form a chain by name: Strike takes its targets from Targets, which takes its
    // nodes from Traverser, while Strike and Bow both draw on the one Damage. Strike and Bow start
    // inactive, whereas the perception components run from the start.
    auto* pNode = SampleAttackCpnt<oCEntityCpntGpnSettings>(a_rTemplate, "Node", true);
    auto* pTraverser = SampleAttackCpnt<oCEntityCpntGpnTraverserSettings>(a_rTemplate, "Traverser", true);
    auto* pTargets = SampleAttackCpnt<oCEntityCpntGpnTargetComputerSettings>(a_rTemplate, "Targets", true);
    auto* pDamage = SampleAttackCpnt<oCEntityCpntBasicDamageSettings>(a_rTemplate, "Damage", false);
    auto* pStrike = SampleAttackCpnt<oCEntityCpntGpnTargetAttackSettings>(a_rTemplate, "Strike", false);
    auto* pBow = SampleAttackCpnt<oCEntityCpntProjectileAttackSettings>(a_rTemplate, "Bow", false);
    // Not a component of the template: it has no name there and is handed to Traverser, which
    // searches around the position.
    auto* pAround = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
    if (pNode == nullptr || pTraverser == nullptr || pTargets == nullptr || pDamage == nullptr ||
        pStrike == nullptr || pBow == nullptr || pAround == nullptr)
        return;
    pNode->m_oRadius.m_oDefaultValue.SetFloat(0.5f);
    pAround->m_oMaxRadius.m_oDefaultValue.SetFloat(20.0f);
    pTraverser->AddTraverser(pAround);
    pTargets->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
    // The search reaches out to 20, but at most one target is kept.
    pTargets->m_oMaxTargetCount.m_oDefaultValue.SetInt(1);
    // Shared by the strike and the bow, so a change here alters both.
    pDamage->m_fDamage = 5.0f;
    pStrike->m_oGpnTargetComputerCpnt.SetSelectionText(oCString("Targets"));
    pStrike->m_oDamageSettingsCpnt.SetSelectionText(oCString("Damage"));
    // This path names an object "Arrow" in the level, not the Arrow.ot file written below, so the
    // level has to provide a template of that name.
    pBow->m_pProjectileTemplate.SetPath(oSStringRef("level:Arrow"));
    // Raises the bow's locator by 1.5 in local space, so arrows do not start at the archer's feet.
    pBow->m_oLocator.m_oLocalTransform.m_oPositionY.m_oDefaultValue.SetFloat(1.5f);
    pBow->m_oDamageSettingsCpnt.SetSelectionText(oCString("Damage"));
    pBow->m_bCanHitOwner = false;
    pBow->m_oSpeed.m_oDefaultValue.SetFloat(15.0f);
}

void oSampleBuildArrowTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pFlight = SampleAttackCpnt<oCEntityCpntProjectileSettings>(a_rTemplate, "Flight", true);
    if (pFlight == nullptr)
        return;
    // The arrow has two separate limits: 2 once stuck in the ground, and 5 for its life as a
    // whole.
    pFlight->m_fDamping = 0.1f;
    pFlight->m_fStuckInGroundDuration = 2.0f;
    pFlight->m_fMaxLifeTime = 5.0f;
    pFlight->m_oChekColliderFilter = oPhysicFilterAll;
    pFlight->m_oGroundColliderFilter = oPhysicFilterAll;
}

// Builds the three templates in memory, then saves them in turn. The first failed save stops the
// rest and returns false, but files already written remain. The build functions report nothing, so
// a template left incomplete does not change the result.
bool oSampleWriteAttackTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTrap, oArcher, oArrow;
    oSampleBuildSpikeTrapTemplate(oTrap);
    oSampleBuildArcherTemplate(oArcher);
    oSampleBuildArrowTemplate(oArrow);
    return SaveObjectFile(&oTrap, oCString(oSStringRef(a_sRoot + "Entities\\SpikeTrap.ot")), false) &&
           SaveObjectFile(&oArcher, oCString(oSStringRef(a_sRoot + "Entities\\Archer.ot")), false) &&
           SaveObjectFile(&oArrow, oCString(oSStringRef(a_sRoot + "Entities\\Arrow.ot")), false);
}
