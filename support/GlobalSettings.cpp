/*
 * Reads and changes single entries of one XML settings document. A read parses the whole file; a
 * write parses it as well, changes one entry in memory and replaces the file through
 * writeXmlFileSafely. The tooltip and scope values also live in process-wide atomics, which the
 * once-only readers fill and which the toggle and remember functions change before they write the
 * file.
 */
#include "support/GlobalSettings.h"

#include "platform/Platform.h"
#include "support/GuardedXml.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"

#include <mutex>

namespace
{
constexpr auto rootTag = "PROPERTIES";
constexpr auto entryTag = "VALUE";
constexpr auto keyAttribute = "name";
constexpr auto valueAttribute = "val";

// The settings file stores these numbers, so renumbering them would change what existing files
// mean.
constexpr int dotsStyle = 0;
constexpr int lineStyle = 2;

/** An empty document when there is no file; nullptr when there is one that cannot be read, since writing over it
    would lose every other setting in it. */
std::unique_ptr<juce::XmlElement> readSettings()
{
    const auto file = getGlobalSettingsFile();

    if (! file.exists())
        return std::make_unique<juce::XmlElement> (rootTag);

    auto root = readGuardedXmlFile (file);
    return root != nullptr && root->getTagName().equalsIgnoreCase (rootTag) ? std::move (root) : nullptr;
}

/** Of several entries with one key, the last counts. */
juce::XmlElement* findEntry (const juce::XmlElement& root, juce::StringRef key)
{
    // The result points into the document: it is valid only while the caller keeps root, and
    // writeGlobalSetting edits the document through it.
    juce::XmlElement* found = nullptr;

    for (auto* entry : root.getChildIterator())
        if (entry->getTagName().equalsIgnoreCase (entryTag) && entry->compareAttribute (keyAttribute, key))
            found = entry;

    return found;
}

int readInteger (juce::StringRef key, int fallback)
{
    const auto text = readGlobalSetting (key);
    // The fallback stands in for a missing key or file only. Text that does not start with a
    // number reads as 0, which for the scope style means dots.
    return text ? text->getIntValue() : fallback;
}
} // namespace

std::atomic<int> tooltipsEnabled { 0 };
std::atomic<int> globalScopeStyle { lineStyle };

juce::PropertiesFile::Options makeGlobalSettingsOptions()
{
    juce::PropertiesFile::Options options;
    // The application name, suffix and folder make up the file's path; with any of them changed,
    // the settings stored so far are no longer found.
    options.applicationName = juce::String (product::name) + "_Globals";
    options.filenameSuffix = "settings";
    options.folderName = juce::String (product::maker) + "/" + product::name + "/Settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 200;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getGlobalSettingsFile()
{
    const auto options = makeGlobalSettingsOptions();
    return platform::userApplicationDataFolder()
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
}

std::optional<juce::String> readGlobalSetting (juce::StringRef key)
{
    const auto root = readSettings();
    const auto* entry = root != nullptr ? findEntry (*root, key) : nullptr;

    if (entry == nullptr)
        return std::nullopt;

    // The framework's settings writer stores a value that is itself XML as a child element.
    if (const auto* child = entry->getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    // An entry without the attribute reads as an empty string, not as a missing key.
    return entry->getStringAttribute (valueAttribute);
}

bool writeGlobalSetting (juce::StringRef key, const juce::String& value)
{
    const auto root = readSettings();

    if (root == nullptr)
        return false;

    auto* entry = findEntry (*root, key);

    // Saves a write when nothing changes. An entry with a child element does not qualify, since
    // reading prefers the child to the attribute compared here.
    if (entry != nullptr && entry->getNumChildElements() == 0 && entry->compareAttribute (valueAttribute, value))
        return true;

    if (entry == nullptr)
    {
        entry = root->createNewChildElement (entryTag);
        entry->setAttribute (keyAttribute, juce::String (key));
    }

    // A child left in place would hide the new attribute from readGlobalSetting.
    entry->deleteAllChildElements();
    entry->setAttribute (valueAttribute, value);
    return writeXmlFileSafely (getGlobalSettingsFile(), *root);
}

void readGlobalTooltipOn()
{
    static std::once_flag once;
    // Only a stored 1 turns help on. Keeping the value to 0 or 1 is what lets toggleGlobalTooltips
    // flip it with an xor.
    std::call_once (once, [] { tooltipsEnabled = readInteger (settingKey::tooltipOn, 0) == 1 ? 1 : 0; });
}

void readGlobalScopeStyle()
{
    static std::once_flag once;
    std::call_once (
        once, []
        { globalScopeStyle = readInteger (settingKey::scopeStyle, lineStyle) == dotsStyle ? dotsStyle : lineStyle; });
}

bool toggleGlobalTooltips()
{
    // fetch_xor returns the value before the flip, so 1 minus it is the new one. The flip starts
    // from memory, so readGlobalTooltipOn has to run first: with a stored 1 not yet read, the
    // initial 0 would become 1 and help would stay on.
    const auto enabled = 1 - tooltipsEnabled.fetch_xor (1);
    writeGlobalSetting (settingKey::tooltipOn, juce::String (enabled));
    return enabled == 1;
}

void rememberGlobalScopeStyle (int view)
{
    if (view != dotsStyle && view != lineStyle)
        return;

    // Set before the write, so the choice holds in this process even when the file cannot be
    // written.
    globalScopeStyle = view;
    writeGlobalSetting (settingKey::scopeStyle, juce::String (view));
}
