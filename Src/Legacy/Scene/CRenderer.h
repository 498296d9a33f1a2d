#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class CManager2d;
class CSGBranch;

// The legacy renderer (13, 1) in its least form: it makes the 2D manager
// (13, 16; registry field 13) and the scene's root branch (registry field
// 3), and keeps the flag word whose bits 1-4 block updates after the game
// loop's Stop.
class CRenderer : public IKBaseClass
{
public:
    static constexpr std::uint32_t UpdateBlockingBits = 0x1E;

    ~CRenderer() override;
    void Clear() override {}
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 1; }
    // True when it made its 2D manager and branch.
    bool Init(void* a_pStartParams);

    CManager2d* GetManager2d() const { return m_pManager2d; }
    CSGBranch* GetRootBranch() const { return m_pRootBranch; }
    std::uint32_t GetFlags() const { return m_uFlags; }
    void SetFlags(std::uint32_t a_uFlags) { m_uFlags = a_uFlags; }

private:
    CManager2d* m_pManager2d = nullptr;
    CSGBranch* m_pRootBranch = nullptr;
    std::uint32_t m_uFlags = 0;
};
