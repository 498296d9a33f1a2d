#pragma once

#include "Legacy/Core/KInputDevices.h"

#include <cstdint>

// The legacy input devices that read hardware, on the platform input layer:
// a force-feedback pad (the first game controller, its rumble standing for
// the one constant-force effect), a mouse of buffered events (at most 16 a
// frame) and a keyboard fed by window key messages. The input module does
// not create them; code that wants them installs them. Create and Update
// return the input error codes (0x30006-0x30024); a device that fails
// Create stays not created. Main thread only.

class WIN32_CKPad : public IKPad
{
public:
    static constexpr int ErrNoDevice = 0x30024;

    // Clears everything; keeps the start parameter (the window).
    int Init(void* a_pStartParams) override;
    int Shutdown() override;
    // The first game controller: entry states cleared, created. ErrNoDevice
    // when there is none.
    int Create(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB) override;
    // The second creation routine: the same steps as Create.
    int CreateAgain(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB);
    // The buttons of the device; 0 while not created or once it is gone.
    int GetButtonCount() const;
    // The device's product identifier: vendor in the low 16 bits, product
    // in the high 16 bits; 0 while not created or once it is gone.
    std::uint32_t GetProductIdentifier() const;
    // One of three values by the device's vendor: the first for 0x045E, the
    // second for 0x054C, the third for any other vendor (also while not
    // created).
    int PickForVendor(int a_iVendor045E, int a_iVendor054C, int a_iOther) const;
    void RestartHook() override { StopAllMotors(); }
    void PauseVibration() override;
    void StopHook() override { StopAllMotors(); }
    void ResumeVibration() override;
    int Poll(float a_fTime) override
    {
        (void)a_fTime;
        return 1;
    }
    // With vibration allowed (the input module's byte), the effect's
    // magnitude becomes strength / 255 and the effect runs; otherwise the
    // motor's timed request is dropped. The strength is kept in both cases.
    void SetMotor(int a_iMotor, int a_iStrength) override;
    // A stopped motor becomes timed (now + duration); a running timed motor
    // keeps its strength and its end time grows to now + duration when
    // that is later.
    void SetMotorTimed(int a_iMotor, int a_iStrength, float a_fDuration) override;
    void StopMotor(int a_iMotor) override;
    void StopAllMotors() override;
    void ClearMotor(int a_iMotor) override;
    int Reserved15() override { return 0; }
    int Reserved16() override { return 1; }

    void* m_pWindow = nullptr;
    std::int32_t m_iDevice = -1; // the platform's device identifier
    std::uint16_t m_uMagnitude = 0; // of the constant-force effect, 0-65535
    int m_iAxes = 0;

private:
    void ApplyEffect(std::uint16_t a_uMagnitude);
};

class WIN32_CKMouse : public IKMouse
{
public:
    static constexpr int ErrCannotCreate = 0x3000A;

    int Init(void* a_pStartParams) override;
    int Shutdown() override;
    // Starts the platform input; entry states cleared, created.
    int Create() override;
    // Without the input focus the states are cleared and nothing is read.
    // Otherwise the states are cleared and up to 16 buffered events fill
    // them: movement up, down, right, left (entries 0-3) and wheel down and
    // up (4, 5) add up, capped at 255; a button press sets its entry (6 second
    // button, 7 first, 8 third, 9-13 buttons 4 to 8) to 128.
    int Update() override;

    void* m_pWindow = nullptr;
};

class WIN32_CKKeyboard : public IKKeyboard
{
public:
    int Init(void* a_pStartParams) override;
    int Shutdown() override { return 1; }
    int Create() override;
    // Without the input focus the states are cleared.
    int Update() override;
    // Sets the key's entry to 255 (down) or 0 (up) and answers the entry;
    // Shift, Control and Alt set their left and right entries from the left
    // and right key states. Keys outside 8-145 and keys without an entry are
    // ignored (-1).
    int OnKeyMessage(int a_iVirtualKey, bool a_bDown) override;
    // The entry of a virtual key, or -1.
    static int EntryOfVirtualKey(int a_iVirtualKey);

    void* m_pWindow = nullptr;
};
