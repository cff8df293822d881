/*
 * Picks the set of loops for the processor it runs on, by a CPU query repeated at each call, with
 * the baseline set as the fallback.
 */
#include "engine/dsp/Kernels.h"

#if defined(_MSC_VER)
    #include <intrin.h>
#endif

// Both come from kernels/KernelSet.cpp.
namespace baselineSet
{
extern const Kernels kernels;
}

namespace avx2Set
{
extern const Kernels kernels;
}

namespace
{
bool canRunAvx2()
{
#if defined(_MSC_VER)
    constexpr int fmaBit = 1 << 12, osSavesStateBit = 1 << 27, avxBit = 1 << 28, avx2Bit = 1 << 5;
    constexpr int required = fmaBit | osSavesStateBit | avxBit;
    constexpr unsigned vectorRegisterStates = 0x6;
    int registers[4] {};

    __cpuid (registers, 1);

    // The order counts: _xgetbv is an illegal instruction until the operating system has enabled
    // it, which the first test establishes. The second confirms that the system preserves the wide
    // registers across context switches.
    if ((registers[2] & required) != required || (_xgetbv (0) & vectorRegisterStates) != vectorRegisterStates)
        return false;

    __cpuidex (registers, 7, 0);
    return (registers[1] & avx2Bit) != 0;
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#endif
}
} // namespace

const Kernels& baselineKernels()
{
    return baselineSet::kernels;
}

const Kernels* avx2Kernels()
{
    return canRunAvx2() ? &avx2Set::kernels : nullptr;
}

const Kernels& fastestKernels()
{
    const auto* avx2 = avx2Kernels();
    return avx2 != nullptr ? *avx2 : baselineKernels();
}
