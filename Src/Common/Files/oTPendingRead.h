#pragma once

#include <memory>
#include <utility>

// The copy an object's Serialize reads a stored record into, kept until the
// loader has accepted the whole file. Loaders call OnPostLoad only once the
// file was read whole, the object's end marker included, so an object that
// takes its copy there (and answers NeedsPostLoad while one waits) is left
// exactly as it was by a file refused anywhere, inside its record or after
// it. A copy left by a refused load is replaced by the next read and freed
// with its owner. Copying the owner gives a copy without a waiting read:
// the read belongs to the load of the object that made it.
template<class T>
class oTPendingRead
{
public:
    oTPendingRead() = default;
    oTPendingRead(const oTPendingRead&) {}
    oTPendingRead& operator=(const oTPendingRead&) { return *this; }

    // The copy to read into, replacing any earlier one.
    T& Start(std::unique_ptr<T> a_pCopy)
    {
        m_pCopy = std::move(a_pCopy);
        return *m_pCopy;
    }
    // The read failed: nothing waits.
    void Drop() { m_pCopy.reset(); }
    bool IsWaiting() const { return m_pCopy != nullptr; }
    // The waiting copy (null when none), which no longer waits.
    std::unique_ptr<T> Take() { return std::move(m_pCopy); }

private:
    std::unique_ptr<T> m_pCopy;
};
