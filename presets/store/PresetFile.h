#pragma once

#include "presets/store/PresetRecord.h"

#include <vector>

namespace juce
{
class AudioProcessor;
}

/*  Preset files: XML in the framework's state envelope. Nothing here has state or shows a message; readers run on the
    message thread and on the scan thread at once. */

/** False when the file cannot be used; the record is then untouched. */
bool readPresetFile (const juce::File& file, PresetRecord& record);

/** Writes safely, creating the folder when it is missing. With a processor, values are written to the precision of its
    parameters. The Default keeps the window width it holds. */
bool writePresetFile (const juce::File& target, const PresetRecord& record,
                      const juce::AudioProcessor* processor = nullptr);

/** The same for a preset that must not replace anything: false, with nothing changed, when something already has
    the name, also when another instance takes it at the same moment. The file appears whole, in one step. */
bool writeNewPresetFile (const juce::File& target, const PresetRecord& record,
                         const juce::AudioProcessor* processor = nullptr);

/** Rewrites a file's description and tags, and keeps everything else in it. */
bool updatePresetMetadata (const juce::File& file, const juce::String& description, const juce::StringArray& tags);

/** Empty when the target may be written, else a sentence for the user. */
juce::String checkPresetWritable (const juce::File& target);

/** The width, in pixels, that the Default holds for new windows; 0 when it holds none that is usable. */
int readDefaultWindowWidth();

/** Stores that width, in a Default without a sound when there is none yet. An unreadable Default is left alone. */
bool saveDefaultWindowWidth (int width);

//==============================================================================
/** The document in a file's envelope, whatever its root; nullptr when there is none that is safe to parse. */
std::unique_ptr<juce::XmlElement> loadPresetXml (const juce::File& file);

bool writePresetXmlAtomically (const juce::File& target, const juce::XmlElement& root);

/** Leaves exactly one EXTRA entry with this id: the first there was, or a new one at the end. */
void setExtraValue (juce::XmlElement& root, const juce::String& id, const juce::String& value);

/** A further EXTRA key that files may carry in PresetRecord::extras. */
struct ExtraKeyEntry
{
    juce::String key;
    bool keepInDefault = false; ///< saving over the Default keeps the old file's text, not the record's
};

/** Has no entries in this version. */
const std::vector<ExtraKeyEntry>& extraKeyList();
const ExtraKeyEntry* findExtraKey (const juce::String& key);

/** The ID that a stored parameter goes by today. None has been renamed so far. */
juce::String resolveParameterAlias (const juce::String& storedId);
