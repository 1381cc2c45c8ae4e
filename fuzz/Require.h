// A fuzz target's invariant: a broken one aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
