#pragma once

#include <juce_core/juce_core.h>

/** The one way a file is written: into a temporary file beside the target, flushed to the disk and measured, which
    then takes the target's place in one step. Whatever happens, the target is whole, old or new.

    True only when the target was replaced. A failure leaves no temporary file. A target that is a folder or read-only
    is refused; a missing parent folder is created. Of two writers at once, the later wins. Any thread. */
bool writeFileSafely (const juce::File& target, const void* data, size_t size);

/** The same for a file that must not replace anything: false, with nothing changed, when something already has the
    name, also when another writer takes it at the same moment. */
bool writeNewFileSafely (const juce::File& target, const void* data, size_t size);

/** Makes a folder and any of its parents that are missing. True when the folder is there afterwards, also when
    another thread or program made some of them at the same moment, which the framework's own call reports as a
    failure. Any thread. */
bool createFolders (const juce::File& folder);

/** The same for a document in the framework's default text format. */
bool writeXmlFileSafely (const juce::File& target, const juce::XmlElement& root);

/** True when something is at `file` that the user may not, or asked not to, write. */
bool isWriteProtected (const juce::File& file);

/** A free name beside the target, of the kind that isSafeWriteLeftover knows. */
juce::File unusedTemporaryFor (const juce::File& target);

/** Whether a file name without its extension is that of a temporary file, as a crash in mid-write leaves behind:
    something, "_temp", then one to eight lower-case hexadecimal digits. */
bool isSafeWriteLeftover (const juce::String& baseName);
