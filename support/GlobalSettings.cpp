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

constexpr int dotsStyle = 0;
constexpr int lineStyle = 2;

/** An empty document when the file has none. */
std::unique_ptr<juce::XmlElement> readSettings()
{
    auto root = readGuardedXmlFile (getGlobalSettingsFile());

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        root = std::make_unique<juce::XmlElement> (rootTag);

    return root;
}

/** Of several entries with one key, the last counts. */
juce::XmlElement* findEntry (const juce::XmlElement& root, juce::StringRef key)
{
    juce::XmlElement* found = nullptr;

    for (auto* entry : root.getChildIterator())
        if (entry->getTagName().equalsIgnoreCase (entryTag) && entry->compareAttribute (keyAttribute, key))
            found = entry;

    return found;
}

int readInteger (juce::StringRef key, int fallback)
{
    const auto text = readGlobalSetting (key);
    return text ? text->getIntValue() : fallback;
}
} // namespace

std::atomic<int> tooltipsEnabled { 0 };
std::atomic<int> globalScopeStyle { lineStyle };

juce::PropertiesFile::Options makeGlobalSettingsOptions()
{
    juce::PropertiesFile::Options options;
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

    if (const auto* entry = findEntry (*root, key))
        return entry->getStringAttribute (valueAttribute);

    return std::nullopt;
}

bool writeGlobalSetting (juce::StringRef key, const juce::String& value)
{
    const auto root = readSettings();
    auto* entry = findEntry (*root, key);

    if (entry != nullptr && entry->compareAttribute (valueAttribute, value))
        return true;

    if (entry == nullptr)
    {
        entry = root->createNewChildElement (entryTag);
        entry->setAttribute (keyAttribute, juce::String (key));
    }

    entry->setAttribute (valueAttribute, value);
    return writeXmlFileSafely (getGlobalSettingsFile(), *root);
}

void readGlobalTooltipOn()
{
    static std::once_flag once;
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
    const auto enabled = 1 - tooltipsEnabled.fetch_xor (1);
    writeGlobalSetting (settingKey::tooltipOn, juce::String (enabled));
    return enabled == 1;
}

void rememberGlobalScopeStyle (int view)
{
    if (view != dotsStyle && view != lineStyle)
        return;

    globalScopeStyle = view;
    writeGlobalSetting (settingKey::scopeStyle, juce::String (view));
}
