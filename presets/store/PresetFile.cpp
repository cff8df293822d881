/*
 * Turns a PresetRecord into an XML document in JUCE's binary state envelope and back. Reading
 * passes through loadPresetRoot, which turns away a foreign root, and then sorts the child
 * elements into values, tags and texts. A full save builds a new document from the record, while a
 * change to the description, tags or window width edits the loaded document, so elements unknown
 * to this code survive it. A full save over the Default first copies part of the old file into the
 * new document.
 */
#include "presets/store/PresetFile.h"

#include "presets/store/PresetBank.h"
#include "presets/store/PresetNames.h"
#include "presets/store/ValueText.h"

#include "platform/Platform.h"
#include "support/GuardedXml.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"
#include "support/WholeNumber.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int currentFormat = 1;

constexpr auto formatAttribute = "fmt";
constexpr auto idAttribute = "id";
constexpr auto valueAttribute = "value";

constexpr auto nameKey = "q394_presetname";
constexpr auto noteKey = "q394_presetnote";
constexpr auto tagsKey = "q394_presettags";

/** XmlElement::hasTagName ignores case too, but asserts when it has to. */
bool hasTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

bool isExtra (const juce::XmlElement& element, const juce::String& id)
{
    return hasTag (element, xmlTag::extra) && element.getStringAttribute (idAttribute) == id;
}

const juce::XmlElement* firstExtra (const juce::XmlElement& root, const juce::String& id)
{
    for (const auto* child : root.getChildIterator())
        if (isExtra (*child, id))
            return child;

    return nullptr;
}

std::unique_ptr<juce::XmlElement> newPresetRoot()
{
    auto root = std::make_unique<juce::XmlElement> (xmlTag::root);
    root->setAttribute (formatAttribute, currentFormat);
    return root;
}

/** nullptr unless the file holds a preset. */
std::unique_ptr<juce::XmlElement> loadPresetRoot (const juce::File& file)
{
    auto root = loadPresetXml (file);
    return root != nullptr && hasTag (*root, xmlTag::root) ? std::move (root) : nullptr;
}

/** As C reads a number: a sign is allowed, and the first other character ends it. */
int formatNumberOf (const juce::XmlElement& root)
{
    if (! root.hasAttribute (formatAttribute))
        return currentFormat;

    // Clamped before the cast: 3000000000 becomes 2147483647 instead of wrapping to a negative
    // number.
    return (int) std::clamp (readWholeNumber (root.getStringAttribute (formatAttribute)),
                             (juce::int64) std::numeric_limits<int>::min(),
                             (juce::int64) std::numeric_limits<int>::max());
}

// Skips an entry it cannot use, so that parameter is simply missing from the record. When two
// entries resolve to the same ID, the later one wins.
void readParam (const juce::XmlElement& element, PresetRecord& record)
{
    const auto id = resolveParameterAlias (element.getStringAttribute (idAttribute));
    // A missing attribute reads as 0 here, so hasAttribute below has to tell it from a stored 0. A
    // NaN fails the comparison with the float limit and is dropped too.
    const auto value = element.getDoubleAttribute (valueAttribute);

    // 1e39 is finite as a double, but would be infinite in the record.
    if (id.isNotEmpty() && element.hasAttribute (valueAttribute)
        && std::abs (value) <= std::numeric_limits<float>::max())
        record.values[id] = (float) value;
}

// An ID that is none of these is left out of the record. The stored name is among them, because
// readPresetFile takes the name from the file.
void readExtra (const juce::XmlElement& element, PresetRecord& record)
{
    const auto& id = element.getStringAttribute (idAttribute);
    const auto& value = element.getStringAttribute (valueAttribute);

    if (id == noteKey)
        record.description = value;
    else if (id == tagsKey)
        record.tags = splitTags (value);
    else if (findExtraKey (id) != nullptr)
        record.extras[id] = value;
}

// Null without a processor or for an ID it does not have; addParams then writes the plain number,
// so the value is still stored.
const juce::RangedAudioParameter* findParameter (const juce::AudioProcessor* processor, const juce::String& id)
{
    if (processor != nullptr)
        for (const auto* parameter : processor->getParameters())
            if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && ranged->paramID == id)
                return ranged;

    return nullptr;
}

void addParams (juce::XmlElement& root, const PresetRecord& record, const juce::AudioProcessor* processor)
{
    for (const auto& [id, value] : record.values)
    {
        auto* const element = root.createNewChildElement (xmlTag::param);
        element->setAttribute (idAttribute, id);

        if (const auto* parameter = findParameter (processor, id))
            element->setAttribute (valueAttribute, formatParameterValue (value, *parameter));
        else
            element->setAttribute (valueAttribute, (double) value);
    }
}

// Shares the keys out with carryOverFromDefault. An ordinary preset takes each listed text the
// record has; the Default skips the window width and the keepInDefault entries here, because those
// come from the old file even when the record has its own.
void addFurtherExtras (juce::XmlElement& root, const PresetRecord& record, bool isDefault)
{
    for (const auto& entry : extraKeyList())
        if (! isDefault || (! entry.keepInDefault && entry.key != stateKey::windowWidth))
            if (const auto found = record.extras.find (entry.key); found != record.extras.end())
                setExtraValue (root, entry.key, found->second);
}

int windowWidthIn (const juce::XmlElement& root)
{
    const auto* entry = firstExtra (root, stateKey::windowWidth);
    // Rounded and compared as a double, so a huge number or a NaN fails the range test before it
    // reaches the cast to int. A stored 900.4 counts as 900.
    const auto width = entry != nullptr ? std::nearbyint (entry->getDoubleAttribute (valueAttribute)) : 0.0;
    return width >= windowWidthLimit::smallest && width <= windowWidthLimit::largest ? (int) width : 0;
}

void setWindowWidthExtra (juce::XmlElement& root, int width)
{
    setExtraValue (root, stateKey::windowWidth, juce::String (width));
}

/** What the Default holds besides a sound outlives a new sound. */
void carryOverFromDefault (juce::XmlElement& root)
{
    // Has to run while the old file is still on disk. With no readable old Default there is
    // nothing to keep, and the save goes on.
    const auto old = loadPresetRoot (getDefaultPresetFile());

    if (old == nullptr)
        return;

    if (const auto width = windowWidthIn (*old); width > 0)
        setWindowWidthExtra (root, width);

    for (const auto& entry : extraKeyList())
        if (entry.keepInDefault && entry.key != stateKey::windowWidth)
            if (const auto* kept = firstExtra (*old, entry.key))
                setExtraValue (root, entry.key, kept->getStringAttribute (valueAttribute));
}

/** A document as a preset file holds it: in the framework's binary envelope, as a host stores a state. */
juce::MemoryBlock presetEnvelope (const juce::XmlElement& root)
{
    juce::MemoryBlock envelope;
    juce::AudioProcessor::copyXmlToBinary (root, envelope);
    return envelope;
}

/** The document for `record` as it is to be stored at `target`: the Default keeps what it holds beside the sound. */
std::unique_ptr<juce::XmlElement> presetRootFor (const juce::File& target, const PresetRecord& record,
                                                 const juce::AudioProcessor* processor)
{
    const auto isDefault = platform::samePath (target, getDefaultPresetFile());
    auto root = newPresetRoot();

    addParams (*root, record, processor);
    setExtraValue (*root, nameKey, record.name);
    setExtraValue (*root, noteKey, record.description);
    setExtraValue (*root, tagsKey, joinTags (record.tags));
    addFurtherExtras (*root, record, isDefault);

    if (isDefault)
        carryOverFromDefault (*root);

    return root;
}
} // namespace

bool readPresetFile (const juce::File& file, PresetRecord& record)
{
    const auto root = loadPresetRoot (file);

    if (root == nullptr)
        return false;

    // Waits until the load has succeeded. Without the reset, a parameter the file lacks would keep
    // its value from an earlier preset.
    record = {};
    record.formatVersion = formatNumberOf (*root);
    // The extension goes only when something precedes the last dot: "Soft.v2.x" gives "Soft.v2",
    // while ".warm" stays whole instead of becoming empty.
    record.name =
        file.getFileName().lastIndexOfChar ('.') > 0 ? file.getFileNameWithoutExtension() : file.getFileName();

    for (const auto* child : root->getChildIterator())
    {
        if (hasTag (*child, xmlTag::param))
            readParam (*child, record);
        else if (hasTag (*child, xmlTag::extra))
            readExtra (*child, record);
    }

    return true;
}

bool writePresetFile (const juce::File& target, const PresetRecord& record, const juce::AudioProcessor* processor)
{
    return writePresetXmlAtomically (target, *presetRootFor (target, record, processor));
}

bool writeNewPresetFile (const juce::File& target, const PresetRecord& record, const juce::AudioProcessor* processor)
{
    // Existence is left to writeNewFileSafely, because a test made here could be out of date by
    // the time of the write.
    const auto envelope = presetEnvelope (*presetRootFor (target, record, processor));
    return writeNewFileSafely (target, envelope.getData(), envelope.getSize());
}

bool updatePresetMetadata (const juce::File& file, const juce::String& description, const juce::StringArray& tags)
{
    const auto root = loadPresetRoot (file);

    if (root == nullptr)
        return false;

    // Takes leading mode sentences off, since a file does not store the mode: "Saved in MID mode.
    // Soft pad" is stored as "Soft pad".
    setExtraValue (*root, noteKey, applyModeNote (description, false, 0));
    setExtraValue (*root, tagsKey, joinTags (tags));
    return writePresetXmlAtomically (file, *root);
}

juce::String checkPresetWritable (const juce::File& target)
{
    if (target.isDirectory())
        return "\"" + target.getFileName()
               + "\" is a folder on disk, not a preset. Move it or remove it, then try again.";

    if (isWriteProtected (target))
        return "\"" + target.getFileNameWithoutExtension() + "\" is locked (read-only). Unlock it, then save again.";

    return {};
}

int readDefaultWindowWidth()
{
    const auto root = loadPresetRoot (getDefaultPresetFile());
    return root != nullptr ? windowWidthIn (*root) : 0;
}

bool saveDefaultWindowWidth (int width)
{
    const auto file = getDefaultPresetFile();
    const auto exists = file.existsAsFile();
    const auto root = exists ? loadPresetRoot (file) : newPresetRoot();

    // Null here means a file that exists but cannot be read. Returning, rather than starting
    // afresh, keeps a startup sound from being replaced by an empty document.
    if (root == nullptr)
        return false;

    if (! exists)
        setExtraValue (*root, noteKey,
                       "Window size only - no startup sound is stored here yet. Save over this preset to set one.");

    setWindowWidthExtra (*root, width);
    return writePresetXmlAtomically (file, *root);
}

std::unique_ptr<juce::XmlElement> loadPresetXml (const juce::File& file)
{
    return readGuardedXmlEnvelopeFile (file);
}

bool writePresetXmlAtomically (const juce::File& target, const juce::XmlElement& root)
{
    const auto envelope = presetEnvelope (root);
    return writeFileSafely (target, envelope.getData(), envelope.getSize());
}

void setExtraValue (juce::XmlElement& root, const juce::String& id, const juce::String& value)
{
    juce::XmlElement* kept = nullptr;

    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is fetched first, because the current one may be deleted below.
        auto* const current = std::exchange (child, child->getNextElement());

        if (! isExtra (*current, id))
            continue;

        // Keeping the first in place leaves its position and its other attributes as they were.
        if (kept == nullptr)
            kept = current;
        else
            root.removeChildElement (current, true);
    }

    if (kept == nullptr)
    {
        kept = root.createNewChildElement (xmlTag::extra);
        kept->setAttribute (idAttribute, id);
    }

    kept->setAttribute (valueAttribute, value);
}

// Built on the first call and constant afterwards, so both reading threads can use it without a
// lock, and pointers from findExtraKey stay valid. While it is empty, readExtra keeps no further
// texts and the loops over it do nothing.
const std::vector<ExtraKeyEntry>& extraKeyList()
{
    static const std::vector<ExtraKeyEntry> keys;
    return keys;
}

const ExtraKeyEntry* findExtraKey (const juce::String& key)
{
    for (const auto& entry : extraKeyList())
        if (entry.key == key)
            return &entry;

    return nullptr;
}

// Looks up one step only: with A to B and B to C in the table, A gives B, so an entry has to name
// the current ID directly. An ID without an entry comes back unchanged.
juce::String resolveParameterAlias (const juce::String& storedId)
{
    static const std::map<juce::String, juce::String> aliases;

    const auto found = aliases.find (storedId);
    return found != aliases.end() ? found->second : storedId;
}
