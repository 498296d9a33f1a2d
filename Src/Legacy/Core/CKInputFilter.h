#pragma once

#include <cstdint>

// The filters that reshape the raw value (0-255) of a legacy input action.
// They are created in arrays by the input module's configuration load and
// handed out to actions in file order per kind; an action refers to its
// filter without owning it.
class IKFilter
{
public:
    virtual ~IKFilter() = default;
    // Takes the filter's parameters: a_iCount states (threshold filter),
    // a_pThresholds and a_pOutputs as the kind reads them, a_iFlag the
    // pulse flag (binary filter). 1, or an input error code.
    virtual int Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag) = 0;
    virtual std::uint8_t Apply(std::uint8_t a_uValue) = 0;
};

// A switch: high output above the threshold, else low output. With the pulse
// flag the high output is given for one frame only, when the value falls
// back to the threshold or below after being above it (a release pulse).
// Init reads the threshold from a_pThresholds[0] and the low and high
// outputs from a_pOutputs[0] and [1].
class CKFilterBinary : public IKFilter
{
public:
    int Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag) override;
    std::uint8_t Apply(std::uint8_t a_uValue) override;

    std::uint8_t m_uThreshold = 0;
    std::uint8_t m_uLow = 0;
    std::uint8_t m_uHigh = 0;
    std::uint8_t m_uPulse = 0;
    std::uint8_t m_uLatch = 0;
};

// A staircase of up to four levels: the output of the first level whose
// threshold the value does not pass (thresholds ascending).
class CKFilterThreshold : public IKFilter
{
public:
    static constexpr int MaxStates = 4;
    static constexpr int ErrTooManyStates = 0x30005;

    // ErrTooManyStates, the filter unchanged, when a_iCount is above 4.
    int Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag) override;
    std::uint8_t Apply(std::uint8_t a_uValue) override;

    std::uint8_t m_uCount = 0;
    std::uint8_t m_aThresholds[MaxStates - 1] = {};
    std::uint8_t m_aOutputs[MaxStates] = {};
};

// A dead zone: the value above the threshold, else 0. Init reads the
// threshold from a_pThresholds[0].
class CKFilterAnalog : public IKFilter
{
public:
    int Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag) override;
    std::uint8_t Apply(std::uint8_t a_uValue) override { return a_uValue > m_uThreshold ? a_uValue : 0; }

    std::uint8_t m_uThreshold = 0;
};
