#pragma once

#include <cstdint>

class CKAction;
class IKFile;

// Legacy input combos: timed sequences of steps over the results of the
// input actions. A combo's result byte (after the actions' in the input
// module's results) tells how far the sequence has come, step x 255 / steps
// while in progress, and 255 on the frame it completes. Combos, transitions
// and conditions are arrays owned by the input module; the pointers below
// point into them.

// One condition of a step: the result of action m_uIndex reaching the
// threshold, or with a duration (seconds, 0 = none) the action held that
// long since its press.
struct KComboCondition
{
    std::uint8_t m_uIndex = 255;
    std::uint8_t m_uThreshold = 0;
    float m_fDuration = 0.0f;
    std::uint8_t m_uLatch = 0;
};

// A step: all required conditions must hold and no forbidden one.
class CKComboTransition
{
public:
    virtual ~CKComboTransition() = default;

    // Writes R, F, then the conditions (index, threshold, duration). 1; 0
    // when the file took fewer bytes.
    int Save(IKFile* a_pFile) const;

    std::uint8_t m_uRequiredCount = 0;
    std::uint8_t m_uForbiddenCount = 0;
    KComboCondition* m_pRequired = nullptr;
    KComboCondition* m_pForbidden = nullptr;
};

class CKCombo
{
public:
    virtual ~CKCombo() = default;

    // Writes the definition as the configuration holds it. 1; 0 when the
    // file took fewer bytes.
    int Save(IKFile* a_pFile) const;

    std::uint8_t m_uEnabled = 0;
    std::uint8_t m_uStepCount = 0;
    std::uint8_t m_uStep = 0;
    CKComboTransition* m_pTransitions = nullptr; // m_uStepCount of them
    float m_fWindow = 0.0f;   // seconds from the first step to the end
    float m_fDeadline = 0.0f; // legacy time of the timeout; 0 when idle
};

class CKComboManager
{
public:
    virtual ~CKComboManager() = default;

    // Steps every combo once; a_puResults holds the action results, then one
    // byte per combo (a_uActionCount actions). Nothing while disabled. 1.
    int Update(std::uint8_t* a_puResults, const CKAction* a_pActions, std::uint8_t a_uActionCount, float a_fNow);
    // Clears the latches of the current step's first required and first
    // forbidden condition, moves to the next step (up to the step count) and
    // answers step x 255 / steps (0 without steps).
    static std::uint8_t AdvanceStep(CKCombo& a_rCombo);
    void ResetAll();
    void Reset(int a_iIndex);
    void EnableAll(std::uint8_t a_uFlag);
    void Enable(int a_iIndex, std::uint8_t a_uFlag);

    std::uint8_t m_uEnabled = 0;
    std::uint8_t m_uComboCount = 0;
    CKCombo* m_pCombos = nullptr;
};
