/*
 * Turns folders, paths, counts and tags into the rows and sentences that a browser shows. Nothing
 * is remembered between calls: the listing functions read the disk each time, and the sentences
 * are built from the arguments alone. The depth, label and column functions share relativePieces,
 * which gives the path from the root down, or an empty text for the root itself and for places
 * outside it.
 */
#include "presets/store/BankViews.h"

#include "presets/store/PresetBank.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"

namespace
{
constexpr auto middleDot = " \xc2\xb7 ";
constexpr auto stripSeparator = "  \xc2\xb7  ";

juce::String relativePieces (const juce::File& root, const juce::File& folder)
{
    // The prefix is cut by length, which is right only for a folder inside the root: "/Bank" with
    // its separator is 6 characters, so "/Bank/Drums/Kicks" gives "Drums/Kicks".
    if (! isInsideFolder (folder, root))
        return {};

    return folder.getFullPathName().substring (juce::File::addTrailingSeparator (root.getFullPathName()).length());
}
} // namespace

bool isSamePlace (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName() == b.getFullPathName() || platform::samePath (a, b);
}

int findPlace (const juce::StringArray& paths, const juce::String& path)
{
    if (path.isEmpty())
        return -1;

    if (const auto exact = paths.indexOf (path); exact >= 0)
        return exact;

    // The platform is asked only about paths that differ in case alone.
    for (int i = 0; i < paths.size(); ++i)
        if (paths[i].equalsIgnoreCase (path) && platform::samePath (juce::File (paths[i]), juce::File (path)))
            return i;

    return -1;
}

juce::StringArray listBankFolders (const juce::File& root)
{
    juce::StringArray below;
    listSubfolders (root, below);

    juce::Array<juce::File> folders;

    for (const auto& path : below)
        folders.add (juce::File (path));

    sortByPath (folders);

    // The root is not among the folders found below it, so it goes in first, outside the sort.
    juce::StringArray result { root.getFullPathName() };

    for (const auto& folder : folders)
        result.add (folder.getFullPathName());

    return result;
}

juce::StringArray listFolderPresets (const juce::File& folder)
{
    juce::Array<juce::File> files;

    for (const auto& entry : platform::listFolder (folder))
        if (! entry.isFolder && ! entry.name.startsWith ("._")
            && entry.name.endsWithIgnoreCase (product::presetExtension)
            && ! isSafeWriteLeftover (entry.name.upToLastOccurrenceOf (".", false, false)))
            files.add (platform::childOf (folder, entry.name));

    sortByPath (files);

    juce::StringArray rows;

    for (const auto& file : files)
        rows.add (file.getFullPathName());

    // Moving the row keeps the order of the rest: "Acid", "Bass", "Default" becomes "Default",
    // "Acid", "Bass". Row 0 needs no move, so the search starts at 1.
    for (int i = 1; i < rows.size(); ++i)
    {
        if (presetNameOf (rows[i]).equalsIgnoreCase ("Default"))
        {
            rows.move (i, 0);
            break;
        }
    }

    return rows;
}

juce::String presetNameOf (const juce::String& path)
{
    const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

int folderDepthBelow (const juce::File& root, const juce::File& folder)
{
    const auto pieces = relativePieces (root, folder);
    return pieces.isEmpty() ? 0 : juce::StringArray::fromTokens (pieces, juce::File::getSeparatorString(), "").size();
}

juce::String folderLabelBelow (const juce::File& root, const juce::File& folder)
{
    const auto pieces = relativePieces (root, folder);
    return pieces.isEmpty() ? juce::String ("All / root")
                            : pieces.replace (juce::File::getSeparatorString(), middleDot);
}

juce::String folderColumnText (const juce::File& root, const juce::String& presetPath)
{
    const auto parent = juce::File (presetPath).getParentDirectory();

    // The root is asked about first because relativePieces is empty for it too.
    if (isSamePlace (parent, root))
        return "root";

    return relativePieces (root, parent).replace (juce::File::getSeparatorString(), middleDot);
}

int chooseStepRow (int rowCount, int anchor, int previous, int next, int direction)
{
    if (rowCount <= 0)
        return -1;

    int target = 0;

    // Without a loaded row, the remembered neighbours say where it stood: going back with only
    // next at 3 gives row 2, going forward with only previous at 2 gives row 3. With neither,
    // going back starts at the last row and going forward at the first.
    if (anchor >= 0)
        target = anchor + direction;
    else if (direction < 0)
        target = previous >= 0 ? previous : (next >= 0 ? next - 1 : rowCount - 1);
    else
        target = next >= 0 ? next : (previous >= 0 ? previous + 1 : 0);

    // Both ends wrap: with 5 rows, stepping on from row 4 gives 5 and so row 0, and stepping back
    // from row 0 gives -1 and so row 4.
    if (target < 0)
        return rowCount - 1;

    return target >= rowCount ? 0 : target;
}

juce::String idleStripText (const IdleStripFacts& facts)
{
    const auto quoted = "\"" + facts.query + "\"";

    if (! facts.searching)
        return "hover a preset to read what it does. Click loads; double-click loads and closes.";

    if (! facts.hasIndex)
        return "still reading the bank - " + quoted + " will be answered as soon as the first pass finishes.";

    if (facts.matches == 0)
    {
        // While files are unread a match may still turn up, so the final answer waits until unread
        // is 0.
        if (facts.unread > 0)
            return "no match yet for " + quoted + " - still reading " + juce::String (facts.unread) + " of "
                   + juce::String (facts.entries) + " presets.";

        return "nothing matches " + quoted + ". Descriptions and tags are searched too; type #tag to search tags only."
               + (facts.starOnly ? " The star is lit, so only favorites were considered." : "");
    }

    // Exactly 500 matches get the plain count below. The number stands in the test and in the
    // sentence, and the two must agree.
    if (facts.matches > 500)
        return "showing the first 500 of " + juce::String (facts.matches) + " matches - type another word.";

    const auto stillReading =
        facts.unread > 0 ? " Still reading " + juce::String (facts.unread) + " presets." : juce::String();
    const auto count = facts.matches == 1 ? juce::String ("1 match") : juce::String (facts.matches) + " matches";
    return count + " for " + quoted + " - the folder each one lives in is on the right." + stillReading;
}

juce::String describeForStrip (const juce::StringArray& tags, const juce::String& description)
{
    return tags.isEmpty() ? description : tags.joinIntoString (", ") + stripSeparator + description;
}

juce::String hoverDetail (const juce::StringArray& tags, const juce::String& description)
{
    juce::String detail;

    if (! tags.isEmpty())
        detail << stripSeparator << tags.joinIntoString (", ");

    if (description.isNotEmpty())
        detail << stripSeparator << description;
    else
        detail << "  (no description)";

    return detail;
}

juce::String folderTrashQuestion (const juce::String& name, int presets, int others)
{
    auto question = "Move the folder \"" + name + "\" to the Trash?\n\n";

    if (presets == 0 && others == 0)
        return question + "It is empty.";

    question << "It contains " << presets << " preset" << (presets == 1 ? "" : "s");

    if (others > 0)
        question << " and " << others << " other file" << (others == 1 ? "" : "s");

    // The verb follows the sum, not either count: 1 preset and 1 other file "go", a single file
    // "goes".
    question << (presets + others == 1 ? ", which goes with it." : ", which go with it.");
    return question + " You can put them back from the Trash.";
}
