/*
 * Describes the main menu as plain data and turns a chosen guide's id back into a guide code.
 * buildMainMenu returns the levels as a list, and an item that opens a level refers to it by its
 * position there. The guides table serves both directions: it supplies the ids and labels when the
 * items are built, and guideCodeFor searches it for a chosen id. The resulting code is in the form
 * that userGuideFile makes into a path.
 */
#include "editor/MainMenu.h"

#include "platform/Platform.h"
#include "support/Strings.h"

namespace
{
// Positions in the vector that buildMainMenu returns. Reordering the levels there without changing
// these would make items open the wrong level.
constexpr int rootLevel = 0, manualsLevel = 1, midiLevel = 2;

struct Guide
{
    const char* language;
    int darkId, printId;
};

// A language added here gets its two menu items and its id lookup without further code, but its
// ids must be unique in menuId and the array size has to grow.
constexpr std::array<Guide, 3> guides { { { "EN", menuId::darkGuideEn, menuId::printGuideEn },
                                          { "DE", menuId::darkGuideDe, menuId::printGuideDe },
                                          { "JA", menuId::darkGuideJa, menuId::printGuideJa } } };

constexpr auto darkSuffix = "_D";

juce::String backText()
{
    // A single left-pointing angle quotation mark, two spaces.
    return juce::String::fromUTF8 ("\xe2\x80\xb9  Back");
}

bool guideExists (const juce::String& code)
{
    // An unknown documents folder arrives here as the empty file and counts as a guide that is
    // absent.
    const auto file = userGuideFile (code);
    return file != juce::File() && platform::isRegularFile (file);
}

void addManualMenuItems (InlineMenuItems& items, const juce::String& code, int darkId, int printId)
{
    // For DE this looks for the file with code DE_D, while the label reads "DE - Dark".
    items.push_back (InlineMenuItem::item (darkId, code + " - Dark", guideExists (code + darkSuffix)));
    items.push_back (InlineMenuItem::item (printId, code + " - Print", guideExists (code)));
}

InlineMenuItem openingLevel (int level, const juce::String& text)
{
    return InlineMenuItem::item (InlineMenuItem::idOpeningLevel (level), text);
}
} // namespace

juce::File userGuideFile (const juce::String& code)
{
    const auto documents = platform::commonDocumentsFolder();

    // Without this return, getChildFile would build a path onto the empty one, and guideExists
    // could no longer recognise the unknown folder by comparing with juce::File().
    if (documents == juce::File())
        return {};

    return documents.getChildFile (product::maker)
        .getChildFile (product::name)
        .getChildFile ("User Guides")
        .getChildFile (juce::String (product::name) + " User Guide-" + code + ".pdf");
}

std::optional<juce::String> guideCodeFor (int id)
{
    // With the table above, id 4 gives DE, id 7 gives DE_D, and id 9, the quick guide, matches no
    // row and gives none.
    for (const auto& guide : guides)
    {
        if (id == guide.printId)
            return juce::String (guide.language);

        if (id == guide.darkId)
            return juce::String (guide.language) + darkSuffix;
    }

    return std::nullopt;
}

juce::URL quickGuideUrl()
{
    return juce::URL (juce::String ("https://") + product::webHost + "/q394_halvern_quick_guide/");
}

std::vector<InlineMenuItems> buildMainMenu (const MainMenuState& state)
{
    InlineMenuItems root { InlineMenuItem::item (menuId::about, "About"),
                           openingLevel (manualsLevel, "Manuals"),
                           openingLevel (midiLevel, "MIDI"),
                           InlineMenuItem::separator(),
                           InlineMenuItem::item (menuId::toggleTooltips,
                                                 state.tooltipsOn ? "Tooltip is ON" : "Tooltip is OFF", true,
                                                 state.tooltipsOn),
                           InlineMenuItem::item (menuId::openPresetFolder, "Open Preset Folder"),
                           InlineMenuItem::item (menuId::setDefaultSize, "Set Default Size") };

    InlineMenuItems manuals { openingLevel (rootLevel, backText()), InlineMenuItem::header ("Manuals"),
                              InlineMenuItem::item (menuId::quickGuide, "Quick Guides"), InlineMenuItem::separator() };

    for (const auto& guide : guides)
        addManualMenuItems (manuals, guide.language, guide.darkId, guide.printId);

    return { root, manuals, midiMenuLevel (state) };
}

InlineMenuItems midiMenuLevel (const MainMenuState& state)
{
    // buildMainMenu uses this same list, so the level reads alike when it is rebuilt alone. Its
    // Back item still counts on the root being level 0.
    return { openingLevel (rootLevel, backText()),
             InlineMenuItem::header ("MIDI"),
             InlineMenuItem::item (menuId::loadMidiMappings, "Load MIDI Mappings..."),
             InlineMenuItem::item (menuId::saveMidiMappings, "Save MIDI Mappings..."),
             InlineMenuItem::item (menuId::manageMidiMappings, "Manage MIDI Mappings..."),
             InlineMenuItem::separator(),
             InlineMenuItem::item (menuId::setDefaultMidiMappings, "Set Current MIDI Mappings As Default"),
             InlineMenuItem::item (menuId::clearDefaultMidiMappings, "Clear Default MIDI Mappings",
                                   state.hasDefaultMidiMap) };
}
