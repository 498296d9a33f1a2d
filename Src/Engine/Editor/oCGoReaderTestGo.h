#pragma once

#include "Engine/World/GameObjects/Calls/oCGoReader.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// The editor's reader test (class 9955, version 1.0, no label): one
// game-object reader of a float member, its owner this object. The object
// links the reader at registration, resolves it after the registration
// pass and unlinks it at unregistration, as a reader's holder does; the
// reader does the rest.
//
// Stored form (no member keys): the game object, then the reader. Not
// copyable.
class oCGoReaderTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCGoReaderTestGo);

public:
    static constexpr std::uint32_t ClassId = 9955;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The reader's owner is this object, its value word the float type.
    oCGoReaderTestGo();
    oCGoReaderTestGo(const oCGoReaderTestGo&) = delete;
    oCGoReaderTestGo& operator=(const oCGoReaderTestGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // The base's checks, then the reader's.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    oCGoReader m_oReader;
};
