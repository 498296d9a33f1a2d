#pragma once

#include "Engine/World/GameObjects/oIGameAtom.h"

#include <cstdint>

// A game atom without members or components that carries one 32-bit word,
// given at construction. Everything else is the atom's behaviour.
class oIGameLeaf : public oIGameAtom
{
    oMETA_CLASS_DECLARE(oIGameLeaf);

public:
    static constexpr std::uint32_t ClassId = 45438;

    oMETA_CLASS_VIRTUALS()

    explicit oIGameLeaf(std::uint32_t a_uWord = 0) : m_uWord(a_uWord) {}

    std::uint32_t GetLeafWord() const override { return m_uWord; }
    void SetLeafWord(std::uint32_t a_uWord) override { m_uWord = a_uWord; }
    void ClearLeafWord() override { m_uWord = 0; }

private:
    std::uint32_t m_uWord;
};
