#pragma once

#include <cstdint>

class CKInput;
class IKFilter;
class IKTime;

// Where a legacy input action is bound: a table of virtual operations and
// five entry addresses.
class IKMapping
{
public:
    virtual ~IKMapping() = default;
    virtual int Reserved1() { return 1; }
    virtual int Reserved2() { return 1; }
};

// The device entries an action is bound to: binding columns 0-3 and the
// active binding (column 4), each the address of one device entry's state
// byte or null. Column 0 holds the game data's binding, column 3 the
// player's; the active binding is a copy of one column. The addresses point
// into the devices of the input module, which outlive the mappings.
class CKMapping : public IKMapping
{
public:
    static constexpr int Columns = 5;
    static constexpr int ActiveColumn = 4;
    static constexpr int ErrPadEntry = 0x30001;
    static constexpr int ErrMouseEntry = 0x30002;
    static constexpr int ErrKeyboardEntry = 0x30003;
    static constexpr int ErrDeviceType = 0x30004;

    // Device types of a binding.
    static constexpr int TypePad = 0;
    static constexpr int TypeKeyboard = 1;
    static constexpr int TypeMouse = 2;
    static constexpr int TypeNone = 4;

    // Sets column a_iColumn (0-4) to the state byte of entry a_iEntry of
    // device a_iDevice of the type. An entry out of the type's range, or a
    // device past the module's devices of that type, clears the column and
    // gives the type's entry error; any other type clears the column and
    // gives ErrDeviceType. A column out of 0-4 changes nothing
    // (ErrDeviceType).
    int Bind(const std::uint8_t* a_puDevice, const std::uint8_t* a_puEntry, CKInput* a_pInput, int a_iType,
             int a_iColumn);
    // The same by value, except that a type other than 0-2 clears the
    // column and answers 1.
    int BindByValue(int a_iDevice, int a_iEntry, CKInput* a_pInput, int a_iType, int a_iColumn);

    std::uint8_t* m_apBindings[Columns] = {};
};

// One command of the legacy game; its value (0-255) is read once a frame
// from the input module's results. The raw value comes from the engine
// input action that the game layer's input bridge assigns to (bridge
// context, bridge position).
class CKAction
{
public:
    static constexpr std::uint8_t NoContext = 0xFF;

    virtual ~CKAction() = default;

    // The frame update: the result byte becomes this frame's value. 1.
    int Update(std::uint8_t& a_ruResult, IKTime* a_pTime);
    // The bridge context of the dictionary (none when the bridge gives the
    // dictionary no context) and the position within its cell.
    void SetBridgeIndex(int a_iDictionary, int a_iPosition);
    // The active binding becomes column a_iColumn (0-3) when the action has
    // a mapping.
    void SelectBindingColumn(int a_iColumn);
    // Replaces the mapping when a different one is given, then binds column
    // a_iColumn of it by value.
    int SetMapping(CKMapping* a_pMapping, int a_iDevice, int a_iEntry, int a_iType, int a_iColumn, CKInput* a_pInput);
    // Replaces the filter when a different one is given and initialises it;
    // sets the continuous flag.
    int SetFilter(IKFilter* a_pFilter, int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs,
                  int a_iFlag, std::uint8_t a_uContinuous);
    void Reset()
    {
        m_pFilter = nullptr;
        m_pMapping = nullptr;
    }

    std::uint8_t m_uBridgeContext = NoContext;
    std::uint8_t m_uBridgePosition = 0;
    std::uint8_t m_uEnabled = 0;
    std::uint8_t m_uReserved = 0;
    std::uint8_t m_uRawValue = 0;
    std::uint8_t m_uPreviousResult = 0;
    IKFilter* m_pFilter = nullptr;
    CKMapping* m_pMapping = nullptr;
    std::uint8_t m_uContinuous = 0;
    float m_fLastPressTime = 0.0f;
    float m_fTimeSincePress = 0.0f;
};
