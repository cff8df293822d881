/*
 * Builds both faces together from font data linked into the binary when either is first asked for,
 * and from then on returns references to that same pair, which UntilShutdown holds until the
 * framework goes.
 */
#include "editor/common/Typefaces.h"

#include "editor/common/UntilShutdown.h"

#include <HalvernResources.h>

namespace
{
struct Typefaces
{
    juce::Typeface::Ptr regular =
        juce::Typeface::createSystemTypefaceFor (resource::RobotoRegular_ttf, resource::RobotoRegular_ttfSize);
    juce::Typeface::Ptr medium =
        juce::Typeface::createSystemTypefaceFor (resource::RobotoMedium_ttf, resource::RobotoMedium_ttfSize);
};

const Typefaces& typefaces()
{
    return UntilShutdown<Typefaces>::get ([] { return Typefaces(); });
}
} // namespace

juce::Typeface::Ptr regularTypeface()
{
    return typefaces().regular;
}

juce::Typeface::Ptr mediumTypeface()
{
    return typefaces().medium;
}
