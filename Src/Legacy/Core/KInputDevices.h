#pragma once

#include <cstdint>

// The legacy input devices: one state byte per entry (24 for a pad, 14 for
// a mouse, 144 for a keyboard) and the code of each entry from the input
// configuration; pads also have two vibration motors with timed requests.
// Action mappings point at the state bytes. The O_ classes are the ones the
// input module creates: they read no hardware, keep the bindings, and send
// pad vibration to the engine's first pad through the game-layer call table.
// Main thread only.

class IKPad
{
public:
    static constexpr int Entries = 24;
    static constexpr int Motors = 2;

    struct KMotorRecord
    {
        float m_fEndTime = 0.0f;
        std::uint8_t m_uTimed = 0;
    };
    struct KSavedMotor
    {
        std::uint8_t m_uStrength = 0;
        std::uint8_t m_uTimed = 0;
        float m_fEndTime = 0.0f;
    };

    virtual ~IKPad() = default;
    virtual int Init(void* a_pStartParams) = 0;
    virtual int Shutdown() = 0;
    virtual int Create(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB) = 0;
    virtual int Reset() { return 1; }
    virtual void RestartHook() {}
    virtual void PauseVibration() {}
    virtual void StopHook() {}
    virtual void ResumeVibration() {}
    virtual int Poll(float a_fTime) = 0;
    // Motors other than 0 and 1 are ignored.
    virtual void SetMotor(int a_iMotor, int a_iStrength) = 0;
    // A request that ends when the legacy total time reaches now + duration.
    virtual void SetMotorTimed(int a_iMotor, int a_iStrength, float a_fDuration) = 0;
    virtual void StopMotor(int a_iMotor) = 0;
    virtual void StopAllMotors() = 0;
    virtual void ClearMotor(int a_iMotor) = 0;
    virtual int Reserved15() = 0;
    virtual int Reserved16() = 0;

    std::uint8_t m_uCreated = 0;
    std::uint8_t m_uReserved = 0;
    std::uint8_t m_auStates[Entries] = {};
    std::uint8_t m_auStrengths[Motors] = {};
    KMotorRecord m_aMotors[Motors];
    KSavedMotor m_aSaved[Motors];
    std::int32_t m_aiCodes[Entries] = {};
};

// The pad the input module creates. Legacy motor 0 (an on/off motor) drives
// the engine pad's motor 1 and legacy motor 1 its motor 0; an engine value
// is strength / 256.
class O_CKPad : public IKPad
{
public:
    int Init(void* a_pStartParams) override;
    int Shutdown() override { return 1; }
    // Stores its arguments and clears the entry states; the pad stays not
    // created.
    int Create(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB) override;
    int Reset() override;
    void RestartHook() override { StopAllMotors(); }
    void PauseVibration() override;
    void StopHook() override { StopAllMotors(); }
    void ResumeVibration() override;
    int Poll(float a_fTime) override
    {
        (void)a_fTime;
        return 1;
    }
    void SetMotor(int a_iMotor, int a_iStrength) override;
    void SetMotorTimed(int a_iMotor, int a_iStrength, float a_fDuration) override;
    // Strength and engine value 0; the timed flag stays.
    void StopMotor(int a_iMotor) override;
    void StopAllMotors() override;
    void ClearMotor(int a_iMotor) override { StopMotor(a_iMotor); }
    int Reserved15() override { return 0; }
    int Reserved16() override { return 1; }
    virtual void Reserved17() {}
    // Strength stored as given, engine value strength / 256.
    virtual void SetMotorDirect(int a_iMotor, int a_iStrength);

    std::uint8_t m_uStatus = 0;
    std::uint8_t m_uA = 0;
    std::uint8_t m_uPort = 0;
    std::uint8_t m_uOptionB = 0;
};

class IKMouse
{
public:
    static constexpr int Entries = 14;

    virtual ~IKMouse() = default;
    virtual int Init(void* a_pStartParams) = 0;
    virtual int Shutdown() = 0;
    virtual int Create() = 0;
    virtual int Update() = 0;

    std::uint8_t m_uCreated = 0;
    std::uint8_t m_auStates[Entries] = {};
    std::int32_t m_aiCodes[Entries] = {};
};

class IKKeyboard
{
public:
    static constexpr int Entries = 144;

    virtual ~IKKeyboard() = default;
    virtual int Init(void* a_pStartParams) = 0;
    virtual int Shutdown() = 0;
    virtual int Create() = 0;
    virtual int Update() = 0;
    // A window's key-down or key-up message.
    virtual int OnKeyMessage(int a_iVirtualKey, bool a_bDown)
    {
        (void)a_iVirtualKey;
        (void)a_bDown;
        return 0;
    }

    std::uint8_t m_uCreated = 0;
    std::uint8_t m_auStates[Entries] = {};
    std::int32_t m_aiCodes[Entries] = {};
};

// Init sets every entry state to 255; the rest does nothing.
class O_CKMouse : public IKMouse
{
public:
    int Init(void* a_pStartParams) override;
    int Shutdown() override { return 1; }
    int Create() override { return 1; }
    int Update() override { return 1; }
};

class O_CKKeyboard : public IKKeyboard
{
public:
    int Init(void* a_pStartParams) override;
    int Shutdown() override { return 1; }
    int Create() override { return 1; }
    int Update() override { return 1; }
};

// The legacy total time (the game loop's time), 0 without one.
float KLegacyTotalTime();
