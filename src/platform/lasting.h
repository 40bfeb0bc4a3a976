// Process-wide objects of the Win32 subset that must be there for any call,
// the first of a process included.
#pragma once

namespace qmplatform {

// Holds one T, made in place by T's default constructor, which must not
// allocate: having the object then cannot fail, not even on a process's
// first call. It is never destroyed, so that a thread still drawing while
// the process exits finds it whole, and what it holds stays reachable.
template <typename T>
union Lasting {
    T value;
    constexpr Lasting() : value() {}
    ~Lasting() {}
    Lasting(const Lasting &) = delete;
    Lasting &operator=(const Lasting &) = delete;
};

}  // namespace qmplatform
