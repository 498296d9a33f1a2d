// The sample breakable crate and its pieces, saved as text object files under "Entities".
#include "oSampleCrateTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/oCEntityCpntDespawn.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntHitEjection.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntityCpntSequence.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
// Null when the template creates no component; otherwise the name set here is the one the pickers
// below must repeat.
template <class T> T* SampleCrateAdd(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bOnStart)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = a_bOnStart;
    }
    return p;
}

void SampleCratePick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

// Appends a picker, so the order of calls is the order of the entries, which matters for the
// sequence's steps.
void SampleCratePickInto(oCTVector<oCEntityCpntPicker>& a_rv, const char* a_pName)
{
    oCEntityCpntPicker o;
    o.SetSelectionText(oCString(a_pName));
    a_rv.Add(o);
}
} // namespace

// The parts form a chain: Body passes hits to Hits, Life loses points through Hits, and its death
// activates Break, which runs the two spawners and then Gone. Eject gives the spawned pieces their
// speed.
void oSampleBuildCrateTemplate(oCEntitySettings& a_rTemplate, const char* a_pPieceObject)
{
    auto* pHits = SampleCrateAdd<oCEntityCpntHittableSettings>(a_rTemplate, "Hits", true);
    auto* pLife = SampleCrateAdd<oCEntityCpntHitPointSettings>(a_rTemplate, "Life", true);
    // Break, the spawners and Gone must stay inactive at start, or the crate would fall apart as
    // soon as it appeared.
    auto* pBreak = SampleCrateAdd<oCEntityCpntSequenceSettings>(a_rTemplate, "Break", false);
    auto* pLeft = SampleCrateAdd<oCEntityCpntEntitySpawnerSettings>(a_rTemplate, "PieceLeft", false);
    auto* pRight = SampleCrateAdd<oCEntityCpntEntitySpawnerSettings>(a_rTemplate, "PieceRight", false);
    auto* pGone = SampleCrateAdd<oCEntityCpntDespawnSettings>(a_rTemplate, "Gone", false);
    auto* pEject = SampleCrateAdd<oCEntityCpntHitEjectionSettings>(a_rTemplate, "Eject", true);
    auto* pBody = SampleCrateAdd<oCEntityCpntBasicDynamicSettings>(a_rTemplate, "Body", true);
    if (pHits == nullptr || pLife == nullptr || pBreak == nullptr || pLeft == nullptr || pRight == nullptr ||
        pGone == nullptr || pEject == nullptr || pBody == nullptr)
        return;
    // Three hits of 10 use up the 30 points, if the damage arrives unscaled.
    pLife->m_oMaxHitPoint.m_oDefaultValue.SetFloat(30.0f);
    SampleCratePick(pLife->m_oHittableCpnt, "Hits");
    SampleCratePick(pLife->m_oActivateOnDeathCpnt, "Break");
    // Gone comes last because the spawners belong to the crate: despawning it first would remove
    // them before they had produced the pieces.
    for (const char* pStep : {"PieceLeft", "PieceRight", "Gone"})
        SampleCratePickInto(pBreak->m_vSteps, pStep);
    for (const auto& [pSpawner, fSide] : {std::pair{pLeft, -0.3f}, std::pair{pRight, 0.3f}})
    {
        pSpawner->m_oEntitySettingsGo.SetPath(oSStringRef(a_pPieceObject));
        pSpawner->m_eSpawnMode = oSEntityCpntEntitySpawnerMode::WorldSpawn;
        pSpawner->m_bAutoDeactivate = true;
        // The pieces appear 0.3 to either side and 0.5 up, which is sqrt(0.09 + 0.25), about 0.58,
        // from the entity's origin.
        pSpawner->m_oSpawnLocator.m_oLocalTransform.AddPosition(fSide, 0.5f, 0.0f);
    }
    // The pieces' bodies add the ejection to their velocity as it is: the
    // values are speeds in metres a second, which fall off with the
    // distance from the crate's centre (a piece starts 0.58 m from it).
    pEject->m_oAxialForce.m_oDefaultValue.SetFloat(1.0f);
    pEject->m_oRadialForce.m_oDefaultValue.SetFloat(6.0f);
    // The radius has to exceed that 0.58, or the pieces would start beyond the ejection's reach.
    pEject->m_oRadius.m_oDefaultValue.SetFloat(2.0f);
    // Another piece would need its spawner added here as well as in the sequence's steps and in
    // the loop above.
    SampleCratePickInto(pEject->m_voEntitySpawners, "PieceLeft");
    SampleCratePickInto(pEject->m_voEntitySpawners, "PieceRight");
    pBody->m_fWeight = 100.0f;
    pBody->m_oColliderFilter = oPhysicFilterAll;
    // This has to be the same component Life watches, so that a blow on the body costs hit points.
    SampleCratePick(pBody->m_oHittableCpnt, "Hits");
}

// A piece has a body but no hittable or hit points, so it can't break further. At weight 5 it is a
// twentieth of the crate's 100.
void oSampleBuildCratePieceTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pBody = SampleCrateAdd<oCEntityCpntBasicDynamicSettings>(a_rTemplate, "Body", true);
    if (pBody == nullptr)
        return;
    pBody->m_fWeight = 5.0f;
    pBody->m_oColliderFilter = oPhysicFilterAll;
}

bool oSampleWriteCrateTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oCrate;
    // The spawners look up a settings game object by this name; it isn't the path of the file
    // saved below.
    oSampleBuildCrateTemplate(oCrate, "CratePiece");
    oCEntitySettings oPiece;
    oSampleBuildCratePieceTemplate(oPiece);
    // The piece is saved only if the crate was, so a false result may leave Crate.ot alone on
    // disk.
    return SaveObjectFile(&oCrate, oCString(oSStringRef(a_sRoot + "Entities\\Crate.ot")), false) &&
           SaveObjectFile(&oPiece, oCString(oSStringRef(a_sRoot + "Entities\\CratePiece.ot")), false);
}
