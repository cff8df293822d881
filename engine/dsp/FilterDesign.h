#pragma once

#include <array>

/** The linear-phase low-pass between the host rate and twice that rate, with unit gain at DC.
    @param cutoff in cycles per sample
*/
std::array<double, 199> designKaiserLowpass (double beta, double cutoff);

/** The low-pass between twice and four times the host rate. Every second coefficient but the middle one is 0. */
std::array<double, 97> designHalfBand (double beta);
