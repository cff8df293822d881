/*
 * Defines the plug-in's parameters in one table and builds from it both the layout and the list of
 * live parameters, so the two cannot differ in order. Each table row becomes a Parameter, which
 * stores its plain value in an atomic and snaps whatever comes in to the row's grid.
 * ParameterMirrors then binds to the tree's raw values once, and its read gathers them into the
 * controls for the signal chain. The tree has to be filled from the layout before the list or the
 * mirrors are made.
 */
#include "engine/Parameters.h"

#include "engine/ParameterTexts.h"
#include "support/Strings.h"

namespace
{
struct Span
{
    // All three are plain values. The interval is a divisor in Parameter::snap, so it must not be
    // zero.
    float start, end, interval;
};

struct Texts
{
    juce::String (*show) (float);
    float (*read) (const juce::String&);
    // When true, getText obeys the host's maximum length; when false, the text comes whole,
    // however short the host wants it.
    bool isCutToLength = false;
};

struct Definition
{
    const char* id;
    const char* name;
    Span span;
    float defaultValue;
    Texts texts;
};

/** A knob or a switch that only ever holds one of its legal values.

    The framework's own two classes take on a NaN, and its switch keeps a fraction such as 0.3, which a saved state
    cannot bring back. Neither lets a subclass step in before the value is stored. */
class Parameter final : public juce::RangedAudioParameter
{
public:
    // The range's snapping function captures this object, so it has to stay at one address. The
    // atomic member already rules out copying.
    explicit Parameter (const Definition& source)
        : RangedAudioParameter ({ source.id, versionHint }, source.name),
          definition (source),
          value (source.defaultValue),
          range (
              source.span.start, source.span.end,
              [] (float start, float end, float proportion) { return juce::jmap (proportion, start, end); },
              [] (float start, float end, float plain) { return (plain - start) / (end - start); },
              [this] (float, float, float plain) { return snap (plain); })
    {
        // This constructor of the range takes no interval, and isBoolean and the range's other
        // users need one.
        range.interval = source.span.interval;
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override { return convertTo0to1 (value); }
    float getDefaultValue() const override { return convertTo0to1 (definition.defaultValue); }
    // True when one step spans the whole range: the off/on span has interval 1 and length 1, while
    // percent has 0.1 against 100.
    bool isBoolean() const override { return range.interval >= range.end - range.start; }
    bool isDiscrete() const override { return isBoolean(); }

    void setValue (float normalised) override
    {
        // A NaN or an infinity is dropped and the old value stays. Anything else is clamped to 0
        // to 1 and snapped by convertFrom0to1.
        if (std::isfinite (normalised))
            value = convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
    }

    juce::String getText (float normalised, int maximumLength) const override
    {
        const auto text = definition.texts.show (convertFrom0to1 (normalised));
        return definition.texts.isCutToLength && maximumLength > 0 ? text.substring (0, maximumLength) : text;
    }

    float getValueForText (const juce::String& text) const override
    {
        return convertTo0to1 (finiteOnly (definition.texts.read (text)));
    }

private:
    static constexpr int versionHint = 1;

    // Typed text can read as a NaN or an infinity; the answer is then the present value, so that
    // the knob does not move.
    float finiteOnly (float plain) const { return std::isfinite (plain) ? plain : value.load(); }

    /** Listeners are handed a host's value as it came, so a NaN has to leave a knob where it is here too. */
    float snap (float plain) const
    {
        if (std::isnan (plain))
            return value;

        const auto& [start, end, interval] = definition.span;
        // The steps are counted from zero, not from the start of the range: 37.34 at interval 0.1
        // is 373.4 steps, rounds to 373 and gives 37.3. Working in double keeps the error of the
        // float interval small.
        const auto steps = std::round ((double) plain / interval) + 0.0; // the sum turns minus zero into zero
        return (float) juce::jlimit<double> (start, end, steps * interval);
    }

    const Definition definition;
    // The plain, already snapped value; getValue normalises it on each call. It is atomic since
    // one thread may set it while another reads.
    std::atomic<float> value;
    juce::NormalisableRange<float> range;
};

namespace text = parameterText;

constexpr Span percent { 0.0f, 100.0f, 0.1f }, trim { -12.0f, 12.0f, 0.01f }, offOn { 0.0f, 1.0f, 1.0f };

constexpr Texts tenths { text::oneDecimal, text::readNumber, true };
constexpr Texts hundredths { text::twoDecimals, text::readNumber };
constexpr Texts switched { text::onOrOff, text::readOnOrOff };
// Shows a lone space instead of On or Off, but reads text as the other switches do.
constexpr Texts blank { [] (float) { return juce::String (" "); }, text::readOnOrOff };

// The order of the rows is the order of the layout and of rangedParametersOf. Each default has to
// lie on its row's grid, since the constructor stores it without snapping.
constexpr Definition definitions[] {
    { paramId::depth, "Depth", { 0.5f, 0.95f, 0.0001f }, 0.95f, hundredths },
    { paramId::drive, "Drive", { -40.0f, 24.0f, 0.01f }, 0.0f, hundredths },
    { paramId::sag, "Sag", percent, 0.0f, tenths },
    { paramId::bias, "Bias", percent, 0.0f, { text::biasVolts, text::readBiasVolts } },
    { paramId::mismatch, "Tube Mismatch", percent, 0.0f, tenths },
    { paramId::inputTrim, "Input Trim", trim, 0.0f, hundredths },
    { paramId::outputTrim, "Output Trim", trim, 0.0f, hundredths },
    { paramId::mix, "Mix", percent, 0.0f, { text::dryPercent, text::readDryPercent } },
    { paramId::bypass, "Bypass", offOn, 0.0f, switched },
    { paramId::infoDump, "Dump Info", offOn, 0.0f, blank },
    { paramId::rotator, "Rotator", offOn, 0.0f, switched },
};
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& definition : definitions)
        layout.add (std::make_unique<Parameter> (definition));

    return layout;
}

std::vector<juce::RangedAudioParameter*> rangedParametersOf (const juce::AudioProcessorValueTreeState& tree)
{
    std::vector<juce::RangedAudioParameter*> parameters;

    // The tree's processor owns the parameters. An ID that the tree lacks would put a null in the
    // list.
    for (const auto& definition : definitions)
        parameters.push_back (tree.getParameter (definition.id));

    return parameters;
}

//==============================================================================
ParameterMirrors::ParameterMirrors (const juce::AudioProcessorValueTreeState& tree)
    : paramDepth (*tree.getRawParameterValue (paramId::depth)),
      paramDrive (*tree.getRawParameterValue (paramId::drive)),
      paramSag (*tree.getRawParameterValue (paramId::sag)),
      paramBias (*tree.getRawParameterValue (paramId::bias)),
      paramMismatch (*tree.getRawParameterValue (paramId::mismatch)),
      paramInputTrim (*tree.getRawParameterValue (paramId::inputTrim)),
      paramOutputTrim (*tree.getRawParameterValue (paramId::outputTrim)),
      paramMix (*tree.getRawParameterValue (paramId::mix)),
      paramBypass (*tree.getRawParameterValue (paramId::bypass)),
      paramRotator (*tree.getRawParameterValue (paramId::rotator))
{
}

// Each value is loaded on its own, so a read during a preset change can mix old and new values.
// The switches hold exactly 0 or 1, which the 0.5 threshold splits.
ChainControls ParameterMirrors::read() const
{
    return { .depth = paramDepth,
             .drive = paramDrive,
             .sag = paramSag,
             .bias = paramBias,
             .mismatch = paramMismatch,
             .inputTrim = paramInputTrim,
             .outputTrim = paramOutputTrim,
             .mix = paramMix,
             .bypass = paramBypass > 0.5f,
             .rotator = paramRotator > 0.5f };
}
