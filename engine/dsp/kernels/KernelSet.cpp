// Compiled once for each instruction set, each time into the namespace that HALVERN_KERNEL_SET names.
//
// The linker keeps one copy of an inline function that two objects share, and if that were the AVX2 copy, older
// processors would crash. So the kernels use only xsimd's batches, whose types name their instruction set, and
// functions of their own namespace: not even std::min. A test checks the symbols of the AVX2 object.

#include "engine/dsp/kernels/Codec.h"
#include "engine/dsp/kernels/Convolution.h"
#include "engine/dsp/kernels/Modulator.h"

namespace HALVERN_KERNEL_SET
{
extern constinit const Kernels kernels { convolve, encode, modulate, decode };
}
