/*
 * Merges the render settings of many contributors into one record per settings class and hands the
 * results to a pipeline. Users sit in a list sorted by priority, and changes to the list, a weight
 * or the mode set a dirty mark. EvaluateSettings acts on that mark: Evaluate resets the blended
 * records, ContributeFrom blends in each user's records in list order, ApplySettings receives the
 * results, and only then is the mark cleared. User and stack hold each other's raw address, so the
 * destructor of either one has to undo the link.
 */
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"

#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

// --- users --------------------------------------------------------------------

oCRenderPipelineSettingsUser::~oCRenderPipelineSettingsUser()
{
    if (m_pStack != nullptr)
        m_pStack->RemoveUser(this);
}

void oCRenderPipelineSettingsUser::Attach(oCRenderPipeline& a_rPipeline, bool a_bAttach)
{
    oCRenderPipelineSettingsStack& rStack = a_rPipeline.GetSettingsStack();
    if (a_bAttach)
    {
        // A user on another pipeline's stack is left alone by both branches. To move it, remove it
        // from the old stack first.
        if (m_pStack == nullptr)
            rStack.AddUser(this);
    }
    else if (m_pStack == &rStack)
        rStack.RemoveUser(this);
}

void oCRenderPipelineSettingsUser::SetWeight(float a_fWeight)
{
    // The exact comparison lets a caller set the same weight every frame without forcing a new
    // evaluation.
    if (m_fWeight == a_fWeight)
        return;
    m_fWeight = a_fWeight;
    if (m_pStack != nullptr)
        m_pStack->MarkDirty();
}

// --- stack --------------------------------------------------------------------

oCRenderPipelineSettingsStack::~oCRenderPipelineSettingsStack()
{
    // The pointers are cleared directly because RemoveUser would erase from the list during this
    // walk. A user destroyed later then finds null and does not call into a dead stack.
    for (oCRenderPipelineSettingsUser* pUser : m_vpUsers)
        if (pUser->m_pStack == this)
            pUser->m_pStack = nullptr;
    m_vpUsers.Clear();
    for (oIRenderPipelineSettings* pRecord : m_vpBlended)
        oDestroySerializable(pRecord);
    m_vpBlended.Clear();
}

void oCRenderPipelineSettingsStack::AddUser(oCRenderPipelineSettingsUser* a_pUser)
{
    if (a_pUser == nullptr || a_pUser->m_pStack != nullptr)
        return;
    // The first user whose priority is above the new one's.
    std::uint32_t uLow = 0;
    std::uint32_t uHigh = m_vpUsers.Count();
    // Binary search for the insertion point; the <= sends equal priorities to the right, which
    // keeps attachment order. With priorities 0, 5, 5, 9 and a new 5, the range 0 to 4 becomes 3
    // to 4, then 3 to 3, so the user goes in at index 3, before the 9.
    while (uLow < uHigh)
    {
        const std::uint32_t uMiddle = uLow + (uHigh - uLow) / 2;
        if (m_vpUsers[uMiddle]->m_iPriority <= a_pUser->m_iPriority)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    m_vpUsers.Insert(uLow, a_pUser);
    a_pUser->m_pStack = this;
    m_bDirty = true;
}

void oCRenderPipelineSettingsStack::RemoveUser(oCRenderPipelineSettingsUser* a_pUser)
{
    std::uint32_t uIndex = 0;
    if (a_pUser == nullptr || !m_vpUsers.Find(a_pUser, &uIndex))
        return;
    m_vpUsers.RemoveAt(uIndex);
    if (a_pUser->m_pStack == this)
        a_pUser->m_pStack = nullptr;
    m_bDirty = true;
}

void oCRenderPipelineSettingsStack::SetMode(EMode a_eMode)
{
    if (m_eMode == a_eMode)
        return;
    m_eMode = a_eMode;
    m_bDirty = true;
}

oIRenderPipelineSettings* oCRenderPipelineSettingsStack::FindOrAddBlendedRecord(const oIRenderPipelineSettings& a_rRecord)
{
    const std::type_info& rType = typeid(a_rRecord);
    for (std::uint32_t i = 0; i < m_vpBlendedTypes.Count(); ++i)
        if (*m_vpBlendedTypes[i] == rType)
            return m_vpBlended[i];
    // The identifier is the last resort before creating a record, so a class whose type
    // information does not compare equal still shares one blended record.
    const std::uint32_t uClassId = a_rRecord.GetClassId();
    for (std::uint32_t i = 0; i < m_vuBlendedIds.Count(); ++i)
        if (m_vuBlendedIds[i] == uClassId)
            return m_vpBlended[i];
    oISerializable* pObject = oCreateSerializable(a_rRecord.GetMetaClass());
    oIRenderPipelineSettings* pBlended = dynamic_cast<oIRenderPipelineSettings*>(pObject);
    if (pBlended == nullptr)
    {
        oDestroySerializable(pObject);
        return nullptr;
    }
    // The three lists are parallel: an index found in the types or identifiers is used directly in
    // m_vpBlended. Add to all of them or to none, as the early return above does.
    m_vpBlended.Add(pBlended);
    m_vuBlendedIds.Add(uClassId);
    m_vpBlendedTypes.Add(&typeid(*pBlended));
    m_bDirty = true;
    return pBlended;
}

void oCRenderPipelineSettingsStack::Contribute(const oCRenderPipelineSettingsUser& a_rUser)
{
    ContributeFrom(a_rUser, m_uNextSearch);
}

inline void oCRenderPipelineSettingsStack::ContributeFrom(const oCRenderPipelineSettingsUser& a_rUser,
                                                          std::uint32_t& a_ruNext)
{
    if (a_rUser.m_pOwner == nullptr)
        return;
    const oCTVector<oIRenderPipelineSettings*>& rvpRecords = a_rUser.m_pOwner->GetSettingsList();
    const bool bSolo = m_eMode == ModeSolo;
    const float fWeight = a_rUser.m_fWeight;
    std::uint32_t uNext = a_ruNext;
    for (const oIRenderPipelineSettings* pRecord : rvpRecords)
    {
        if (pRecord == nullptr || (bSolo && !pRecord->GetSolo()))
            continue;
        // The blended record after the last match first (owners tend to
        // list their classes in the same order), the whole search
        // otherwise.
        oIRenderPipelineSettings* pBlended;
        const std::type_info* pType = &typeid(*pRecord);
        // The bound check comes first because uNext equals the count after a match on the last
        // record. With three classes listed alike by two users, the first user leaves uNext at 3;
        // the second then falls through to FindBlendedRecord, which wraps to index 0 and leaves 1.
        if (uNext < m_vpBlendedTypes.Count() && m_vpBlendedTypes.Data()[uNext] == pType) [[likely]]
            pBlended = m_vpBlended.Data()[uNext++];
        else if ((pBlended = FindBlendedRecord(*pRecord, uNext)) == nullptr)
            continue;
        if (pRecord->GetOverrideDefaultValues())
            pBlended->BlendFrom(*pRecord, fWeight);
        // The active flag is not weighted and is copied even when the values are not blended, so
        // the last contributing record of a class decides it, however small its weight.
        pBlended->SetActive(pRecord->GetActive());
    }
    a_ruNext = uNext;
}

void oCRenderPipelineSettingsStack::Evaluate(oCRenderPipeline& a_rPipeline)
{
    ++m_uEvaluations;
    for (oIRenderPipelineSettings* pBlended : m_vpBlended)
    {
        // Without the reset, this evaluation would blend on top of the previous result, and the
        // settings of a user that has left would linger.
        pBlended->ResetToDefaults();
        pBlended->SetActive(m_eMode == ModeNormal);
    }
    std::uint32_t uNext = m_uNextSearch;
    for (std::uint32_t i = 0; i < m_vpUsers.Count(); ++i)
        ContributeFrom(*m_vpUsers[i], uNext);
    m_uNextSearch = uNext;
    // ApplySettings may not change the list of blended records (it is
    // handed records, not the stack), so the walk is by index all the same.
    for (std::uint32_t i = 0; i < m_vpBlended.Count(); ++i)
        a_rPipeline.ApplySettings(*m_vpBlended[i]);
}

// --- the pipeline's side --------------------------------------------------------

void oCRenderPipeline::EvaluateSettings()
{
    if (!m_oSettingsStack.IsDirty() && !m_bAlwaysEvaluateSettings)
        return;
    m_oSettingsStack.Evaluate(*this);
    // Clearing comes after Evaluate because creating a record for a new class marks the stack
    // dirty again. That record has already been blended and applied in the same pass, so no second
    // evaluation is needed.
    m_oSettingsStack.ClearDirty();
}

void oCRenderPipeline::SetSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& a_rvUsers, bool a_bAttach,
                                        float a_fWeight)
{
    for (oCRenderPipelineSettingsUser& rUser : a_rvUsers)
    {
        if (rUser.m_pOwner == nullptr)
            continue;
        if (a_bAttach)
        {
            // The priority must be in place before AddUser, which sorts by it at insertion.
            rUser.m_iPriority = rUser.m_pOwner->GetPriority();
            if (rUser.m_pStack == nullptr)
                m_oSettingsStack.AddUser(&rUser);
        }
        else if (rUser.m_pStack == &m_oSettingsStack)
            m_oSettingsStack.RemoveUser(&rUser);
    }
    // Weights follow the membership changes, so a user just attached marks the stack dirty through
    // SetWeight, while a detached one merely stores the value.
    for (oCRenderPipelineSettingsUser& rUser : a_rvUsers)
        if (rUser.m_pOwner != nullptr)
            rUser.SetWeight(a_fWeight);
}

void oCRenderPipeline::DetachSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& a_rvUsers)
{
    for (oCRenderPipelineSettingsUser& rUser : a_rvUsers)
    {
        if (rUser.m_pOwner == nullptr)
            continue;
        if (rUser.m_pStack == &m_oSettingsStack)
            m_oSettingsStack.RemoveUser(&rUser);
        // With no owner the user is skipped by SetSettingsUsers and ContributeFrom until an owner
        // is assigned again.
        rUser.m_pOwner = nullptr;
        rUser.SetWeight(0.0f);
    }
}
