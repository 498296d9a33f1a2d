#pragma once

#include <cstdint>

class oISerializer;

// How an effect produces a value for each new element: a constant, one of
// two constants, a random blend of two, or a draw from a ramp. The settings
// object holds the description; the effect code draws from it.
class oIValueCompute
{
public:
    enum oEInputMethod : int32_t
    {
        Constant = 0,
        PickBetweenTwoConstant = 1,
        RandomBetweenTwoConstant = 2,
        RandomFromRamp = 3,
        InputMethodCount
    };
    static constexpr uint32_t ClassId = 0x10E0D294u;

    virtual ~oIValueCompute() = default;
    virtual uint32_t GetClassId() const { return ClassId; }

    // Format word 0 (read only from object files of minor version 14 and
    // later), then the input method; a load accepts only 0 to 3 and leaves
    // the method unchanged otherwise.
    bool Serialize(oISerializer& a_rSerializer);

    oEInputMethod m_eInputMethod = Constant;
};

// How a three-component value is produced: one interval for every axis, or
// one interval per axis.
class oIAxisValueCompute
{
public:
    enum oEInputMethod : int32_t
    {
        Single = 0,
        Separate = 1,
        InputMethodCount
    };
    static constexpr uint32_t ClassId = 0x10E78DB2u;

    virtual ~oIAxisValueCompute() = default;
    virtual uint32_t GetClassId() const { return ClassId; }
    // The input method; a load accepts only 0 and 1.
    virtual bool Serialize(oISerializer& a_rSerializer);

    oEInputMethod m_eInputMethod = Single;
};

// Reads the format word that object files of minor version a_u16MinMinor and
// later carry (always written); a_ruFormat receives it, or 0 for older data.
bool oSerializeFormatWord(oISerializer& a_rSerializer, uint32_t a_uCurrent, uint16_t a_u16MinMinor,
                          uint32_t& a_ruFormat);
