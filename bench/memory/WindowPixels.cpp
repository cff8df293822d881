#include "editor/MainMenu.h"
#include "editor/PluginEditor.h"
#include "editor/common/Layout.h"
#include "engine/PluginProcessor.h"
#include "platform/Platform.h"
#include "support/Clock.h"
#include "support/JuceCompat.h"
#include "support/Strings.h"

#include <iostream>
#include <map>

// The window's pixels at three widths with some knobs turned, at display scales 1 and 1.5 and with the about window
// open, and every frame of every picture drawn at each width's scale. Writes them as PNGs into a folder, or with
// --compare counts how far they are from those in another folder, so that a change to how the pictures are kept can be
// shown to draw the same. Needs a display.
//
//   window_pixels OUT_FOLDER [--compare REFERENCE_FOLDER]

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 960;

void settle()
{
    while (compat::dispatchPendingMessage())
    {
    }
}

struct Difference
{
    int pixels = 0, largest = 0;
    juce::Rectangle<int> where;
};

/** The scope's screen, where the trace lies: outside it, and over it in the parts the trace leaves alone. */
struct Scope
{
    juce::Point<float> centre;
    float radius;

    /** With no width, none. */
    explicit Scope (int width)
    {
        const auto scale = (float) width / (float) layout::designWidth;
        centre = juce::Point (layout::window.goniometer.x + layout::scope::centreX,
                              layout::window.goniometer.y + layout::scope::centreY)
                 * scale;
        radius = layout::scope::radius * scale;
    }

    bool contains (int x, int y) const
    {
        return radius > 0 && centre.getDistanceFrom (juce::Point (x, y).toFloat()) < radius;
    }
};

/** Differences outside the scope's screen, and within it. */
std::pair<Difference, Difference> compare (const juce::Image& a, const juce::Image& b, const Scope& scope)
{
    if (a.getBounds() != b.getBounds())
        return { { -1, -1, {} }, { -1, -1, {} } };

    std::pair<Difference, Difference> both;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            auto& difference = scope.contains (x, y) ? both.second : both.first;
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto largest = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                             std::abs (p.getBlue() - q.getBlue()) });

            if (largest > 0)
            {
                ++difference.pixels;
                difference.where = difference.where.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                              : difference.where.getUnion ({ x, y, 1, 1 });
            }

            difference.largest = std::max (difference.largest, largest);
        }
    }

    return both;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);

    if (arguments.isEmpty())
    {
        std::cerr << "window_pixels OUT_FOLDER [--compare REFERENCE_FOLDER]" << std::endl;
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);
    const auto reference = arguments.indexOf ("--compare") > 0
                               ? juce::File::getCurrentWorkingDirectory().getChildFile (arguments[2])
                               : juce::File();
    out.createDirectory();

    const juce::TemporaryFile folders;
    folders.getFile().createDirectory();
    platform::redirectUserFolders (folders.getFile());

    uiClock::set (1'000'000);

    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    for (const auto& [id, proportion] : { std::pair { paramId::drive, 0.63f },
                                          { paramId::sag, 0.27f },
                                          { paramId::bias, 0.81f },
                                          { paramId::mix, 0.44f },
                                          { paramId::depth, 0.9f },
                                          { paramId::mismatch, 0.12f },
                                          { paramId::inputTrim, 0.58f },
                                          { paramId::outputTrim, 0.37f } })
        processor.apvts.getParameter (id)->setValueNotifyingHost (proportion);

    auto status = 0;

    const auto save = [&] (const juce::Image& picture, const juce::String& name, int width)
    {
        juce::FileOutputStream stream (out.getChildFile (name));
        stream.setPosition (0);
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream (picture, stream);

        if (reference == juce::File())
            return;

        const auto against = juce::ImageFileFormat::loadFrom (reference.getChildFile (name));
        const auto [outside, inside] = compare (picture, against, Scope (width));
        const auto describe = [] (const Difference& d)
        {
            return juce::String (d.pixels) + " pixels differ, by at most " + juce::String (d.largest)
                   + (d.pixels > 0 ? " in a channel, within " + d.where.toString() : juce::String());
        };

        std::cout << name << ": " << describe (outside) << "; on the scope's screen " << describe (inside) << std::endl;
        status |= outside.pixels != 0 ? 2 : 0;
    };

    for (const auto width : { 910, 1365, 1820 })
    {
        // The window at rest, the knobs turned, no sound, so that nothing depends on how many ticks there were: at
        // display scales 1 and 1.5, and then with the about window over its blurred picture of the window.
        for (const auto displayScale : { 1.0f, 1.5f })
        {
            PluginEditor editor (processor);
            editor.setSize (width, width * 505 / 910);
            settle();
            editor.uiTick();
            const auto name = juce::String (width) + (displayScale == 1.0f ? "" : "_at_1.5") + ".png";
            save (editor.createComponentSnapshot (editor.getLocalBounds(), true, displayScale), "window_" + name,
                  juce::roundToInt ((float) width * displayScale));

            editor.handleMenuResult (menuId::about);
            settle();
            editor.uiTick();
            save (editor.createComponentSnapshot (editor.getLocalBounds(), true, displayScale), "about_" + name, 0);
        }

        // Every frame of every picture at this width's scale, each from a different fraction of a pixel.
        const auto& art = Artwork::embedded();
        const auto scale = (float) width / (float) layout::designWidth;
        std::vector<std::pair<const Filmstrip*, juce::Rectangle<float>>> placed;
        juce::Point<float> at;
        auto rowHeight = 0.0f, sheetWidth = 0.0f;

        for (const auto& picture : Artwork::pictures())
        {
            const auto& strip = art.*picture.strip;
            const auto frame = strip.getFrameBounds().toFloat() * scale;

            for (int i = 0; i < strip.size(); ++i)
            {
                if (at.x + frame.getWidth() > 4000.0f)
                    at = { 0.0f, at.y + rowHeight + 1.0f }, rowHeight = 0.0f;

                const auto fraction = 0.125f * (float) (placed.size() % 8);
                placed.emplace_back (&strip, frame.withPosition (at + juce::Point (fraction, 0.5f * fraction)));
                at.x += frame.getWidth() + 2.0f;
                rowHeight = std::max (rowHeight, frame.getHeight() + 1.0f);
                sheetWidth = std::max (sheetWidth, at.x);
            }
        }

        juce::Image sheet (juce::Image::ARGB, (int) sheetWidth + 2, (int) (at.y + rowHeight) + 2, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (juce::Colours::darkslategrey);
            std::map<const Filmstrip*, int> frameOf;

            for (const auto& [strip, area] : placed)
                strip->draw (g, frameOf[strip]++, area);
        }

        save (sheet, "frames_" + juce::String (width) + ".png", 0);
    }

    return status;
}
