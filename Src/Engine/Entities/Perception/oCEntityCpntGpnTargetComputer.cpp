/*
 * Keeps a scored list of GPN components found by a traverser, selects the best of them and
 * publishes one target position, direction and radius. ComputeTargets rebuilds the list: it scores
 * each component, sorts by descending score and marks the first entries as selected. Update then
 * reduces the selection to a single point, either the best node or the average, and publishes six
 * outputs. Each target holds a raw pointer to its component, kept valid by a deactivation callback
 * that deletes the target in time. Publishing may destroy this component, so a false result stops
 * all further work.
 */
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCEntityGpnTraverserCommonSettings.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

#include <algorithm>
#include <cmath>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetComputerSettings, oCEntityCpntGpnTargetComputerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetComputer, oCEntityCpntGpnTargetComputer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
const char* const s_apszTargetings[] = {"Best One", "Average Pos"};

void RegisterTargetings(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityTargetComputerTargeting", "Target Computer Targeting",
                           0x125A223B, s_apszTargetings);
}
} // namespace

// The enumeration's own id is ours; the value ids are the stored ones.
oMETA_ENUM_DEFINE(oSEntityTargetComputerTargeting, 0x125A223A, &RegisterTargetings)

void oCEntityCpntGpnTargetComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Target Computer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnTargetComputerSettings::oCEntityCpntGpnTargetComputerSettings()
    : m_oGpnTraverserCpnt(this, oCEntityCpntGpnTraverserSettings::GetStaticMetaClass())
{
    m_oLocator.SetOwner(this);
    m_oMaxTargetCount.m_pOwner = this;
    // A limit of 0 means no limit: ComputeTargets then selects every target.
    m_oMaxTargetCount.m_oDefaultValue.SetInt(0);
    m_oSelectedTargetBonus.m_pOwner = this;
    m_oSelectedTargetBonus.m_oDefaultValue.SetFloat(0.0f);
}

oCEntityCpntGpnTargetComputerSettings::~oCEntityCpntGpnTargetComputerSettings()
{
    for (oIEntityGpnScoreComputerSettings* p : m_vpScoreComputers)
        oDestroySerializable(p);
    m_vpScoreComputers.Clear();
}

bool oCEntityCpntGpnTargetComputerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // The minor version decides which members are present when reading. Members are stored by
    // position, so the order of the calls below is part of the format.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The locator is the newest member but is stored first after the base part, so older data must
    // skip it here and not at the end.
    if ((bWriting || uMinor >= 3) && !a_rSerializer.SerializeObject(&m_oLocator, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oGpnTraverserCpnt, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeBool(&m_bComputeOnActivation, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oMaxTargetCount, nullptr))
        return false;
    if (bWriting || uMinor >= 1)
    {
        if (!a_rSerializer.SerializeObject(&m_oSelectedTargetBonus, nullptr))
            return false;
    }
    else
    {
        // Minor 0 stores the bonus as a plain float. It becomes a picker without component or
        // output whose default is that number: a stored 0.5 reads back as the constant Float 0.5.
        float fBonus = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fBonus, nullptr))
            return false;
        m_oSelectedTargetBonus.m_sCpntName = oCHashId();
        m_oSelectedTargetBonus.m_iOutputId = oCEntityCpntValuePicker::NoOutput;
        m_oSelectedTargetBonus.m_oDefaultValue = oCEntityValueUnion();
        m_oSelectedTargetBonus.m_oDefaultValue.SetFloat(fBonus);
    }
    if (!bWriting)
    {
        // The vector owns its entries, so those already present are destroyed before reading
        // replaces them; otherwise they would leak.
        for (oIEntityGpnScoreComputerSettings* p : m_vpScoreComputers)
            oDestroySerializable(p);
        m_vpScoreComputers.Clear();
    }
    // The targeting mode is stored as a bool, which leaves room for two modes only; a third would
    // need a new version and another encoding.
    return oTSerializeOwnedVector(a_rSerializer, m_vpScoreComputers, nullptr) &&
           oSerializeBool(a_rSerializer, m_eTargeting);
}

oIMetaClass* oCEntityCpntGpnTargetComputerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnTargetComputer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnTargetComputerSettings::CreateCpnt() const
{
    return new oCEntityCpntGpnTargetComputer(this);
}

void oCEntityCpntGpnTargetComputerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    m_oGpnTraverserCpnt.m_pOwner = this;
    // Each picker gets its owner before its references are resolved.
    for (oCEntityCpntValuePicker* p : {&m_oMaxTargetCount, &m_oSelectedTargetBonus})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
    for (oIEntityGpnScoreComputerSettings* p : m_vpScoreComputers)
        if (p != nullptr)
        {
            p->SetOwner(this);
            p->ResolveRefs();
        }
}

void oCEntityCpntGpnTargetComputerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released before the base clears the owner, the reverse of the order in
    // SetOwner.
    m_oLocator.ReleaseRefs();
    m_oMaxTargetCount.ReleaseRefs();
    m_oSelectedTargetBonus.ReleaseRefs();
    for (oIEntityGpnScoreComputerSettings* p : m_vpScoreComputers)
        if (p != nullptr)
            p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGpnTargetComputer::~oCEntityCpntGpnTargetComputer()
{
    // Deleting the targets also disconnects their callbacks. Without this, a GPN component that
    // outlives this object would call back into freed memory. The loop takes the first entry again
    // each time because DeleteTarget unlinks it.
    while (!m_lTargets.IsEmpty())
        DeleteTarget(m_lTargets.GetFirst());
    DestroyScoreComputers();
    m_oMaxTargetCountListener.Unbind();
    m_oBonusListener.Unbind();
}

oCEntityCpntOutput* oCEntityCpntGpnTargetComputer::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case TargetCountOutputId:
        return &m_oTargetCountOutput;
    case HasTargetOutputId:
        return &m_oHasTargetOutput;
    case TargetPositionOutputId:
        return &m_oTargetPositionOutput;
    case TargetDirectionOutputId:
        return &m_oTargetDirectionOutput;
    case TargetFlatDirectionOutputId:
        return &m_oTargetFlatDirectionOutput;
    case TargetRadiusOutputId:
        return &m_oTargetRadiusOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntGpnTargetComputer::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntGpnTargetComputerSettings& rSettings = Settings();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    m_pTraverser = oResolveEntityCpntPicker<oCEntityCpntGpnTraverser>(rSettings.m_oGpnTraverserCpnt, m_pEntity);
    m_oMaxTargetCountListener.Bind(m_pEntity, rSettings.m_oMaxTargetCount);
    m_oBonusListener.Bind(m_pEntity, rSettings.m_oSelectedTargetBonus);
    // Drops the score computers of an earlier resolution, so that resolving twice does not add
    // each one's score twice.
    DestroyScoreComputers();
    for (const oIEntityGpnScoreComputerSettings* p : rSettings.m_vpScoreComputers)
        if (p != nullptr)
            m_vpScoreComputers.Add(p->CreateScoreComputer(m_pEntity));
}

void oCEntityCpntGpnTargetComputer::DestroyScoreComputers()
{
    for (oIEntityGpnScoreComputer* p : m_vpScoreComputers)
    {
        p->Unbind();
        delete p;
    }
    m_vpScoreComputers.Clear();
}

void oCEntityCpntGpnTargetComputer::_UnresolveLinks()
{
    m_oLocator.Reset();
    m_pTraverser = nullptr;
    m_oMaxTargetCountListener.Unbind();
    m_oBonusListener.Unbind();
    DestroyScoreComputers();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntGpnTargetComputer::_OnActivate()
{
    // Update returns false when a receiver has destroyed this component, and then nothing may be
    // registered.
    if (Update(true))
        _RegisterStepUpdate(StepPriority);
}

void oCEntityCpntGpnTargetComputer::_OnDeactivate()
{
    _UnregisterStepUpdate();
    // Comes last because its receivers may destroy the component.
    Clear();
}

// The target must be linked in m_lTargets and its GPN component must still exist, since the
// callback is disconnected through it. Both hold for callers that take their target from the list.
void oCEntityCpntGpnTargetComputer::DeleteTarget(oCEntityGpnTarget* a_pTarget)
{
    oUnlinkListNode(m_lTargets, a_pTarget);
    a_pTarget->m_pGpnCpnt->m_oDeactivatingCallbacks.Disconnect(this, &OnTargetDeactivating);
    delete a_pTarget;
}

// Called when a GPN component deactivates; removes its target so that m_pGpnCpnt does not dangle.
// The outputs are not sent again here and keep their last values until the next Update or Clear.
void oCEntityCpntGpnTargetComputer::OnTargetDeactivating(void* a_pThis, oIEntityCpnt& a_rCpnt)
{
    auto& r = *static_cast<oCEntityCpntGpnTargetComputer*>(a_pThis);
    for (oCEntityGpnTarget* p : r.m_lTargets)
        if (p->m_pGpnCpnt == &a_rCpnt)
        {
            r.DeleteTarget(p);
            // Returns at once, as the loop cannot step on from a deleted entry.
            return;
        }
}

void oCEntityCpntGpnTargetComputer::ComputeTargets()
{
    // Without a traverser the current targets stay as they are.
    if (m_pTraverser == nullptr)
        return;
    oCGpnNodeArray vpNodes;
    m_pTraverser->Traverse(vpNodes, this);
    // Prepare runs once per pass and before any ComputeScore, and is skipped when there is nothing
    // to score.
    if (!vpNodes.IsEmpty())
        for (oIEntityGpnScoreComputer* p : m_vpScoreComputers)
            p->Prepare();
    const float fBonus = m_oBonusListener.GetFloat();
    std::vector<oCEntityGpnTarget*> vpNew;
    vpNew.reserve(vpNodes.Count());
    for (oSGpnNode* pNode : vpNodes)
    {
        oCEntityCpntGpn* pGpn = oGetEntityGpnOwner(pNode);
        // A node without an owning GPN component cannot become a target: there is nothing to score
        // or to watch for deactivation.
        if (pGpn == nullptr)
            continue;
        oCEntityGpnTarget* pTarget = nullptr;
        for (oCEntityGpnTarget* p : m_lTargets)
            if (p->m_pGpnCpnt == pGpn)
            {
                pTarget = p;
                break;
            }
        if (pTarget != nullptr)
        {
            // A target found again moves out of m_lTargets and keeps its callback connection. What
            // remains in the list after the loop is exactly what was not found this time.
            oUnlinkListNode(m_lTargets, pTarget);
            // The score starts afresh, with the bonus only for targets selected in the last pass.
            // With a bonus of 0.2, a selected target scoring 0.5 reaches 0.7 and stays ahead of a
            // newcomer at 0.6, which keeps the selection from flickering.
            pTarget->m_fScore = pTarget->m_bSelected ? fBonus : 0.0f;
            pTarget->m_bSelected = false;
        }
        else
        {
            pTarget = new oCEntityGpnTarget();
            pTarget->m_pGpnCpnt = pGpn;
            pGpn->m_oDeactivatingCallbacks.Connect(this, &OnTargetDeactivating);
        }
        vpNew.push_back(pTarget);
        // A weighted sum: scores 0.8 and 0.5 with weights 2 and 1 add 2.1.
        for (oIEntityGpnScoreComputer* p : m_vpScoreComputers)
            pTarget->m_fScore += p->ComputeScore(pGpn) * p->GetWeight();
    }
    // Stable: equal scores keep the order in which they were found.
    std::stable_sort(vpNew.begin(), vpNew.end(),
                     [](const oCEntityGpnTarget* a, const oCEntityGpnTarget* b) { return a->m_fScore > b->m_fScore; });
    // With five targets, a limit of 2 selects the two highest scores, while 0 or a negative limit
    // selects all five.
    const std::int32_t iMax = m_oMaxTargetCountListener.GetInt();
    for (std::size_t i = 0; i < vpNew.size(); ++i)
        vpNew[i]->m_bSelected = iMax <= 0 || i < std::size_t(iMax);
    // The targets not found again go.
    while (!m_lTargets.IsEmpty())
        DeleteTarget(m_lTargets.GetFirst());
    // Relinked in sorted order, so the selected targets form the front of the list;
    // GetSelectedTargets and the best-target choice in Update depend on this.
    for (oCEntityGpnTarget* p : vpNew)
        oPushListNodeBack(m_lTargets, p);
}

void oCEntityCpntGpnTargetComputer::GetSelectedTargets(oCTVector<oCEntityCpntGpn*>& a_rvpOut) const
{
    for (oCEntityGpnTarget* p : m_lTargets)
    {
        // Selected targets come first, so the first unselected one ends the search. Results are
        // appended; a_rvpOut is not cleared.
        if (!p->m_bSelected)
            break;
        a_rvpOut.Add(p->m_pGpnCpnt);
    }
}

oCVec3 oCEntityCpntGpnTargetComputer::ForwardAxis() const
{
    return m_pEntity != nullptr ? oEntityForwardAxis(m_pEntity->GetOrientation()) : oCVec3(0.0f, 0.0f, 1.0f);
}

bool oCEntityCpntGpnTargetComputer::Update(bool a_bRecompute)
{
    // Without recomputing, the selection stays the same but positions and radii are still read
    // afresh from the nodes.
    if (a_bRecompute)
        ComputeTargets();
    oCTVector<oCEntityCpntGpn*> vpSelected;
    GetSelectedTargets(vpSelected);
    const std::uint32_t uCount = vpSelected.Count();
    // Everything is computed before the first receiver runs: a receiver may
    // destroy this component or the targets' components (entities
    // despawned), and the six outputs describe one selection.
    const oCVec3 v3Origin = m_oLocator.GetWorldPosition();
    // Stays 0 with no target and in average mode, where no single node gives a radius.
    m_fTargetRadius = 0.0f;
    if (uCount == 0)
        m_v3TargetPosition = v3Origin;
    else if (Settings().m_eTargeting == oSEntityTargetComputerTargeting::AveragePos)
    {
        // Nodes at (0,0,0) and (4,0,2) give (2,0,1), whatever their scores.
        oCVec3 v3Sum;
        for (const oCEntityCpntGpn* p : vpSelected)
            v3Sum += p->GetNode().m_v3Position;
        m_v3TargetPosition = v3Sum / float(uCount);
    }
    else
    {
        // Entry 0 has the highest score.
        m_v3TargetPosition = vpSelected[0]->GetNode().m_v3Position;
        m_fTargetRadius = vpSelected[0]->GetNode().m_fRadius;
    }
    const oCVec3 v3Offset = m_v3TargetPosition - v3Origin;
    const float fSquared = v3Offset.SquaredLength();
    // With no target the offset is zero, and a target at the locator's position is just as short;
    // both use the forward axis, because dividing by such a length would give no usable direction.
    m_v3TargetDirection = fSquared > oDegenerateSquaredLength ? v3Offset / std::sqrt(fSquared) : ForwardAxis();
    // Local copies, so a receiver that changes the members between two publications cannot mix two
    // selections.
    const oCVec3 v3Position = m_v3TargetPosition;
    const oCVec3 v3Direction = m_v3TargetDirection;
    const float fRadius = m_fTargetRadius;
    // The chain stops at the first publication that returns false, so no output is touched after
    // the component is gone.
    return m_oTargetCountOutput.PublishInt(std::int32_t(uCount)) && m_oHasTargetOutput.PublishBool(uCount != 0) &&
           m_oTargetPositionOutput.PublishVec3(v3Position) && m_oTargetDirectionOutput.PublishVec3(v3Direction) &&
           m_oTargetFlatDirectionOutput.PublishVec3(oEntityFlatForward(v3Direction)) &&
           m_oTargetRadiusOutput.PublishFloat(fRadius);
}

void oCEntityCpntGpnTargetComputer::Clear()
{
    // The list is emptied before anything is sent, so receivers that ask for the selected targets
    // get none.
    while (!m_lTargets.IsEmpty())
        DeleteTarget(m_lTargets.GetFirst());
    // Computed up front, as the entity may be gone once receivers have run.
    const oCVec3 v3Forward = ForwardAxis();
    // A receiver may destroy the component (its entity despawned).
    if (!m_oTargetCountOutput.PublishInt(0) || !m_oHasTargetOutput.PublishBool(false) ||
        !m_oTargetPositionOutput.PublishVec3(m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3()))
        return;
    if (m_oTargetDirectionOutput.PublishVec3(v3Forward) &&
        m_oTargetFlatDirectionOutput.PublishVec3(oEntityFlatForward(v3Forward)))
        (void)m_oTargetRadiusOutput.PublishFloat(0.0f); // nothing follows
}

void oCEntityCpntGpnTargetComputer::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (m_pTraverser == nullptr)
        return;
    const bool bOwn = (m_pSettings != nullptr && m_pSettings->m_bDebugDraw) || a_bOptionA || a_bOptionB;
    if (bOwn || (m_pTraverser->IsDebugDrawOn() && IsActive()))
        m_pTraverser->DrawTraversers(a_rDrawer, oCColor(1.0f, 1.0f, 0.0f, 1.0f));
    // The traverser's flag alone shows only its regions; the targets and the line need this
    // component's flag or an option.
    if (!bOwn)
        return;
    for (const oCEntityGpnTarget* p : m_lTargets)
    {
        const oSGpnNode& rNode = p->m_pGpnCpnt->GetNode();
        // Selected targets are red and the others blue, each labelled with its score, bonus
        // included.
        const oCColor c = p->m_bSelected ? oCColor(1.0f, 0.0f, 0.0f, 1.0f) : oCColor(0.0f, 0.0f, 1.0f, 1.0f);
        a_rDrawer.DrawCircleAbout(rNode.m_v3Position, rNode.m_fRadius, oCVec3(0.0f, 1.0f, 0.0f), c);
        oCString sScore;
        oFormat(sScore, "{}", p->m_fScore);
        a_rDrawer.DrawLabel(sScore.GetText(), rNode.m_v3Position + oCVec3(0.0f, 0.5f, 0.0f), 1.0f, c);
    }
    // The line starts at the entity, whereas the published direction is measured from the locator,
    // so the two can differ.
    if (m_pEntity != nullptr)
        a_rDrawer.DrawLine(m_pEntity->GetPosition(), m_v3TargetPosition, oCColor(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
}
