/*
 * Turns a help key into the sentence that the help strip shows. Most keys are looked up in a
 * constant table, while three get their text put together at each call, because it depends on
 * whether the processor runs mono, which A/B slot is current or what the match gain is now. Those
 * values come through the caller's reader, so nothing here touches the processor itself. The three
 * are tested before the table is searched.
 */
#include "editor/HelpTexts.h"

#include "editor/common/HelpSupport.h"
#include "support/Strings.h"

#include <map>

namespace
{
/** The texts that never change, by key. */
const std::map<juce::String, juce::String>& fixedTexts()
{
    // Built on the first call and kept until the program ends, so later calls only search it and
    // the returned reference stays valid. Parameter IDs and the tt_ names share this one map; of
    // two entries with the same key, just one would be kept, without any error.
    static const std::map<juce::String, juce::String> texts {
        { paramId::depth, "How far the signal swings the transmitter. Green gives thick, compressed bass; lower is "
                          "softer, with more headroom." },
        { paramId::drive, "How hard the signal hits the transmitter. More drive gives more saturation without raising "
                          "the output level." },
        { paramId::sag, "How soft the power supply is. Loud passages make it dip and recover, like tube-rectifier sag; "
                        "quiet ones barely move it." },
        { paramId::mismatch,
          "How unequal the two tubes are. Mismatch brings even harmonics back as warmth. Sweet spot: "
          "20-30." },
        { paramId::inputTrim,
          "The level into the transmitter; higher hits its limits sooner. The black VU needle shows "
          "your raw input, so it stays put." },
        { paramId::outputTrim, "The final level, after everything else. Use it to level-match A/B comparisons. MATCH "
                               "can set it for you." },
        { paramId::mix, "Dry/wet blend. AIR is the processed signal, LINE is the dry input. The value shows how much "
                        "dry is mixed in." },
        { paramId::bypass, "Switches the processing out. It keeps running underneath, so switching back is seamless." },
        { paramId::rotator, "Rotates the phase: bass attacks round off, voices sound fuller and less pinpoint, and "
                            "peaks meet the limits gently." },
        { helpKey::preset, "Click the name to browse, arrows to step. The dot means a control moved since the last "
                           "load or save." },
        { helpKey::menu, "About, the manuals, the MIDI mappings, the tooltip switch, the preset folder and the default "
                         "window size." },
        { helpKey::ab, "Two complete settings to compare. Click to switch; the lit letter is the one you hear." },
        { helpKey::bypassIcon, "Red while Q394 is bypassed. The same switch as the POWER lamp on the panel." },
        { helpKey::previous, "Previous preset in this folder." },
        { helpKey::next, "Next preset in this folder." },
        { helpKey::tips, "Switches this help line on and off, for every Q394 at once." },
        { helpKey::midiLearn, "Click a knob, the POWER lamp or ROTATOR, then send its CC. Right-click a mapped control "
                              "to forget it." },
        { helpKey::depthFace, "Where Depth is set. Green is the full effect, amber is milder, red is soft with "
                              "low-level artifacts." },
        { helpKey::mismatchFace, "Where Tube Mismatch is set. Green holds the sweet spot, 20-30. Amber is thicker, red "
                                 "is rough." },
        { helpKey::sagGauge, "The power-supply voltage. It dips on loud passages, as far as SAG lets it, and wanders "
                             "slowly with the station's electricity." },
    };

    return texts;
}
} // namespace

juce::String helpTextFor (const juce::String& key, const LiveValueReader& live)
{
    // Starting from a juce::String makes the + below join text, which two bare literals cannot do.
    // The reader answers 1 or 0 as a float, so 0.5 splits them: 1 gives the transmitter ending, 0
    // the stereo one.
    if (key == paramId::bias)
        return juce::String ("Clean (AB) to cold (C). Colder adds crossover grit to quiet parts and lowers the level")
               + (live (helpKey::liveMono) > 0.5f ? " - the sound of a 1930s transmitter."
                                                  : ". The stereo sides stay clean.");

    // Names the slot that would be overwritten, which is the one not being heard. Rounding turns
    // the float back into a slot: 0 makes B the target, 1 makes A.
    if (key == helpKey::abCopy)
        return juce::roundToInt (live (helpKey::liveAbSlot)) == 0
                   ? "Makes B match what you hear now, so you can tweak from here."
                   : "Makes A match what you hear now, so you can tweak from here.";

    // The gain is read once per call, so the figure follows the sound only if the text is asked
    // for again.
    if (key == helpKey::match)
        return "Sets Output Trim so the output level matches the input. Right now: "
               + formatSignedOneDecimal (live (helpKey::liveMatchDb))
               + " dB. Lights at about a third of a dB. Not auto-gain.";

    const auto found = fixedTexts().find (key);
    // A key without an entry ends as an empty string, not as an error.
    return found != fixedTexts().end() ? found->second : juce::String();
}
