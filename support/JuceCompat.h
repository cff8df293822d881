#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's own single step of its message loop, which no header of its declares.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
#else
namespace juce
#endif
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Everything that is spelt differently in JUCE 7 and JUCE 8. No other file tests the framework's version. */
namespace compat
{
/** The default typeface; `height` is ascent plus descent in both versions. */
inline juce::Font font (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::FontOptions (height, styleFlags).withMetricsKind (juce::TypefaceMetricsKind::legacy);
#else
    return juce::Font (height, styleFlags);
#endif
}

inline juce::Font font (const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::FontOptions (typeface).withHeight (height).withMetricsKind (juce::TypefaceMetricsKind::legacy);
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

inline juce::Font monospacedFont (float height)
{
    auto result = font (height);
    result.setTypefaceName (juce::Font::getDefaultMonospacedFontName());
    return result;
}

inline float textWidth (const juce::Font& f, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (f, text);
#else
    return f.getStringWidthFloat (text);
#endif
}

/** A cleared image whose pixels are in main memory; on Windows, JUCE 8 would keep them on the graphics card. */
inline juce::Image softwareImage (juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image (format, width, height, true, juce::SoftwareImageType());
}

/** The list's model, under the name that JUCE 7.0.6 gave it; the old one is deprecated from then on. */
inline juce::ListBoxModel* listModel (const juce::ListBox& list)
{
#if JUCE_VERSION >= 0x070006
    return list.getListBoxModel();
#else
    return list.getModel();
#endif
}

/** For tests and tools, which run the message loop themselves. False when no message was waiting. */
inline bool dispatchPendingMessage()
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::detail::dispatchNextMessageOnSystemQueue (true);
#else
    return juce::dispatchNextMessageOnSystemQueue (true);
#endif
}
} // namespace compat
