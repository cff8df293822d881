#pragma once

#include <array>

// The path works through a host block in chunks of a fixed largest size. Its buffers therefore stay in the processor's
// nearest cache, and no block size can outgrow them.

inline constexpr int maxChunk = 128; ///< host samples
inline constexpr int maxOversampling = 4;
inline constexpr int maxCarrierChunk = maxChunk * maxOversampling;

/** The kernels work on whole vectors of up to this many samples, so they read and write on to the next multiple. */
inline constexpr int widestVector = 4;

/** One value for each sample of a chunk. */
template <int size>
struct alignas (64) Track : std::array<double, size>
{
    static_assert (size % widestVector == 0);
};

using HostTrack = Track<maxChunk>;
using CarrierTrack = Track<maxCarrierChunk>;
using StereoTrack = std::array<HostTrack, 2>;
