/*
 * Converts between the plug-in's state and the block of bytes that a host stores. Writing adds the
 * display settings and the loaded preset to the root of the parameter tree. Reading parses the
 * bytes, drops what no longer belongs there, takes the display settings out and builds a new tree
 * from the rest; loadedPresetOf then finds the preset in that tree. A caller has to pass the data
 * through isWithinLimits before read, which does not repeat those checks.
 */
#include "engine/StateCodec.h"

#include "engine/Parameters.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetNames.h"
#include "support/GuardedXml.h"
#include "support/WholeNumber.h"

namespace
{
constexpr int largestBlobBytes = 65536;
constexpr int formatNumber = 1;
// The framework's parameter tree looks for these two property names in each parameter's child, so
// they cannot be changed freely.
constexpr auto idKey = "id";
constexpr auto valueKey = "value";

/** Older states hold the A/B slots under this tag, and the MIDI map under its own. */
constexpr auto abSlotsTag = "ABSlots";

constexpr double lowestNegWarn = 80.0, highestNegWarn = 95.0;
constexpr std::array vuCalibrations { -18.0, -14.0, -10.0, -6.0 };
constexpr int numScopeViews = 3;

bool hasTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

void removeFirstChild (juce::XmlElement& root, const char* tag)
{
    for (auto* child : root.getChildIterator())
        if (hasTag (*child, tag))
        {
            root.removeChildElement (child, true);
            // Leaving at once matters: the child is deleted, and the iterator would step on from
            // it.
            return;
        }
}

/** A parameter without a value takes its default. */
void removeNonFiniteValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (hasTag (*child, xmlTag::param) && ! std::isfinite (child->getDoubleAttribute (valueKey)))
            child->removeAttribute (valueKey);
}

// Takes the attribute out of the root so that it does not live on in the tree beside the real
// setting. No value means that the key was absent, which is not the same as an empty text.
std::optional<juce::String> takeAttribute (juce::XmlElement& root, const char* key)
{
    if (! root.hasAttribute (key))
        return std::nullopt;

    auto text = root.getStringAttribute (key);
    root.removeAttribute (key);
    return text;
}

float validNegWarn (double percent)
{
    // 70 becomes 80 and 99 becomes 95, but a NaN or an infinity gives the default, not an end of
    // the range.
    return std::isfinite (percent) ? (float) juce::jlimit (lowestNegWarn, highestNegWarn, percent)
                                   : DisplaySettings().negWarn;
}

float validVuCal (double decibels)
{
    // Only an exact match counts, so -14 is kept and -13.9 gives the default. A NaN equals none of
    // them.
    return std::ranges::count (vuCalibrations, decibels) > 0 ? (float) decibels : DisplaySettings().vuCal;
}

/** Leaves the width in the root, where it tells a window that it has one to open with. */
DisplaySettings takeDisplaySettings (juce::XmlElement& root, DisplaySettings display)
{
    // What the state leaves out keeps the value passed in. The width is clamped while still 64
    // bits wide, so that a huge number cannot wrap when it becomes an int.
    for (const auto* key : { stateKey::olderWindowWidth, stateKey::windowWidth }) // the later one wins
        if (root.hasAttribute (key))
            display.windowWidth = (int) std::clamp<juce::int64> (readWholeNumber (root.getStringAttribute (key)),
                                                                 windowWidthLimit::smallest, windowWidthLimit::largest);

    if (const auto text = takeAttribute (root, stateKey::negWarn))
        display.negWarn = validNegWarn (text->getDoubleValue());

    if (const auto text = takeAttribute (root, stateKey::vuCal))
        display.vuCal = validVuCal (text->getDoubleValue());

    if (const auto text = takeAttribute (root, stateKey::scopeView))
    {
        const auto view = readWholeNumber (*text);
        // Views 0 to 2 are kept; 3 or -1 gives 0. The check comes before the narrowing to int.
        display.scopeView = view >= 0 && view < numScopeViews ? (int) view : 0;
    }

    return display;
}

/** Not juce::ValueTree::fromXml, which allocates whatever size an attribute named "base64:..." asks for. */
juce::ValueTree treeOf (const juce::XmlElement& element) // NOLINT(misc-no-recursion): the depth was checked
{
    juce::ValueTree tree (element.getTagName());

    // Values go in as text and are converted only when something reads them as numbers.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);

    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (treeOf (*child), nullptr);

    return tree;
}
} // namespace

juce::ValueTree stateCodec::initialTree (const juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree tree (xmlTag::root);

    for (const auto* parameter : rangedParametersOf (parameters))
    {
        // getValue is normalised, while the tree holds plain values, so Drive at its default is
        // stored as 0 and not as 0.625.
        const auto value = parameter->convertFrom0to1 (parameter->getValue());
        tree.appendChild ({ xmlTag::param, { { idKey, parameter->paramID }, { valueKey, value } } }, nullptr);
    }

    return tree;
}

void stateCodec::write (const juce::ValueTree& tree, const DisplaySettings& display, const LoadedPreset& preset,
                        juce::MemoryBlock& destination)
{
    const auto root = tree.createXml();

    // A tree that is not valid has no XML; the destination is then left as it was.
    if (root == nullptr)
        return;

    removeFirstChild (*root, abSlotsTag);
    // Each of these replaces an attribute of the same name that a restored tree brought along.
    root->setAttribute (stateKey::version, product::version);
    root->setAttribute (stateKey::negWarn, display.negWarn);
    root->setAttribute (stateKey::vuCal, display.vuCal);
    root->setAttribute (stateKey::scopeView, display.scopeView);
    root->setAttribute (stateKey::loadedName, preset.name);
    root->setAttribute (stateKey::loadedPath, bankRelativeKey (preset.file));
    // Written as text, since milliseconds since 1970 are far too many for an int.
    root->setAttribute (stateKey::loadedMtime, juce::String (preset.mtime));
    root->setAttribute (stateKey::format, formatNumber);
    juce::AudioProcessor::copyXmlToBinary (*root, destination);
}

bool stateCodec::isWithinLimits (const void* data, int sizeInBytes)
{
    // The order counts: null and size are checked first, so that the depth scan never gets a null
    // pointer or a negative size turned into a huge one. The depth limit also bounds the recursion
    // in treeOf.
    return data != nullptr && sizeInBytes >= 1 && sizeInBytes <= largestBlobBytes
           && xmlNestingDepth (data, (size_t) sizeInBytes) <= maxXmlNestingDepth;
}

std::optional<stateCodec::Restored> stateCodec::read (const void* data, int sizeInBytes, const DisplaySettings& current)
{
    const auto root = parseGuardedXmlEnvelope (data, (size_t) sizeInBytes);

    if (root == nullptr || ! hasTag (*root, xmlTag::root))
        return std::nullopt;

    // hasTag ignores case but a tree's type does not, so the root gets the exact spelling. All the
    // cleaning is done on the XML, before treeOf copies it.
    root->setTagName (xmlTag::root);
    removeNonFiniteValues (*root);
    removeFirstChild (*root, xmlTag::midiMap);
    removeFirstChild (*root, abSlotsTag);

    const auto display = takeDisplaySettings (*root, current);
    return Restored { treeOf (*root), display };
}

// A file that exists is taken with its time, one that was named but is not there goes to the
// missing pair, and with no file named only the name is set.
LoadedPreset stateCodec::loadedPresetOf (const juce::ValueTree& tree)
{
    LoadedPreset preset;
    preset.name = sanitiseStateText (tree[stateKey::loadedName]);

    const auto file = fileFromBankKey (tree[stateKey::loadedPath]);

    if (file.existsAsFile())
    {
        preset.file = file;
        // The time saved in the state, not the file's present one, so that a file changed since
        // then still shows a difference.
        preset.mtime = readWholeNumber (tree[stateKey::loadedMtime]);
    }
    else if (file != juce::File())
    {
        preset.missingFile = file;
        preset.missingName = preset.name;
    }

    return preset;
}
