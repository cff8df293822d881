#pragma once

#include "presets/store/BankIndex.h"

/*  What the browser's views list and say, without a component. Paths are full paths; the root is the bank's folder.
    Message thread, except where said. */

/** Whether two paths name one place: the same text, or one file that the disk spells in either case. Two files
    "Warm" and "warm" on a case-sensitive disk are never one place. Any thread. */
bool isSamePlace (const juce::File& a, const juce::File& b);

/** The index of the first path that is exactly `path`, else of the first that is the same place; -1 for none. */
int findPlace (const juce::StringArray& paths, const juce::String& path);

/** The root, then every folder below it in path order. */
juce::StringArray listBankFolders (const juce::File& root);

/** The presets directly in a folder, hidden ones too but no "._" resource forks and nothing that a save cut short left
    behind, in path order, with one called "Default" first. */
juce::StringArray listFolderPresets (const juce::File& folder);

/** The name a row shows: the file name up to its last dot. */
juce::String presetNameOf (const juce::String& path);

/** How deep below the root a folder lies: 0 for the root itself and for a place outside it. */
int folderDepthBelow (const juce::File& root, const juce::File& folder);

/** "Drums · Kicks" for a folder two levels down; "All / root" for the root and a place outside it. */
juce::String folderLabelBelow (const juce::File& root, const juce::File& folder);

/** The folder column of the favourites and search views: "root", or the folder's label. */
juce::String folderColumnText (const juce::File& root, const juce::String& presetPath);

/** Which row the strip's arrows go to. `anchor` is the loaded preset's row, else -1; `previous` and `next` are the rows
    of the remembered neighbours, else -1. -1 when there are no rows. */
int chooseStepRow (int rowCount, int anchor, int previous, int next, int direction);

/** What the description strip says when nothing else is to be said. */
struct IdleStripFacts
{
    bool searching = false;
    bool hasIndex = false;
    juce::String query; ///< the search box text, trimmed
    int unread = 0;
    int entries = 0;
    int matches = 0;
    bool starOnly = false;
};

juce::String idleStripText (const IdleStripFacts&);

/** The line of the strip for a preset: "warm, dark  ·  Soft edge". */
juce::String describeForStrip (const juce::StringArray& tags, const juce::String& description);

/** The detail of the hover line: "  ·  warm, dark  ·  Soft edge", or "  (no description)". */
juce::String hoverDetail (const juce::StringArray& tags, const juce::String& description);

/** The question before a folder goes to the Trash, with what it holds. */
juce::String folderTrashQuestion (const juce::String& name, int presets, int others);
