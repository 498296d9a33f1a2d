/*
 * Runs a group of mechanism hooks together with its two components, the marker shown for a
 * selected hook, two spinning nodes and the spitter and light child groups. The life component at
 * the end receives start, restart, stop, pause, resume and update and passes each to the group,
 * which calls its own components first. Any such call may destroy the group, so the walks report
 * whether it still stands and the callers return at once when it does not. Load creates the
 * texture matrix that Prepare then connects to the marker and UpdateGroup moves.
 */
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKGrpMeca> s_oMecaGroupRegistration(4, 11);
const CKTClassRegistration<CKGrpMecaLife> s_oMecaGroupLifeRegistration(5, 10);

// Each component of the group in turn (the second first when asked), its
// slot read as it stands when reached. A component's call may release the
// group (Clear forgets the components) or destroy it: the walk ends then,
// false, and the caller touches nothing of the group.
template<class TFn>
bool MecaForComponents(CKGrpMeca& a_rMeca, bool a_bSecondFirst, TFn&& a_fnCall)
{
    const oCLifeGuard oAlive(a_rMeca.m_oLife);
    // With a_bSecondFirst and two slots the indexes run 1, 0 instead of 0, 1. Empty slots are
    // skipped.
    for (int i = 0; i < CKGrpMeca::CpntCount; ++i)
        if (IKGrpMecaCpnt* pCpnt = a_rMeca.m_apCpnt[a_bSecondFirst ? CKGrpMeca::CpntCount - 1 - i : i])
        {
            a_fnCall(*pCpnt);
            // Tested after the last call too, so a true result means the group outlived every
            // component call.
            if (!oAlive.IsAlive())
                return false;
        }
    return true;
}

void MecaGroupTimes(IKTime* a_pTime, float& a_rTotal, float& a_rDelta)
{
    // A null time or one that is not a CKTime gives 0 for both values, so an update with it
    // advances no angle.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    a_rTotal = pTime ? pTime->GetTotal() : 0.0f;
    a_rDelta = pTime ? pTime->GetDelta() : 0.0f;
}

template<class T>
bool MecaGroupReadRefs(IKFile* a_pFile, T** a_ppFields, int a_iCount, std::uint32_t a_uKindWord)
{
    // Stops at the first reference that fails; the fields before it have already been overwritten.
    for (int i = 0; i < a_iCount; ++i)
        if (!KReadKindRef(a_pFile, a_ppFields[i], a_uKindWord))
            return false;
    return true;
}

template<class T>
void MecaGroupWriteRefs(IKFile* a_pFile, T* const* a_ppFields, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        KWriteObjectRef(a_pFile, a_ppFields[i]);
}

void MecaGroupDeclare(IKSerializable* a_pObject, int a_iKind)
{
    // Optional parts may be null, which spares DeclareSave a test for each of them.
    if (a_pObject)
        a_pObject->DeclareSave(a_iKind);
}
} // namespace

int IKGrpMecaCpnt::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

CKGrpMeca::~CKGrpMeca()
{
    DestroyUvMatrix();
}

// The group owns this matrix. Setting the pointer to null lets Clear, Load and the destructor each
// call this in any order without destroying it twice.
void CKGrpMeca::DestroyUvMatrix()
{
    if (m_pMarkerUvMatrix)
        GfxMatrixDestroy(m_pMarkerUvMatrix);
    m_pMarkerUvMatrix = nullptr;
}

void CKGrpMeca::Clear()
{
    ClearGroup();
    DestroyUvMatrix();
    // The components and effects are only forgotten here, not destroyed; the matrix above is the
    // one thing this class frees itself.
    m_apCpnt[0] = m_apCpnt[1] = nullptr;
    m_apFx[0] = m_apFx[1] = nullptr;
}

int CKGrpMeca::DeclareSave(int a_iKind)
{
    // The group registers before its parts, and the components go second slot first, as in
    // SwitchSector. Kinds other than the level stop after the components.
    KRegisterForSave(this);
    IKGroup<IKHook>::DeclareSave(a_iKind);
    MecaGroupDeclare(m_apCpnt[1], a_iKind);
    MecaGroupDeclare(m_apCpnt[0], a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    for (int i = IconCount; i-- > 0;)
        MecaGroupDeclare(m_apMarkerIcon[i], a_iKind);
    MecaGroupDeclare(m_pMarkerBranch, a_iKind);
    MecaGroupDeclare(m_pMarkerFx, a_iKind);
    MecaGroupDeclare(m_pMarkerNode, a_iKind);
    MecaGroupDeclare(m_apFx[1], a_iKind);
    MecaGroupDeclare(m_apFx[0], a_iKind);
    MecaGroupDeclare(m_apSpinNode[0], a_iKind);
    MecaGroupDeclare(m_apSpinNode[1], a_iKind);
    MecaGroupDeclare(m_pSounds, a_iKind);
    return 1;
}

int CKGrpMeca::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    // The slot count goes ahead of the component references because Load reads it to know how many
    // follow. The order of everything written here must stay that of Load.
    const std::uint32_t uCount = CpntCount;
    a_pFile->WriteValues(&uCount, 4, 1);
    MecaGroupWriteRefs(a_pFile, m_apCpnt, CpntCount);
    KWriteObjectRef(a_pFile, m_pMarkerFx);
    MecaGroupWriteRefs(a_pFile, m_apMarkerIcon, IconCount);
    KWriteObjectRef(a_pFile, m_pMarkerBranch);
    KWriteObjectRef(a_pFile, m_pMarkerNode);
    MecaGroupWriteRefs(a_pFile, m_apFx, 2);
    MecaGroupWriteRefs(a_pFile, m_apSpinNode, 2);
    KWriteObjectRef(a_pFile, m_pSpitterGroup);
    KWriteObjectRef(a_pFile, m_pSounds);
    const float afFloats[9] = {m_fUSpeed, m_fUWaveFreq, m_fUWaveAmp, m_fVSpeed, m_fVWaveFreq,
                               m_fVWaveAmp, m_afAux[0], m_afAux[1],  m_afAux[2]};
    a_pFile->WriteValues(afFloats, 4, 9);
    return 1;
}

int CKGrpMeca::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<IKHook>::Load(a_pFile, a_iKind))
        return 0;
    // A count of two makes the later size check ask for 2 * 4 + 24 * 4 + 36 = 140 bytes, so a
    // short record is refused before any reference below is read.
    std::uint32_t uCount = 0;
    if (!KRecordHolds(a_pFile, 4) || !KReadValue(a_pFile, uCount))
        return 0;
    // Files hold two slots; more would not fit the group's two.
    if (uCount > std::uint32_t(CpntCount))
        return KFrameworkReport(this, "more than two components"), 0;
    // The references after the components (24 words) and the nine floats.
    if (!KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 24 * 4 + 36))
        return 0;
    // A count of 0 or 1 is accepted, so both slots are emptied first; a slot the file does not
    // fill stays null instead of keeping an older component.
    m_apCpnt[0] = m_apCpnt[1] = nullptr;
    if (!MecaGroupReadRefs(a_pFile, m_apCpnt, int(uCount), IKGrpMecaCpnt::ClassWord)
        || !KReadKindRef(a_pFile, m_pMarkerFx, CParticlesNodeFx::ClassWord)
        || !MecaGroupReadRefs(a_pFile, m_apMarkerIcon, IconCount, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pMarkerBranch, CSGBranch::ClassWord)
        || !KReadKindRef(a_pFile, m_pMarkerNode, CSGLeaf::ClassWord))
        return 0;
    // A second Load must free the matrix of the first before making its own. If a later read
    // fails, the new matrix stays with the group and is freed by Clear or the destructor.
    DestroyUvMatrix();
    m_pMarkerUvMatrix = GfxMatrixCreate();
    float afFloats[9] = {};
    if (!MecaGroupReadRefs(a_pFile, m_apFx, 2, CParticlesNodeFx::ClassWord)
        || !MecaGroupReadRefs(a_pFile, m_apSpinNode, 2, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pSpitterGroup, IKBaseGroup::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) || a_pFile->ReadValues(afFloats, 4, 9) != 36)
        return 0;
    // The floats went through a local array, so these fields change only once all nine (36 bytes)
    // have arrived.
    m_fUSpeed = afFloats[0];
    m_fUWaveFreq = afFloats[1];
    m_fUWaveAmp = afFloats[2];
    m_fVSpeed = afFloats[3];
    m_fVWaveFreq = afFloats[4];
    m_fVWaveAmp = afFloats[5];
    for (int i = 0; i < 3; ++i)
        m_afAux[i] = afFloats[6 + i];
    return 1;
}

int CKGrpMeca::Prepare(int a_iKind)
{
    if (!IKGroup<IKHook>::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Needs the matrix that Load created, so Prepare has to come after Load.
    KMecaScrollNodeTextures(m_pMarkerNode, m_pMarkerUvMatrix);
    // Sounds 0 and 1 are those played on selecting and on releasing a hook. Their position is
    // zeroed and their attached flag cleared; missing ones are skipped.
    if (m_pSounds)
        for (std::uint32_t i = 0; i < 2; ++i)
            if (CSSoundObject* pSound = m_pSounds->GetObject(i))
            {
                pSound->m_afPosition[0] = pSound->m_afPosition[1] = pSound->m_afPosition[2] = 0.0f;
                pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
            }
    return 1;
}

int CKGrpMeca::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The upper bits are dropped: 0x00051202 is handled as 0x1202. Handled messages answer 0,
    // others 1.
    const int iMessage = a_iMessage & 0xFFFF;
    switch (iMessage)
    {
    case 0x0904:
        return 0;
    case 0x1000:
    case 0x1001:
        KAnswerBeaconBlockMessage(iMessage, a_pParameter);
        return 0;
    case 0x1202:
    // 0x1202 switches the sector on and 0x1203 off. The sector is the parameter's low byte, so
    // 0x0107 gives 7.
    case 0x1203:
        SwitchSector(int(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFFu), iMessage == 0x1202);
        return 0;
    default:
        return 1;
    }
}

void CKGrpMeca::SwitchSector(int a_iSector, bool a_bActive)
{
    // The spitters' switches may let this group go too (with the level).
    const oCLifeGuard oGroup(m_oLife);
    // The order is this group's hooks, the spitter group's hooks, then the components. A false
    // answer ends the switch before another member is read.
    if (!KMecaSwitchSectorHooks(this, a_iSector, a_bActive))
        return;
    (void)KMecaSwitchSectorHooks(m_pSpitterGroup, a_iSector, a_bActive);
    // The spitter walk's own result is ignored: what matters for the next step is whether this
    // group still stands, and the guard tells that.
    if (!oGroup.IsAlive())
        return;
    // The pointer carries the sector number itself, not an address, in the same form as the
    // parameter of OnMessage.
    void* pSector = reinterpret_cast<void*>(std::uintptr_t(a_iSector));
    (void)MecaForComponents(*this, true, [&](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnMessage(a_bActive ? 0x1202 : 0x1203, pSector); });
}

void CKGrpMeca::SwitchMarkerFx(bool a_bOn)
{
    if (m_pMarkerFx)
        m_pMarkerFx->SetActive(a_bOn);
}

void CKGrpMeca::SelectMeca(IKHkMeca* a_pMeca, int a_iIcon)
{
    // An icon field of all ones means nothing is selected. Both the field and the pointer must be
    // free, so a new selection is ignored until ReleaseSelection or OnLifeStart has reset them.
    if ((m_u32MarkerFlags & IconMask) != IconMask || m_pSelectedMeca || a_iIcon < 0 || a_iIcon >= IconCount)
        return;
    m_u32MarkerFlags = (m_u32MarkerFlags & ~IconMask) | (std::uint32_t(a_iIcon) << IconShift);
    if (m_pMarkerBranch)
    {
        // The branch shows one icon at a time, so the former one is detached first. An icon that
        // still has a parent elsewhere is left there.
        if (m_pMarkerBranch->m_pFirstChild)
            m_pMarkerBranch->DetachAllChildren();
        if (m_apMarkerIcon[a_iIcon] && !m_apMarkerIcon[a_iIcon]->m_pParent)
            m_pMarkerBranch->AddChild(m_apMarkerIcon[a_iIcon]);
    }
    KMecaShowNode(m_pMarkerBranch, true);
    KMecaShowNode(m_pMarkerNode, true);
    SwitchMarkerFx(true);
    // Set before OnSelected, so a SelectMeca call made from inside it is refused. A null hook
    // still shows the marker, and the icon field alone then blocks further selections.
    m_pSelectedMeca = a_pMeca;
    if (a_pMeca)
        a_pMeca->OnSelected();
    KMecaPlaySound(m_pSounds, 0, nullptr, 1.0f);
    KMecaTellSelection(true, a_iIcon);
}

void CKGrpMeca::ReleaseSelection()
{
    // Only the hook's notice depends on a selection. The hiding, the sound and the final notice
    // below happen even when nothing was selected, as on a restart.
    if (m_pSelectedMeca)
    {
        m_pSelectedMeca->OnDeselected();
        m_pSelectedMeca = nullptr;
    }
    if (m_pMarkerBranch && m_pMarkerBranch->m_pFirstChild)
        m_pMarkerBranch->DetachAllChildren();
    KMecaShowNode(m_pMarkerBranch, false);
    KMecaShowNode(m_pMarkerNode, false);
    SwitchMarkerFx(false);
    // All ones again, which lets SelectMeca accept the next hook.
    m_u32MarkerFlags |= IconMask;
    KMecaPlaySound(m_pSounds, 1, nullptr, 1.0f);
    KMecaTellSelection(false, 0);
}

void CKGrpMeca::OnLifeStart()
{
    // The components start before the child groups. If one of them ends the group, nothing below
    // may run.
    if (!MecaForComponents(*this, false, [](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnStart(); }))
        return;
    const bool bAlive = WalkChildren([](IKBaseGroup& a_rChild) {
        if (auto* pSpitters = dynamic_cast<CKGrpBonusSpitter*>(&a_rChild))
            pSpitters->ResetQueue(true);
        if (auto* pLights = dynamic_cast<CKGrpLight*>(&a_rChild))
        {
            // Each light starts before the group sets its initial states, and that last step is
            // skipped when a light's start let the light group go.
            const bool bLightsStay = pLights->WalkHooks([](IKHook& a_rHook) {
                if (auto* pLight = dynamic_cast<CKHkLight*>(&a_rHook))
                    pLight->OnStart();
            });
            if (bLightsStay)
                pLights->InitStates();
        }
    });
    if (!bAlive)
        return;
    // The selection is dropped directly rather than through ReleaseSelection, so no hook is told
    // and no sound plays at the start of a life.
    KMecaShowNode(m_pMarkerNode, false);
    m_pSelectedMeca = nullptr;
    SwitchMarkerFx(false);
    m_u32MarkerFlags |= IconMask;
    m_fSpinAngle = 0.0f;
}

void CKGrpMeca::OnLifeRestart()
{
    if (!MecaForComponents(*this, false, [](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnRestart(); }))
        return;
    // Resetting a spitter queue calls nothing out.
    std::uint32_t uCount = 0;
    for (IKBaseGroup* p = m_pFirstChild; p && uCount < KMaxFrameworkList; p = p->m_pNextGroup, ++uCount)
        if (auto* pSpitters = dynamic_cast<CKGrpBonusSpitter*>(p))
            pSpitters->ResetQueue(false);
    // Unlike OnLifeStart, a restart may find a hook selected, so it goes through the full release
    // with its notices and sound.
    ReleaseSelection();
}

// Stop, pause and resume reach only the components. The walk's result can be dropped because
// nothing of the group is touched afterwards.
void CKGrpMeca::OnLifeStop()
{
    (void)MecaForComponents(*this, false, [](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnStop(); });
}

void CKGrpMeca::OnLifePause()
{
    (void)MecaForComponents(*this, false, [](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnPause(); });
}

void CKGrpMeca::OnLifeResume()
{
    (void)MecaForComponents(*this, false, [](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.OnResume(); });
}

void CKGrpMeca::UpdateGroup(IKTime* a_pTime)
{
    float fTotal = 0.0f, fDelta = 0.0f;
    MecaGroupTimes(a_pTime, fTotal, fDelta);
    // The times were taken beforehand; once a component has ended the group, no member may be
    // read.
    if (!MecaForComponents(*this, false, [a_pTime](IKGrpMecaCpnt& a_rCpnt) { a_rCpnt.Update(a_pTime); }))
        return;
    if (m_pSelectedMeca)
    {
        // The marker turns only while a hook is selected, by 90 per unit of time: a delta of 0.5
        // turns it by 45.
        RotateNodeFrame(m_pMarkerBranch, GfxVector3{0.0f, 1.0f, 0.0f}, fDelta * 90.0f);
        if (m_pMarkerUvMatrix)
        {
            // Each offset is a steady drift plus a cosine wave, computed from the total time and
            // not accumulated.
            const double dU = std::cos(double(m_fUWaveFreq * fTotal)) * m_fUWaveAmp + m_fUSpeed * fTotal;
            const double dV = std::cos(double(m_fVWaveFreq * fTotal)) * m_fVWaveAmp + m_fVSpeed * fTotal;
            // Only the fraction is kept, so the offset stays small as time grows: 2.3 becomes 0.3,
            // and -0.25 becomes 0.75.
            m_pMarkerUvMatrix->m_vPos = {float(dU - std::floor(dU)), float(dV - std::floor(dV)), 0.0f};
            // The matrix now holds an offset, so it must no longer be marked as identity.
            m_pMarkerUvMatrix->m_uFlags &= ~GfxMatrixIdentity;
        }
    }
    // The angle advances while at least one of the two nodes hangs in a scene branch; otherwise it
    // keeps its value.
    if ((m_apSpinNode[0] && m_apSpinNode[0]->m_pParent) || (m_apSpinNode[1] && m_apSpinNode[1]->m_pParent))
    {
        m_fSpinAngle += fDelta;
        // One subtraction is enough as long as a single delta is shorter than a full turn.
        if (m_fSpinAngle >= FullTurn)
            m_fSpinAngle -= FullTurn;
        KMecaSetNodeYaw(m_apSpinNode[0], m_fSpinAngle);
        // The second node gets the negated angle, so the pair turns in opposite directions.
        KMecaSetNodeYaw(m_apSpinNode[1], -m_fSpinAngle);
    }
    // The spitter child groups hand out, the light groups light; other
    // child groups do nothing.
    (void)WalkChildren([a_pTime](IKBaseGroup& a_rChild) {
        if (auto* pSpitters = dynamic_cast<CKGrpBonusSpitter*>(&a_rChild))
            pSpitters->HandOut(a_pTime);
        if (auto* pLights = dynamic_cast<CKGrpLight*>(&a_rChild))
            pLights->Update(a_pTime);
    });
}

void CKGrpMeca::EmitFx(const KV3d& a_rPosition, int a_iIndex)
{
    // Any other index, or an empty slot, emits nothing.
    if (a_iIndex == 0 || a_iIndex == 1)
        if (CParticlesNodeFx* pFx = m_apFx[a_iIndex])
            pFx->EmitAt(GfxVector3{a_rPosition.x, a_rPosition.y, a_rPosition.z}, nullptr);
}

GfxFrame* CKGrpMeca::GetMarkerFrame() const
{
    return m_pMarkerNode ? m_pMarkerNode->GetFrame() : nullptr;
}

KV3d CKGrpMeca::GetMarkerPosition() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pMarkerNode);
    // Without a matrix the answer is a default position, which the caller cannot tell from a
    // marker that really stands there.
    return pMatrix ? KV3d{pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z} : KV3d{};
}

KV3d CKGrpMeca::GetMarkerBranchPosition() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pMarkerBranch);
    return pMatrix ? KV3d{pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z} : KV3d{};
}

void CKGrpMeca::SetMarkerBranchPosition(const KV3d& a_rPosition)
{
    SetNodeMatrixPosition(m_pMarkerBranch, GfxVector3{a_rPosition.x, a_rPosition.y, a_rPosition.z});
}

CKGrpMeca* CKGrpMecaLife::GetMecaGroup() const
{
    // Null when no group is set or it is of another kind; the calls below then do nothing.
    return KCastRef<CKGrpMeca>(m_pGroup);
}

int CKGrpMecaLife::DeclareSave(int a_iKind)
{
    // Registers itself for every kind before passing the declaration on to its group.
    KRegisterForSave(this);
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

int CKGrpMecaLife::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    (void)a_iKind;
    return 1;
}

int CKGrpMecaLife::Load(IKFile* a_pFile, int a_iKind)
{
    // Passing the class word here asks for a CKGrpMeca, the kind GetMecaGroup casts to.
    return LoadOfGroup(a_pFile, a_iKind, CKGrpMeca::ClassWord);
}

void CKGrpMecaLife::Start()
{
    // The group may be destroyed during this call, so neither this method nor the forwarding ones
    // below use the pointer afterwards.
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->OnLifeStart();
}

void CKGrpMecaLife::Restart()
{
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->OnLifeRestart();
}

void CKGrpMecaLife::Stop()
{
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->OnLifeStop();
}

void CKGrpMecaLife::Pause()
{
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->OnLifePause();
}

void CKGrpMecaLife::Resume()
{
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->OnLifeResume();
}

void CKGrpMecaLife::Update(IKTime* a_pTime)
{
    if (CKGrpMeca* pGroup = GetMecaGroup())
        pGroup->UpdateGroup(a_pTime);
}
