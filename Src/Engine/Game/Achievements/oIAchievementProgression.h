#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oSStringRef.h"
#include "Engine/Game/Achievements/oIAchievedValue.h"

#include <cstdint>

oCONTAINER_OBJECT_POINTER(oIAchievedValue);

// The kind of an achieved value, by its class.
enum class oEAchievedValueKind : std::uint32_t
{
    Bool = 0,
    Float = 1,
    UInt = 2,
    Other = 3,
};

// The achieved values of a game, kept in the player's profile. A derived
// class knows the game's goals: CreateValues builds one value per goal (with
// the factories below), and the getters give each goal's target and
// achievement name by index. Bind registers every value's achievement state
// with the installed achievements manager; the values then count, and
// unlock their achievements, through the operations by index.
//
// The progression owns its values: DestroyValues (and the destructor)
// unregisters and deletes them. Not copyable.
//
// Stored as the vector of values, each with its class (reading replaces the
// values by the stored ones and binds them again when the progression was
// bound, then unlocks every completed goal, so a goal reached while the
// service was unreachable is unlocked on the next load). A file of class
// version 1.1 holds the values one after the other without a count: they are
// read in place into the values that exist, and nothing else happens.
class oIAchievementProgression : public oISerializable
{
    oMETA_CLASS_DECLARE(oIAchievementProgression);

public:
    static constexpr std::uint32_t ClassId = 0x1354919D;

    oMETA_CLASS_VIRTUALS()
    // The label "Achievement Progression" and the class version 1.2.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIAchievementProgression() = default;
    oIAchievementProgression(const oIAchievementProgression&) = delete;
    oIAchievementProgression& operator=(const oIAchievementProgression&) = delete;
    // Destroys the values (DestroyValues).
    ~oIAchievementProgression() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // Builds the game's values; nothing here.
    virtual void CreateValues() {}
    // The target of the goal at a_uIndex, for counters and for amounts.
    virtual std::uint32_t GetUIntTarget(std::uint32_t a_uIndex) const = 0;
    virtual float GetFloatTarget(std::uint32_t a_uIndex) const = 0;
    // The value's kind by its class (Other beyond the values).
    virtual oEAchievedValueKind GetValueKind(std::uint32_t a_uIndex) const;
    // The achievement name of the goal at a_uIndex. A loaded file may hold
    // more values than the game has goals: the getters must answer for any
    // index (0 and an empty name beyond the game's goals, for example).
    virtual oSStringRef GetValueName(std::uint32_t a_uIndex) const = 0;

    // Factories: a new value from a state template (and a target), its state
    // registered with the installed manager when the progression is bound,
    // appended to the values. Each returns the new value.
    oCAchievedBool* CreateBool(oSAchievementState a_Template);
    oCAchievedUInt* CreateUInt(oSAchievementState a_Template, std::uint32_t a_uTarget);
    oCAchievedFloat* CreateFloat(oSAchievementState a_Template, float a_fTarget);

    // For each value in order: the target from GetFloatTarget (amounts) or
    // GetUIntTarget (counters), the name from GetValueName, the state
    // registered with the installed manager. Then the progression is bound.
    void Bind();
    // The progression is no longer bound; every state is unregistered.
    void Unbind();
    // Unlocks the state of every completed value.
    void UnlockCompleted();
    // Resets every value.
    void ResetValues();
    // Unregisters and deletes every value; the vector is freed.
    void DestroyValues();
    bool IsBound() const { return m_bRegistered; }
    // A progression that only holds what a loader read for another (a copy
    // kept until the file is accepted) unlocks nothing when it reads.
    void SetReadsQuietly(bool a_bQuiet) { m_bReadsQuietly = a_bQuiet; }
    // The values of a_rRead replace these (a_rRead is left without values),
    // bound again when this progression was bound; then every completed
    // goal is unlocked, as after a read.
    void TakeValuesFrom(oIAchievementProgression& a_rRead);

    // By index. Each does nothing when the index is beyond the values or the
    // value there is not of the kind the operation needs.
    // The flag is set and achieved.
    void SetBool(std::uint32_t a_uIndex);
    void AddUInt(std::uint32_t a_uIndex, std::uint32_t a_uAmount);
    void SetUInt(std::uint32_t a_uIndex, std::uint32_t a_uCount);
    void AddFloat(std::uint32_t a_uIndex, float a_fAmount);
    void SetFloat(std::uint32_t a_uIndex, float a_fAmount);

    std::uint32_t GetValueCount() const { return m_vpValues.Count(); }
    // Null beyond the values.
    oIAchievedValue* GetValue(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vpValues.Count() ? m_vpValues[a_uIndex] : nullptr;
    }

private:
    template<class T>
    T* AddValue(T* a_pValue);
    template<class T>
    T* GetValueOf(std::uint32_t a_uIndex) const;

    oCTVector<oIAchievedValue*> m_vpValues; // owned
    bool m_bRegistered = false;
    bool m_bReadsQuietly = false;
};
