#pragma once

#include <juce_core/juce_core.h>

/*  Where the bank is, how places in it are named, and the file operations on it. The bank is one folder tree shared by
    every instance on the machine. Any thread. */

/** Created, if it can be, the first time it is asked for. Each call asks the system where the documents folder is, so
    work over many files takes it once and passes it on. */
juce::File getPresetBankFolder();

/** How often getPresetBankFolder has been called in this process. */
int presetBankFolderRequests();

juce::File getDefaultPresetFile();

/** The path below the bank with "/" between its pieces, as projects and the favourites store it on every system.
    Empty for a place outside the bank, and for one whose name a key cannot hold. */
juce::String bankRelativeKey (const juce::File& file);

/** The same, below a bank folder that was taken before. */
juce::String bankRelativeKey (const juce::File& file, const juce::File& bank);

/** The place a key names, whether or not anything is there. Never one outside the bank: that gives juce::File(). */
juce::File fileFromBankKey (const juce::String& key);

/** The same, below a bank folder that was taken before. */
juce::File fileFromBankKey (const juce::String& key, const juce::File& bank);

/** Whether `item` lies at any depth below `folder`, with paths compared as platform::samePath does. */
bool isInsideFolder (const juce::File& item, const juce::File& folder);

/** The order of folders and rows: piece by piece, numbers by value, ignoring case. Negative, 0 or positive. */
int comparePaths (const juce::File& a, const juce::File& b);

/** Sorts by comparePaths; paths that it holds equal ("Warm" and "warm") still get a fixed order. */
void sortByPath (juce::Array<juce::File>& files);

//==============================================================================
/** The file's name as the disk spells it; empty when its folder has no such entry in any letter case. */
juce::String onDiskFileName (const juce::File& file);

/** Whether the file was rewritten, removed or renamed to another letter case since it had this
    platform::modificationTime. A time of 0 means that none was recorded, and gives false. */
bool fileChangedSince (const juce::File& file, juce::int64 modTime);

/** Renames or moves a file or folder, also when only the letter case changes. Never replaces anything. */
bool renameWithCaseChange (const juce::File& from, const juce::File& to);

/** Creates a folder with its missing parents. Empty on success, else the reason. */
juce::String ensureFolderExists (const juce::File& folder);

/** Counts the files that are not hidden, at any depth. */
void countFolderFiles (const juce::File& folder, int& presets, int& others);
