#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

#include <cstdint>
#include <typeinfo>

class oCRenderPipeline;
class oCRenderPipelineSettingsStack;

// What holds render-settings records and publishes them: a settings object,
// a zone's linked objects, a cinematic bloc, an entity component.
class oIRenderPipelineSettingsOwner
{
public:
    virtual ~oIRenderPipelineSettingsOwner() = default;
    // The owner's records, in the order they blend.
    virtual const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const = 0;
    // Blend order of the owner's users: higher blends later and wins.
    virtual std::int32_t GetPriority() const { return 0; }
};

// One owner's contribution to a settings stack: the owner, the weight its
// records blend with (0 to 1) and the priority copied from the owner when
// the user is attached through SetSettingsUsers. Contributors keep their
// users by value; the stack knows them by address and never owns them.
//
// A user that goes while attached leaves its stack first, and a stack that
// goes clears the stack pointer of every user still attached, so neither
// is left pointing at the other. Because the stack knows a user by its
// address, a copy (owner, weight, priority) starts detached.
class oCRenderPipelineSettingsUser
{
public:
    oCRenderPipelineSettingsUser() = default;
    oCRenderPipelineSettingsUser(const oCRenderPipelineSettingsUser& a_rOther)
        : m_pOwner(a_rOther.m_pOwner), m_fWeight(a_rOther.m_fWeight), m_iPriority(a_rOther.m_iPriority)
    {
    }
    oCRenderPipelineSettingsUser& operator=(const oCRenderPipelineSettingsUser&) = delete;
    // Leaves the stack when attached.
    virtual ~oCRenderPipelineSettingsUser();

    // attach: AddUser on the pipeline's stack unless the user is on a stack;
    // else RemoveUser when it is on that stack.
    void Attach(oCRenderPipeline& a_rPipeline, bool a_bAttach);
    // A different weight is stored and marks the stack dirty (when there is
    // one).
    void SetWeight(float a_fWeight);

    oCRenderPipelineSettingsStack* GetStack() const { return m_pStack; }

    oCRenderPipelineSettingsStack* m_pStack = nullptr;
    oIRenderPipelineSettingsOwner* m_pOwner = nullptr;
    float m_fWeight = 0.0f;
    std::int32_t m_iPriority = 0;
};

// The blended render settings of one pipeline: one record per settings
// class met so far (owned, in the order the classes were first met) and the
// attached users sorted by ascending priority, users of equal priority in
// the order they were attached. Attaching, detaching, weight changes and
// meeting a new class mark it dirty; the pipeline evaluates a dirty stack
// before its next frame.
//
// Evaluation modes: normal (every record starts active, every user
// contributes); solo, an editing aid (only records with their solo mark
// contribute, and a class no solo record reaches ends inactive); and
// inactive (every record starts inactive, every user contributes, so only
// the classes a user switches on are active).
//
// Main thread only.
class oCRenderPipelineSettingsStack
{
public:
    oCRenderPipelineSettingsStack() = default;
    oCRenderPipelineSettingsStack(const oCRenderPipelineSettingsStack&) = delete;
    oCRenderPipelineSettingsStack& operator=(const oCRenderPipelineSettingsStack&) = delete;
    // Destroys the blended records; every attached user is detached (its
    // stack pointer cleared).
    virtual ~oCRenderPipelineSettingsStack();

    // Inserts after every user whose priority is not above the user's own,
    // sets its stack, marks dirty. A user already on a stack is refused (an
    // address listed twice would outlive its first removal).
    void AddUser(oCRenderPipelineSettingsUser* a_pUser);
    // Erases the user when it is listed here (first occurrence), then marks
    // dirty and clears its stack pointer if it pointed here. A user that is
    // not listed changes nothing.
    void RemoveUser(oCRenderPipelineSettingsUser* a_pUser);
    // The blended record of a_rRecord's class; a new one of that class
    // (class defaults) is appended and the stack marked dirty when there is
    // none. Null only when the class cannot be created.
    oIRenderPipelineSettings* GetBlendedRecord(const oIRenderPipelineSettings& a_rRecord)
    {
        return FindBlendedRecord(a_rRecord, m_uNextSearch);
    }
    // Every blended record reset (active in the normal mode only), every
    // user's contribution blended in, in list order (a class met for the
    // first time is created then, with its defaults), then every blended
    // record handed to the pipeline's ApplySettings, those just created
    // too. Leaves the dirty mark to the caller.
    void Evaluate(oCRenderPipeline& a_rPipeline);
    // One user's records into the blended ones (Evaluate's step); nothing
    // for a user without owner.
    void Contribute(const oCRenderPipelineSettingsUser& a_rUser);

    bool IsDirty() const { return m_bDirty; }
    // The Evaluate calls since the stack was made: a blend may refill a
    // record's texture in place, so a caller that keeps what it drew from
    // the records compares the count rather than the textures.
    std::uint32_t GetEvaluationCount() const { return m_uEvaluations; }
    void MarkDirty() { m_bDirty = true; }
    void ClearDirty() { m_bDirty = false; }
    enum EMode : std::uint8_t
    {
        ModeNormal = 0,
        ModeSolo = 1,
        ModeInactive = 2,
    };
    EMode GetMode() const { return m_eMode; }
    // A change marks the stack dirty.
    void SetMode(EMode a_eMode);
    bool IsSolo() const { return m_eMode == ModeSolo; }
    // The solo mode, or back to the normal one.
    void SetSolo(bool a_bSolo) { SetMode(a_bSolo ? ModeSolo : ModeNormal); }

    const oCTVector<oIRenderPipelineSettings*>& GetBlendedRecords() const { return m_vpBlended; }
    const oCTVector<oCRenderPipelineSettingsUser*>& GetUsers() const { return m_vpUsers; }

private:
    // Objects of one class share its type information object: equal
    // addresses answer without comparing type names. The search starts at
    // a_ruNext (after the last match: owners tend to list their classes in
    // the same order), wraps around, and leaves a_ruNext after the match.
    oIRenderPipelineSettings* FindBlendedRecord(const oIRenderPipelineSettings& a_rRecord, std::uint32_t& a_ruNext)
    {
        const std::type_info* pType = &typeid(a_rRecord);
        const std::uint32_t uCount = m_vpBlendedTypes.Count();
        const std::type_info* const* ppTypes = m_vpBlendedTypes.Data();
        std::uint32_t i = a_ruNext < uCount ? a_ruNext : 0;
        for (std::uint32_t n = 0; n < uCount; ++n)
        {
            if (ppTypes[i] == pType)
            {
                a_ruNext = i + 1;
                return m_vpBlended[i];
            }
            if (++i == uCount)
                i = 0;
        }
        return FindOrAddBlendedRecord(a_rRecord);
    }
    // FindBlendedRecord's search by equal dynamic type (type information
    // objects that are not the same one, as across shared objects), then by
    // class identifier, then the new record.
    oIRenderPipelineSettings* FindOrAddBlendedRecord(const oIRenderPipelineSettings& a_rRecord);
    // Contribute with the search position in a local of the caller.
    void ContributeFrom(const oCRenderPipelineSettingsUser& a_rUser, std::uint32_t& a_ruNext);

    bool m_bDirty = true;
    std::uint32_t m_uEvaluations = 0;
    EMode m_eMode = ModeNormal;
    oCTVector<oIRenderPipelineSettings*> m_vpBlended;
    // The class identifier and the dynamic type of each blended record, in
    // the same order: a contribution finds its record by type without a
    // call, by identifier otherwise.
    oCTVector<std::uint32_t> m_vuBlendedIds;
    oCTVector<const std::type_info*> m_vpBlendedTypes;
    std::uint32_t m_uNextSearch = 0;
    oCTVector<oCRenderPipelineSettingsUser*> m_vpUsers;
};
